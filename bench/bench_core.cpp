// Number forms and the results command against their floors, as ratios measured in one run
// so that the machine's noise cancels:
//   NUMSTR             against a bare std::to_chars with 15 significant digits;
//   the RESULTS command against a bare evaluation of the state formula.

#include "commands.h"
#include "fakewindow.h"
#include "inputs.h"
#include "numforms.h"
#include "release.h"
#include "state.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace zephran;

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

void BM_ToChars(benchmark::State& st) {
    char buf[64];
    for (auto _ : st)
        for (double x : values()) {
            auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, 15);
            benchmark::DoNotOptimize(r.ptr);
        }
}
BENCHMARK(BM_ToChars);

void BM_Numstr(benchmark::State& st) {
    for (auto _ : st)
        for (double x : values()) {
            std::string s = NUMSTR(x);
            benchmark::DoNotOptimize(s.data());
        }
}
BENCHMARK(BM_Numstr);

void BM_StateFormula(benchmark::State& st) {
    CALCSTATE s;
    CONVERTINPUTS(s, {"1.4", "1", "10", "10", "28", "30", "2"});
    CALFUN(s);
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
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            ns[r.benchmark_name()] = r.GetAdjustedRealTime();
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
    std::printf("ratio NUMSTR / to_chars(15 digits)          %.2f\n",
                ratio("BM_Numstr", "BM_ToChars"));
    std::printf("ratio RESULTS command / bare state formula  %.1f\n",
                ratio("BM_Results", "BM_StateFormula"));
    benchmark::Shutdown();
}
