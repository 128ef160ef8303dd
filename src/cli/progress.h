// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A progress line on standard error for work that lasts longer than about a second, shown
// only when standard error is a terminal.

#include <chrono>
#include <cstdint>
#include <string>

namespace zephran::cli {

bool stderrIsTerminal();

class Progress {
public:
    Progress(std::string unit, bool enabled);
    ~Progress() { finish(); }
    // `total` < 0 when it is not known.
    void update(std::int64_t done, std::int64_t total = -1);
    void finish(); // clears the line

private:
    using clock = std::chrono::steady_clock;
    std::string unit_;
    bool enabled_;
    bool shown_ = false;
    clock::time_point start_, last_;
};

} // namespace zephran::cli
