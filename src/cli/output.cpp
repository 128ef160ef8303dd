// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/output.h"

#include <cerrno>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace zephran::cli {

Output Output::standard(bool closedAtStart) {
    Output out(1);
    if (closedAtStart)
        out.outcome_ = Outcome::failed("cannot write the output: " +
                                       std::error_code(EBADF, std::generic_category()).message());
    return out;
}

Outcome Output::write(std::string_view bytes) {
    if (!outcome_)
        return outcome_;
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        errno = 0;
#ifdef _WIN32
        const auto n = ::_write(fd_, p, static_cast<unsigned>(left > (1u << 30) ? 1u << 30 : left));
#else
        const auto n = ::write(fd_, p, left);
#endif
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int err = n < 0 && errno != 0 ? errno : EIO;
            outcome_ = Outcome::failed("cannot write the output: " +
                                       std::error_code(err, std::generic_category()).message());
            return outcome_;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return Outcome::done();
}

} // namespace zephran::cli
