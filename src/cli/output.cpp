// SPDX-License-Identifier: GPL-3.0-or-later
#include "output.h"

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
        out.error_ =
            "cannot write the output: " + std::error_code(EBADF, std::generic_category()).message();
    return out;
}

bool Output::write(std::string_view bytes) {
    if (failed())
        return false;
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
            error_ = "cannot write the output: " +
                     std::error_code(err, std::generic_category()).message();
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace zephran::cli
