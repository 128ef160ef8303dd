// SPDX-License-Identifier: GPL-3.0-or-later
#include "reportfile.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace zephran {

namespace {

std::string reason(int err) { return std::error_code(err, std::generic_category()).message(); }

fs::path directoryOf(const fs::path& p) {
    const fs::path dir = p.parent_path();
    return dir.empty() ? fs::path(".") : dir;
}

#ifdef _WIN32
int openNew(const fs::path& p) {
    return ::_wopen(p.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                    _S_IREAD | _S_IWRITE);
}
int writeSome(int fd, const char* data, std::size_t n) {
    return ::_write(fd, data, static_cast<unsigned>(n > (1u << 30) ? (1u << 30) : n));
}
int syncToDisk(int fd) { return ::_commit(fd); }
int closeFile(int fd) { return ::_close(fd); }
#else
int openNew(const fs::path& p) {
    return ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}
ssize_t writeSome(int fd, const char* data, std::size_t n) { return ::write(fd, data, n); }
int syncToDisk(int fd) { return ::fsync(fd); }
int closeFile(int fd) { return ::close(fd); }

// Makes the directory's new entry survive a power loss too; a directory that cannot be
// opened or synced (some file systems refuse) is not an error of the report.
void syncDirectory(const fs::path& dir) {
    const int d = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d >= 0) {
        ::fsync(d);
        ::close(d);
    }
}
#endif

#ifdef O_TMPFILE
// An unnamed file in dir, or -1 with errno. Systems or file systems without unnamed files
// answer EOPNOTSUPP, EISDIR (kernels older than the flag) or EINVAL.
int openUnnamed(const fs::path& dir) {
    return ::open(dir.c_str(), O_WRONLY | O_TMPFILE | O_CLOEXEC, 0666);
}
bool noUnnamedFiles(int err) { return err == EOPNOTSUPP || err == EISDIR || err == EINVAL; }

// Gives the unnamed file fd the name target; false with errno (EEXIST if target exists).
bool linkUnnamed(int fd, const fs::path& target) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    if (errno != ENOENT)
        return false;
    // No /proc: the same by the descriptor itself (needs more privilege).
    return ::linkat(fd, "", AT_FDCWD, target.c_str(), AT_EMPTY_PATH) == 0;
}
#endif

} // namespace

fs::path tempNameFor(const fs::path& path) {
    fs::path t = path;
    t += ".tmp";
    return t;
}

ReportFile::ReportFile(fs::path path, Temporary kind) : path_(std::move(path)), kind_(kind) {}

ReportFile::~ReportFile() {
    if (!committed_)
        discard();
}

Outcome ReportFile::fail(const std::string& what, int err) {
    return Outcome::failed(what + ": " + reason(err));
}

Outcome ReportFile::open() {
#ifdef O_TMPFILE
    if (kind_ == Temporary::Unnamed) {
        errno = 0;
        fd_ = openUnnamed(directoryOf(path_));
        if (fd_ >= 0)
            return Outcome::done();
        if (!noUnnamedFiles(errno))
            return fail("cannot create the file", errno);
    }
#endif
    const fs::path temp = tempNameFor(path_);
    for (int attempt = 0; attempt < 2; ++attempt) {
        errno = 0;
        fd_ = openNew(temp);
        if (fd_ >= 0) {
            tempPath_ = temp;
            return Outcome::done();
        }
        if (errno != EEXIST)
            break;
        // Left by a writer that died: it is ours to remove.
        std::error_code ec;
        fs::remove(temp, ec);
    }
    return fail("cannot create the file", errno ? errno : EEXIST);
}

Outcome ReportFile::write(const char* data, std::size_t size) {
    if (fd_ < 0)
        return fail("cannot write the file", EBADF);
    const char* p = data;
    std::size_t left = size;
    while (left > 0) {
        errno = 0;
        const auto n = writeSome(fd_, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return fail("cannot write the file", errno ? errno : EIO);
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return Outcome::done();
}

Outcome ReportFile::commit() {
    if (fd_ < 0)
        return fail("cannot put the file in place", EBADF);
    errno = 0;
    if (syncToDisk(fd_) != 0)
        return fail("cannot write the file", errno ? errno : EIO);
#ifdef O_TMPFILE
    if (tempPath_.empty()) {
        // The old report was removed at the start of the command; should one have appeared
        // since, the new one goes in under the fixed temporary name and replaces it.
        errno = 0;
        if (!linkUnnamed(fd_, path_)) {
            if (errno != EEXIST)
                return fail("cannot put the file in place", errno);
            const fs::path temp = tempNameFor(path_);
            std::error_code ec;
            fs::remove(temp, ec);
            errno = 0;
            if (!linkUnnamed(fd_, temp))
                return fail("cannot put the file in place", errno);
            tempPath_ = temp;
        }
    }
#endif
    errno = 0;
    const int closed = closeFile(fd_);
    const int closeErr = errno;
    fd_ = -1;
    if (closed != 0)
        return fail("cannot close the file", closeErr ? closeErr : EIO);
    if (!tempPath_.empty()) {
        std::error_code ec;
        fs::rename(tempPath_, path_, ec);
        if (ec)
            return fail("cannot put the file in place", ec.value());
    }
    committed_ = true;
#ifndef _WIN32
    syncDirectory(directoryOf(path_));
#endif
    return Outcome::done();
}

void ReportFile::discard() {
    if (fd_ >= 0) {
        closeFile(fd_);
        fd_ = -1;
    }
    if (!committed_ && !tempPath_.empty()) {
        std::error_code ec;
        fs::remove(tempPath_, ec);
        tempPath_.clear();
    }
}

bool ReportFile::roomOnDiskFor(const fs::path& path, std::uintmax_t bytes) {
    std::error_code ec;
    const fs::space_info space = fs::space(directoryOf(path), ec);
    return ec || bytes <= space.available;
}

std::string ReportFile::shownPath(const fs::path& path) {
    const std::u8string u = path.u8string();
    return std::string(u.begin(), u.end());
}

Outcome removeOldReport(const fs::path& path) {
    std::error_code ec;
    // A temporary file left by a killed writer; should it resist, creating the next one fails
    // with the system's reason.
    if (fs::is_regular_file(fs::symlink_status(tempNameFor(path), ec)))
        fs::remove(tempNameFor(path), ec);
    ec.clear();
    const fs::file_status st = fs::symlink_status(path, ec);
    if (ec && ec != std::errc::no_such_file_or_directory)
        return Outcome::failed("cannot look at the old file: " + ec.message());
    if (!fs::exists(st))
        return Outcome::done();
    if (fs::is_directory(st))
        return Outcome::failed("a directory of that name stands in its place");
    if (!fs::remove(path, ec) || ec)
        return Outcome::failed("cannot delete the old file: " + ec.message());
    return Outcome::done();
}

} // namespace zephran
