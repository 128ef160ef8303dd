// SPDX-License-Identifier: GPL-3.0-or-later
// Many commands in a row, mixed, with random valid and invalid inputs, headless. Every
// input set is run twice at different moments and must give identical texts; the memory
// in use must not grow once the first commands have warmed everything up.
// Usage: endurance [commands]   (default 100000). Exit status 0 when all held.

#include "fakewindow.h"
#include "fixedclock.h"
#include "model/inputfields.h"
#include "output/commands/commands.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

using namespace zephran;

namespace {

// Resident memory in KiB now (not the peak).
long residentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

TypedInputs randomInputs(std::mt19937& rng) {
    std::uniform_real_distribution<double> u(0, 1);
    const auto num = [&](double lo, double hi) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.4g", lo + (hi - lo) * u(rng));
        return std::string(buf);
    };
    // Drawn one after the other in box order, so that a seed gives the same inputs.
    TypedInputs in;
    in.k = num(1.05, 1.67);
    in.diameter = num(0.2, 3);
    in.volume = num(0.5, 60);
    in.pressure = num(0.2, 50);
    in.molwt = num(2, 80);
    in.temperature = num(-40, 200);
    in.elapsed = num(0, 6);
    // One in five is spoilt in one box.
    if (u(rng) < 0.2) {
        static const char* bad[] = {"", "abc", "-5", "0", "1", "-300", "1e400"};
        in.*INPUTFIELDS[rng() % FIELDCOUNT].text = bad[rng() % 7];
    }
    return in;
}

// The texts a command leaves: every call the window saw, and the report's bytes.
std::string run(int command, const TypedInputs& in, const ReportEnv& env) {
    test::FakeWindow w;
    w.type(in);
    CALCSTATE s = test::acceptedRecord();
    std::string out;
    if (command == 0) {
        RESULTS(s, w);
    } else if (command == 1) {
        DETAILEDREPORT(s, w, env);
        std::ifstream f(std::filesystem::path(env.directory) / REPORTNAME, std::ios::binary);
        out.assign(std::istreambuf_iterator<char>(f), {});
    } else {
        DEPRESSRATE(s, w, DisplayPace{0, 0});
    }
    for (const std::string& c : w.calls)
        out += c + "\n";
    return out;
}

} // namespace

int main(int argc, char** argv) {
    const long commands = argc > 1 ? std::atol(argv[1]) : 100000;
    const auto dir = std::filesystem::temp_directory_path() /
                     ("zephran-endurance-" + std::to_string(static_cast<long>(getpid())));
    std::filesystem::create_directories(dir);
    const ReportEnv env = test::fixedClockEnv(dir);

    std::mt19937 rng(20261222);
    // A pool of input sets, each run again later: the texts must not change in between.
    std::vector<TypedInputs> pool;
    std::vector<std::string> first[3];
    for (int i = 0; i < 64; ++i)
        pool.push_back(randomInputs(rng));
    for (auto& f : first)
        f.assign(pool.size(), std::string());

    long warm = 0, failures = 0;
    for (long i = 0; i < commands; ++i) {
        // The display's fixed busy count makes it the slow one: one command in 500.
        const int command = i % 500 == 499 ? 2 : static_cast<int>(rng() % 3 == 0);
        const std::size_t which = rng() % pool.size();
        const std::string out = run(command, pool[which], env);
        std::string& seen = first[command][which];
        if (seen.empty())
            seen = out;
        else if (seen != out && ++failures <= 3)
            std::fprintf(stderr, "command %d on input set %zu gave different texts\n", command,
                         which);
        if (i == commands / 10)
            warm = residentKiB();
    }
    const long end = residentKiB();
    std::filesystem::remove_all(dir);
    std::printf("%ld commands, resident memory %ld KiB after warm-up, %ld KiB at the end\n",
                commands, warm, end);
    // Under AddressSanitizer freed memory stays in quarantine, so resident memory grows by
    // design; LeakSanitizer checks at exit that nothing was lost instead.
#if defined(__SANITIZE_ADDRESS__)
    constexpr bool residentMeaningful = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    constexpr bool residentMeaningful = false;
#else
    constexpr bool residentMeaningful = true;
#endif
#else
    constexpr bool residentMeaningful = true;
#endif
    if (residentMeaningful && end - warm > 2048) {
        std::fprintf(stderr, "memory grew by %ld KiB\n", end - warm);
        return 1;
    }
    return failures == 0 ? 0 : 1;
}
