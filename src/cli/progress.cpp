// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/progress.h"

#include <cstdio>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace zephran::cli {

bool stderrIsTerminal() {
#ifdef _WIN32
    return _isatty(_fileno(stderr)) != 0;
#else
    return isatty(fileno(stderr)) != 0;
#endif
}

Progress::Progress(std::string unit, bool enabled)
    : unit_(std::move(unit)), enabled_(enabled), start_(clock::now()), last_(start_) {}

void Progress::update(std::int64_t done, std::int64_t total) {
    if (!enabled_)
        return;
    const auto now = clock::now();
    if (now - start_ < std::chrono::seconds(1) ||
        (shown_ && now - last_ < std::chrono::milliseconds(200)))
        return;
    last_ = now;
    shown_ = true;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    if (total >= 0)
        std::fprintf(stderr, "\rzephran-cli: %lld of %lld %s (%.0f%%), %.0f s   ",
                     static_cast<long long>(done), static_cast<long long>(total), unit_.c_str(),
                     total > 0 ? 100.0 * double(done) / double(total) : 100.0, seconds);
    else
        std::fprintf(stderr, "\rzephran-cli: %lld %s, %.0f s   ", static_cast<long long>(done),
                     unit_.c_str(), seconds);
    std::fflush(stderr);
}

void Progress::finish() {
    if (!shown_)
        return;
    shown_ = false;
    std::fprintf(stderr, "\r%*s\r", 72, "");
    std::fflush(stderr);
}

} // namespace zephran::cli
