// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/files/cpus.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>

#ifdef __linux__
#include <sched.h>
#endif

namespace zephran {

namespace {

// The first line of a small file; nothing when it cannot be read.
std::optional<std::string> firstLine(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::string line;
    if (!in || !std::getline(in, line))
        return std::nullopt;
    return line;
}

// A whole number of the text, blanks around it allowed; nothing for any other text.
std::optional<std::int64_t> wholeOf(std::string_view text) {
    const auto b = text.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos)
        return std::nullopt;
    text = text.substr(b, text.find_last_not_of(" \t\r\n") - b + 1);
    std::int64_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return v;
}

// The quota over the period rounded up; nothing for no quota (negative) or no period.
std::optional<int> cpusOf(std::int64_t quota, std::int64_t period) {
    if (quota <= 0 || period <= 0)
        return std::nullopt;
    const std::int64_t cpus = quota / period + (quota % period != 0 ? 1 : 0);
    return static_cast<int>(std::clamp<std::int64_t>(cpus, 1, 1 << 20));
}

#ifdef __linux__

int affinityCpus() {
    for (int size = 1024; size <= (1 << 20); size *= 2) {
        cpu_set_t* set = CPU_ALLOC(size);
        if (!set)
            break;
        const std::size_t bytes = CPU_ALLOC_SIZE(size);
        CPU_ZERO_S(bytes, set);
        const int got = sched_getaffinity(0, bytes, set);
        const int count = got == 0 ? CPU_COUNT_S(bytes, set) : 0;
        CPU_FREE(set);
        if (got == 0)
            return count;
        if (errno != EINVAL) // EINVAL: the mask is larger than the set
            break;
    }
    return 0;
}

// The least quota of the process's control group and the groups above it, in each hierarchy
// that holds the CPU controller, as /proc/self/cgroup names them ("0::/path" for cgroup v2,
// "4:cpu,cpuacct:/path" for v1).
std::optional<int> quotaCpus() {
    std::ifstream in("/proc/self/cgroup");
    std::optional<int> least;
    std::string line;
    const std::filesystem::path mount = "/sys/fs/cgroup";
    while (std::getline(in, line)) {
        const auto a = line.find(':');
        const auto b = a == std::string::npos ? a : line.find(':', a + 1);
        if (b == std::string::npos)
            continue;
        const std::string controllers = line.substr(a + 1, b - a - 1);
        const std::string path = line.substr(b + 1);
        std::filesystem::path root;
        if (controllers.empty()) {
            root = mount;
        } else {
            bool cpu = false;
            std::istringstream names(controllers);
            for (std::string name; std::getline(names, name, ',');)
                cpu = cpu || name == "cpu";
            if (!cpu)
                continue;
            root = mount / controllers;
            std::error_code ec;
            if (!std::filesystem::is_directory(root, ec))
                root = mount / "cpu";
        }
        // From the group's own folder up to the hierarchy's root; a group outside this
        // mount's view (another namespace) leaves the root alone.
        std::filesystem::path folder = root / std::filesystem::path(path).relative_path();
        for (;;) {
            if (const std::optional<int> cpus = cgroupCpus(folder))
                least = least ? std::min(*least, *cpus) : *cpus;
            if (folder == root || !folder.has_relative_path() || folder.parent_path() == folder)
                break;
            folder = folder.parent_path();
        }
    }
    return least;
}

#endif

} // namespace

std::optional<int> threadCountOf(std::string_view text) {
    if (text.empty() || text.size() > 4 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int n = 0;
    std::from_chars(text.data(), text.data() + text.size(), n);
    if (n < 1 || n > MOST_THREADS)
        return std::nullopt;
    return n;
}

std::optional<int> cgroupCpus(const std::filesystem::path& folder) {
    if (const std::optional<std::string> max = firstLine(folder / "cpu.max")) {
        const std::string_view text = *max;
        const auto blank = text.find(' ');
        if (blank == std::string_view::npos)
            return std::nullopt;
        const std::optional<std::int64_t> quota = wholeOf(text.substr(0, blank));
        const std::optional<std::int64_t> period = wholeOf(text.substr(blank + 1));
        if (!quota || !period)
            return std::nullopt; // "max": no quota
        return cpusOf(*quota, *period);
    }
    const std::optional<std::string> quota = firstLine(folder / "cpu.cfs_quota_us");
    const std::optional<std::string> period = firstLine(folder / "cpu.cfs_period_us");
    if (!quota || !period)
        return std::nullopt;
    const std::optional<std::int64_t> q = wholeOf(*quota), p = wholeOf(*period);
    if (!q || !p)
        return std::nullopt;
    return cpusOf(*q, *p);
}

int cpusGiven() {
#ifdef __linux__
    int cpus = affinityCpus();
    if (cpus <= 0)
        cpus = static_cast<int>(std::thread::hardware_concurrency());
    if (const std::optional<int> quota = quotaCpus())
        cpus = cpus > 0 ? std::min(cpus, *quota) : *quota;
    return std::max(1, cpus);
#else
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
#endif
}

int threadsToUse() {
    const char* asked = std::getenv(THREADS_VARIABLE);
    if (asked)
        if (const std::optional<int> n = threadCountOf(asked))
            return *n;
    return cpusGiven();
}

} // namespace zephran
