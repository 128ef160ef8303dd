// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixedclock.h"

namespace zephran::test {

std::string fixedNowText() { return FIXED_NOW; }

ReportEnv fixedClockEnv(const std::filesystem::path& dir) {
    return {dir, fixedNowText, nullptr, nullptr};
}

} // namespace zephran::test
