// SPDX-License-Identifier: GPL-3.0-or-later
// The detailed report against its floor: the same bytes written in 64 KiB pieces to a new
// file in the same folder. Each report runs in a child process, so that its peak memory is
// its own and the counting allocator counts the report alone.
// Usage: bench_report [--rows N] [--runs R] [--threads T,...] [--block B] [--no-floor] [directory]
//   N   about how many table rows (default 1000000); R runs of each, the medians are shown
//   (default 5); T formatting threads, a comma-separated list of counts each run writes the
//   report with (default 0, one per core; 1 the sequential walk), B rows a block; the
//   directory defaults to zephran-bench in the system's temporary one.

#include "allocount.h"
#include "fakewindow.h"
#include "fixedclock.h"
#include "model/schedule.h"
#include "output/commands/commands.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace zephran;
namespace fs = std::filesystem;

namespace {

double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

struct ReportRun {
    double seconds = 0;
    double tableSeconds = 0; // until the last row was written, before the tail and the sync
    double peakMiB = 0;
    std::uint64_t allocations = 0;
    std::int64_t rows = 0;
    bool written = false;
};

// The worked example's vessel with a pinhole: 0.00101 in empties it in about 2.5e8 s, a
// million 250-s rows; the rows go with the inverse square of the diameter.
std::string holeFor(double rows) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", 0.00101 * std::sqrt(1e6 / rows));
    return text;
}

// The high-water mark of this address space (getrusage would also count what the process
// held before its exec).
double peakOfThisProcessMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atof(line.c_str() + 6) / 1024.0; // kB
    return 0;
}

// Notes when the last row has gone to the file.
class TableDone : public ReportProgress {
public:
    double at = 0;
    void rowsDone(std::int64_t done, std::int64_t total) override {
        if (done == total)
            at = now();
    }
    bool stopRequested() override { return false; }
};

// The child's part: one report, its figures down the pipe.
int reportChild(const std::string& dir, const std::string& hole, int fd, int threads,
                long long blockRows) {
    test::FakeWindow w;
    w.type({.k = "1.4",
            .diameter = hole,
            .volume = "10",
            .pressure = "10",
            .molwt = "28",
            .temperature = "30",
            .elapsed = "2"});
    CALCSTATE s;
    s.INPUTOK = TRUEFLAG;
    ReportEnv env = zephran::test::fixedClockEnv(fs::path(dir));
    TableDone table;
    env.progress = &table;
    env.threads = threads;
    if (blockRows > 0)
        env.blockRows = blockRows;
    ReportRun r;
    const std::uint64_t a0 = bench::heapAllocations();
    const double t0 = now();
    const Outcome outcome = DETAILEDREPORT(s, w, env);
    r.seconds = now() - t0;
    r.tableSeconds = table.at - t0;
    r.allocations = bench::heapAllocations() - a0;
    r.rows = stepCount(s.TDEPRESS);
    r.written = outcome.ok();
    r.peakMiB = peakOfThisProcessMiB();
    return write(fd, &r, sizeof r) == sizeof r ? 0 : 2;
}

// A fresh process for each report (exec, not just fork: a forked child would count the
// parent's copy of the bytes as its own memory).
ReportRun runReport(const fs::path& dir, const std::string& hole, int threads,
                    long long blockRows) {
    int fds[2];
    if (pipe(fds) != 0)
        std::exit(2);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        const std::string t = std::to_string(threads), b = std::to_string(blockRows);
        execl("/proc/self/exe", "bench_report", "--child", dir.c_str(), hole.c_str(), fd.c_str(),
              t.c_str(), b.c_str(), static_cast<char*>(nullptr));
        _exit(3);
    }
    close(fds[1]);
    ReportRun r;
    const bool got = read(fds[0], &r, sizeof r) == sizeof r;
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "the report's process failed\n");
        std::exit(1);
    }
    return r;
}

// The floor: create a file, write the bytes in 64 KiB pieces, flush it to disk as the
// report does (with `sync`), close it.
double plainWrite(const fs::path& file, const std::string& bytes, bool sync) {
    const double t0 = now();
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0)
        std::exit(2);
    constexpr std::size_t PIECE = 1u << 16;
    for (std::size_t at = 0; at < bytes.size(); at += PIECE) {
        const std::size_t n = std::min(PIECE, bytes.size() - at);
        if (write(fd, bytes.data() + at, n) != static_cast<ssize_t>(n))
            std::exit(2);
    }
    if (sync && fsync(fd) != 0)
        std::exit(2);
    close(fd);
    return now() - t0;
}

// "1,2,0": the thread counts to run, 0 the program's choice.
std::vector<int> threadCounts(const std::string& list) {
    std::vector<int> counts;
    for (std::size_t at = 0; at <= list.size();) {
        const std::size_t comma = std::min(list.find(',', at), list.size());
        counts.push_back(std::max(0, std::atoi(list.substr(at, comma - at).c_str())));
        at = comma + 1;
    }
    return counts;
}

std::string threadsName(int threads) {
    if (threads == 0)
        return "on all cores";
    return threads == 1 ? "on 1 thread" : "on " + std::to_string(threads) + " threads";
}

// The figures of the reports of one thread count.
struct Series {
    int threads = 0;
    std::vector<double> seconds, tableSeconds, peaks;
    ReportRun last;
};

} // namespace

int main(int argc, char** argv) {
    if (argc == 7 && std::strcmp(argv[1], "--child") == 0)
        return reportChild(argv[2], argv[3], std::atoi(argv[4]), std::atoi(argv[5]),
                           std::atoll(argv[6]));
    double rowsWanted = 1e6;
    int runs = 5;
    bool floor = true;
    std::string threadList = "0"; // the program's choice: one per core
    long long blockRows = 0;      // the program's choice
    fs::path dir = fs::temp_directory_path() / "zephran-bench";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--rows" && i + 1 < argc)
            rowsWanted = std::atof(argv[++i]);
        else if (a == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--threads" && i + 1 < argc)
            threadList = argv[++i];
        else if (a == "--block" && i + 1 < argc)
            blockRows = std::atoll(argv[++i]);
        else if (a == "--no-floor")
            floor = false;
        else
            dir = a;
    }
    fs::create_directories(dir);
    const fs::path report = dir / REPORTNAME;
    const fs::path plain = dir / "plain-write.bin";
    const std::string hole = holeFor(rowsWanted);

    // Each run writes the report once for every thread count, then the floor, side by side:
    // a slow moment of the machine falls on all of them.
    std::vector<Series> series;
    for (const int t : threadCounts(threadList)) {
        series.emplace_back();
        series.back().threads = t;
    }
    std::vector<double> plainTimes, unsyncedTimes;
    std::string bytes;
    for (int i = 0; i < runs; ++i) {
        for (Series& r : series) {
            r.last = runReport(dir, hole, r.threads, blockRows);
            if (!r.last.written) {
                std::fprintf(stderr, "the report was not written\n");
                return 1;
            }
            r.seconds.push_back(r.last.seconds);
            r.tableSeconds.push_back(r.last.tableSeconds);
            r.peaks.push_back(r.last.peakMiB);
            if (floor && bytes.empty()) {
                std::ifstream in(report, std::ios::binary);
                bytes.assign(std::istreambuf_iterator<char>(in), {});
            }
            fs::remove(report);
        }
        if (floor) {
            plainTimes.push_back(plainWrite(plain, bytes, true));
            fs::remove(plain);
            unsyncedTimes.push_back(plainWrite(plain, bytes, false));
            fs::remove(plain);
        }
    }
    const std::uintmax_t size = bytes.empty() ? 0 : bytes.size();

    std::printf("report rows        %lld (hole %s in)\n",
                static_cast<long long>(series.front().last.rows), hole.c_str());
    if (size)
        std::printf("report bytes       %ju\n", size);
    for (const Series& r : series) {
        std::printf("report write       %.3f s %s (median of %d; %.3f s of it until the last row "
                    "was written, before the tail and the sync to disk)\n",
                    median(r.seconds), threadsName(r.threads).c_str(), runs,
                    median(r.tableSeconds));
        std::printf("peak memory        %.1f MiB %s (median of %d)\n", median(r.peaks),
                    threadsName(r.threads).c_str(), runs);
        std::printf("heap allocations   %llu in the whole report %s (%.6f a row)\n",
                    static_cast<unsigned long long>(r.last.allocations),
                    threadsName(r.threads).c_str(),
                    static_cast<double>(r.last.allocations) / static_cast<double>(r.last.rows));
    }
    if (floor)
        std::printf("plain write        %.3f s (median of %d, 64 KiB pieces, same folder, "
                    "synced to disk as the report is; %.3f s without the sync)\n",
                    median(plainTimes), runs, median(unsyncedTimes));
    if (floor)
        for (const Series& r : series) {
            const std::string on = threadsName(r.threads);
            std::printf("ratio report %s / plain write, both synced to disk %.2f\n", on.c_str(),
                        median(r.seconds) / median(plainTimes));
            std::printf("ratio report's rows %s before the sync / plain write without it %.2f\n",
                        on.c_str(), median(r.tableSeconds) / median(unsyncedTimes));
        }
    return 0;
}
