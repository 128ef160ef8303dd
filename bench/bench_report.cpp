// Writes a detailed report of about a million rows and compares its time with one plain
// write of the same bytes. Prints the rows, both times, their ratio and the peak memory.
// Usage: bench_report [directory]   (default: the system's temporary directory)

#include "commands.h"
#include "fakewindow.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using namespace zephran;

namespace {

long peakKiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss; // KiB on Linux
}

double seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

} // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const fs::path dir = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "zephran-bench";
    fs::create_directories(dir);

    test::FakeWindow w;
    // A pinhole: the worked example's vessel empties in about 2.5e8 s, a million 250-s rows.
    w.type("1.4", "0.00101", "10", "10", "28", "30", "2");
    CALCSTATE s;
    s.INPUTOK = TRUEFLAG;
    const ReportEnv env{dir.string(), [] { return std::string("2026-12-22 10:00:00"); }, nullptr,
                        nullptr};

    const long before = peakKiB();
    const auto t0 = std::chrono::steady_clock::now();
    DETAILEDREPORT(s, w, env);
    const auto t1 = std::chrono::steady_clock::now();
    const long after = peakKiB();

    const fs::path report = dir / REPORTNAME;
    std::string bytes;
    {
        std::ifstream in(report, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const fs::path plain = dir / "plain-write.bin";
    const auto p0 = std::chrono::steady_clock::now();
    {
        std::FILE* f = std::fopen(plain.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    const auto p1 = std::chrono::steady_clock::now();

    long rows = 0;
    for (std::size_t i = 0; (i = bytes.find(" ---", i)) != std::string::npos; i += 4)
        ++rows;
    rows -= 3; // the rulers of the head and the one after the table

    std::printf("report rows        %ld\n", rows);
    std::printf("report bytes       %zu\n", bytes.size());
    std::printf("report write       %.3f s\n", seconds(t1 - t0));
    std::printf("plain write        %.3f s\n", seconds(p1 - p0));
    std::printf("ratio report/plain %.1f\n", seconds(t1 - t0) / seconds(p1 - p0));
    std::printf("peak memory        %.1f MiB (%.1f MiB before the report)\n", after / 1024.0,
                before / 1024.0);
    fs::remove(report);
    fs::remove(plain);
    return w.messages.size() == 1 ? 0 : 1;
}
