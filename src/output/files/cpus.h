// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How many threads the program's work runs on: the CPUs the system gives the process (its
// affinity mask and the CPU quota of its control group), or the count the user asks for.

#include <filesystem>
#include <optional>
#include <string_view>

namespace zephran {

// The most threads a user may ask for.
inline constexpr int MOST_THREADS = 1024;

// The environment variable that asks for a count of threads (zephran-cli's --threads wins).
inline constexpr const char* THREADS_VARIABLE = "ZEPHRAN_THREADS";

// A count of threads as the user writes it: a whole number from 1 to MOST_THREADS in decimal
// digits alone; nothing for any other text.
std::optional<int> threadCountOf(std::string_view text);

// The CPUs that the quota of one control group allows, from the files of its folder: cgroup
// v2's cpu.max ("150000 100000": the quota and the period in microseconds), else cgroup v1's
// cpu.cfs_quota_us and cpu.cfs_period_us; the quota over the period rounded up, at least 1.
// Nothing when the folder sets no quota ("max", -1), has no such file, or its text is not
// a quota and a period.
std::optional<int> cgroupCpus(const std::filesystem::path& folder);

// The CPUs the process may run on, at least 1: on Linux those of its affinity mask, fewer
// where the quota of its control group, or of one above it, allows less; elsewhere
// std::thread::hardware_concurrency.
int cpusGiven();

// The threads to run on: THREADS_VARIABLE's count when it holds one, else cpusGiven().
int threadsToUse();

} // namespace zephran
