// SPDX-License-Identifier: GPL-3.0-or-later
// Number forms and the results command against their floors, as ratios measured in one run
// so that the machine's noise cancels:
//   NUMSTR             against the very std::to_chars call it makes (|x|, scientific, 14);
//   the RESULTS command against a bare evaluation of the state formula.
// With --benchmark_repetitions the ratios are of the medians. A counting allocator shows
// that the buffer forms take nothing from the heap.

#include "allocount.h"
#include "fakewindow.h"
#include "leftn.h"
#include "model/inputs.h"
#include "model/release.h"
#include "model/state.h"
#include "output/commands/commands.h"
#include "output/forms/numforms.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace zephran;
using zephran::test::LEFTN;

namespace {

const std::vector<double>& values() {
    static const std::vector<double> v = [] {
        std::vector<double> out;
        double x = 0.000123456789;
        for (int i = 0; i < 1000; ++i) {
            out.push_back(i % 2 ? x : -x / 3);
            x *= 1.037;
        }
        return out;
    }();
    return v;
}

// The floor: the one conversion inside NUMSTR, with the same arguments.
void BM_ToChars(benchmark::State& st) {
    char buf[40];
    for (auto _ : st)
        for (double x : values()) {
            auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(x),
                                   std::chars_format::scientific, 14);
            benchmark::DoNotOptimize(r.ptr);
            benchmark::DoNotOptimize(buf);
        }
}
BENCHMARK(BM_ToChars);

// NUMSTR into the caller's buffer, as the report uses it.
void BM_Numstr(benchmark::State& st) {
    NumText t;
    for (auto _ : st)
        for (double x : values()) {
            NUMSTR(x, t);
            benchmark::DoNotOptimize(t);
        }
}
BENCHMARK(BM_Numstr);

// The std::string form the windows use: the same plus one string.
void BM_NumstrString(benchmark::State& st) {
    for (auto _ : st)
        for (double x : values()) {
            std::string s = NUMSTR(x);
            benchmark::DoNotOptimize(s.data());
        }
}
BENCHMARK(BM_NumstrString);

void BM_StateFormula(benchmark::State& st) {
    CALCSTATE s = zephran::test::exampleState();
    for (auto _ : st) {
        STATEAT(s, s.ELAPSED);
        benchmark::DoNotOptimize(s.WT);
    }
}
BENCHMARK(BM_StateFormula);

void BM_Results(benchmark::State& st) {
    test::FakeWindow w;
    w.typeExample("2");
    CALCSTATE s;
    s.INPUTOK = TRUEFLAG;
    for (auto _ : st) {
        RESULTS(s, w);
        w.calls.clear();
        benchmark::DoNotOptimize(s.AVGRATE);
    }
}
BENCHMARK(BM_Results);

// Keeps each benchmark's time per iteration and prints the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {} // no colours: the ratios are grepped
    std::map<std::string, double> ns;
    int repetitions = 1;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Iteration && !ns.count(r.run_name.function_name))
                ns[r.run_name.function_name] = r.GetAdjustedRealTime();
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
                ns[r.run_name.function_name] = r.GetAdjustedRealTime(); // the median wins
                repetitions = static_cast<int>(r.repetitions);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ratio = [&](const char* a, const char* b) {
        return reporter.ns.count(a) && reporter.ns.count(b) ? reporter.ns[a] / reporter.ns[b] : 0.0;
    };
    const auto perNumber = [&](const char* name) {
        return reporter.ns.count(name) ? reporter.ns[name] / values().size() : 0.0;
    };
    std::printf("   NUMSTR %.1f ns, its to_chars %.1f ns, string form %.1f ns a number "
                "(medians of %d runs)\n",
                perNumber("BM_Numstr"), perNumber("BM_ToChars"), perNumber("BM_NumstrString"),
                reporter.repetitions);

    // Heap allocations of the buffer forms, counted over every value and its cuts.
    NumText t;
    const std::uint64_t before = bench::heapAllocations();
    for (double x : values()) {
        NUMSTR(x, t);
        cutKeepingMagnitude(t, 5);
        NUMSTR(static_cast<float>(x), t);
        LEFTN(t, 4);
        NUMPLAIN(x, t, ",");
        benchmark::DoNotOptimize(t);
    }
    const std::uint64_t count = bench::heapAllocations() - before;
    std::printf("   heap allocations in %zu numbers formed and cut into a NumText: %llu\n",
                values().size() * 3, static_cast<unsigned long long>(count));

    std::printf("ratio NUMSTR / its to_chars call            %.2f\n",
                ratio("BM_Numstr", "BM_ToChars"));
    std::printf("ratio RESULTS command / bare state formula  %.1f\n",
                ratio("BM_Results", "BM_StateFormula"));
    benchmark::Shutdown();
}
