// SPDX-License-Identifier: GPL-3.0-or-later
// The band over the uncertain inputs: 200 and 1000 runs of the measured nitrogen case
// (Peng-Robinson, literature discharge coefficient, the conducting wall, the preset inputs)
// on every core, with the series' band at its 501 samples; the median of --runs rounds
// (default 5) of each, beside one run on one core. Goals: 150 ms for 200 runs, 1 s for 1000.
//
//   bench_band [--runs N] [--threads T]

#include "vessel/case.h"
#include "vessel/measuredruns.h"
#include "vessel/uncertainty.h"
#include "vessel/vessel.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

using namespace zephran;

namespace {

template <class F> double medianSeconds(F f, int runs) {
    using clock = std::chrono::steady_clock;
    std::vector<double> per;
    for (int r = 0; r < runs; ++r) {
        const auto t0 = clock::now();
        f();
        per.push_back(std::chrono::duration<double>(clock::now() - t0).count());
    }
    std::sort(per.begin(), per.end());
    return per[per.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    int runs = 5;
    unsigned threads = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--threads") == 0 && i + 1 < argc)
            threads = static_cast<unsigned>(std::max(0, std::atoi(argv[++i])));
    }
    vessel::VesselCase c = vessel::measuredRuns()[0].vesselCase;
    c.dischargeCoefficient = vessel::measuredRuns()[0].literatureCd;
    const double one = medianSeconds([&] { (void)vessel::runVessel(c); }, runs);
    std::printf("one run, one core                %9.2f ms\n", one * 1e3);
    const unsigned cores = threads > 0 ? threads : std::thread::hardware_concurrency();
    for (int n : {200, 1000}) {
        vessel::UncertaintySettings s;
        s.samples = n;
        s.threads = threads;
        s.inputs = vessel::presetInputs(c);
        vessel::UncertaintyResult r;
        const double t = medianSeconds([&] { r = vessel::runUncertainty(c, s); }, runs);
        if (r.status != vessel::VesselStatus::Ok) {
            std::fprintf(stderr, "bench_band: %s\n", r.message.c_str());
            return 1;
        }
        std::printf("%4d runs on %2u threads           %9.2f ms  (%d finished, %zu inputs, "
                    "%zu times; %.2f of %d runs x one run / threads)\n",
                    n, cores, t * 1e3, r.finished, s.inputs.size(), r.times.size(),
                    t / (n * one / cores), n);
    }
    return 0;
}
