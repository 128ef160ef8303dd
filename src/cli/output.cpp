// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/output.h"

#include <cerrno>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zephran::cli {

namespace {

// After a write that failed part way (a full disk, a file size limit), a regular file is cut
// back to the end of its last whole line: the `written` bytes of `bytes` went out, the rest
// did not. Nothing is done for a pipe or a terminal, which cannot be cut back.
void cutToLastLine(int fd, std::string_view bytes, std::size_t written) {
#ifndef _WIN32
    if (written == 0)
        return;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return;
    const off_t end = ::lseek(fd, 0, SEEK_CUR);
    if (end < 0)
        return;
    const std::size_t line = bytes.substr(0, written).rfind('\n');
    const std::size_t keep = line == std::string_view::npos ? 0 : line + 1;
    if (::ftruncate(fd, end - static_cast<off_t>(written - keep)) == 0)
        ::lseek(fd, end - static_cast<off_t>(written - keep), SEEK_SET);
#else
    (void)fd, (void)bytes, (void)written;
#endif
}

} // namespace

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
            cutToLastLine(fd_, bytes, bytes.size() - left);
            return outcome_;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return Outcome::done();
}

} // namespace zephran::cli
