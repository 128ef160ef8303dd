// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one date and time every test's report carries, so that reports compare byte for byte.

#include "output/commands/commands.h"

#include <filesystem>
#include <string>

namespace zephran::test {

inline constexpr const char* FIXED_NOW = "2026-12-22 10:00:00";

// A clock for ReportEnv::nowText that always tells FIXED_NOW.
std::string fixedNowText();

// The environment of a report written into dir on the fixed clock, the text kept as it is.
ReportEnv fixedClockEnv(const std::filesystem::path& dir);

} // namespace zephran::test
