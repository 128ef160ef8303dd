// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/files/reportfile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#include <process.h>
#else
#include <csignal>
#include <sys/uio.h>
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

long processId() {
#ifdef _WIN32
    return static_cast<long>(::_getpid());
#else
    return static_cast<long>(::getpid());
#endif
}

// Whether the process of that id has ended (a file it left is no one's).
bool processGone(long pid) {
#ifdef _WIN32
    (void)pid;
    return false; // not known here: such a file stays
#else
    return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
#endif
}

const char* const TEMPMARK = ".zephran-";
const char* const TEMPEND = ".tmp";
constexpr int RANDOMLETTERS = 6;

// Removes the temporary files of target's name that writers which have ended left in its
// directory; the files of running writers, and every other file, stay.
void removeLeftTemporaries(const fs::path& target) {
    std::error_code ec;
    const std::string name = target.filename().string();
    for (fs::directory_iterator it(directoryOf(target), ec), end; !ec && it != end;
         it.increment(ec)) {
        long pid = 0;
        if (isTemporaryNameOf(it->path().filename().string(), name, &pid) && processGone(pid) &&
            fs::is_regular_file(it->symlink_status(ec))) {
            std::error_code ignored;
            fs::remove(it->path(), ignored);
        }
    }
}

} // namespace

fs::path temporaryNameFor(const fs::path& path) {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof letters) - 2);
    std::string tail = TEMPMARK + std::to_string(processId()) + "-";
    for (int i = 0; i < RANDOMLETTERS; ++i)
        tail += letters[pick(random)];
    tail += TEMPEND;
    fs::path t = path;
    t += tail;
    return t;
}

bool isTemporaryNameOf(const std::string& name, const std::string& target, long* pid) {
    const std::string mark = target + TEMPMARK;
    const std::size_t end = std::char_traits<char>::length(TEMPEND);
    if (name.size() < mark.size() + end || name.compare(0, mark.size(), mark) != 0 ||
        name.compare(name.size() - end, end, TEMPEND) != 0)
        return false;
    const std::string middle = name.substr(mark.size(), name.size() - mark.size() - end);
    const std::size_t dash = middle.find('-');
    if (dash == 0 || dash == std::string::npos || middle.size() - dash - 1 != RANDOMLETTERS)
        return false;
    long id = 0;
    for (std::size_t i = 0; i < dash; ++i) {
        if (middle[i] < '0' || middle[i] > '9' || id > 100000000L)
            return false;
        id = id * 10 + (middle[i] - '0');
    }
    for (std::size_t i = dash + 1; i < middle.size(); ++i) {
        const char c = middle[i];
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    }
    if (pid)
        *pid = id;
    return true;
}

namespace {

// A new file of a temporary name for path: its descriptor and name, or -1 with errno.
int openTemporary(const fs::path& path, fs::path& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = temporaryNameFor(path);
        errno = 0;
        const int fd = openNew(name);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

} // namespace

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
    removeLeftTemporaries(path_);
    fs::path temp;
    fd_ = openTemporary(path_, temp);
    if (fd_ < 0)
        return fail("cannot create the file", errno ? errno : EEXIST);
    tempPath_ = temp;
    return Outcome::done();
}

Outcome ReportFile::writeOut(const char* a, std::size_t aSize, const char* b, std::size_t bSize) {
#ifdef _WIN32
    const std::pair<const char*, std::size_t> parts[] = {{a, aSize}, {b, bSize}};
    for (auto [p, left] : parts)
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
#else
    iovec parts[2] = {{const_cast<char*>(a), aSize}, {const_cast<char*>(b), bSize}};
    iovec* part = parts;
    iovec* const end = parts + 2;
    for (;;) {
        while (part != end && part->iov_len == 0)
            ++part;
        if (part == end)
            break;
        errno = 0;
        const ssize_t n = ::writev(fd_, part, static_cast<int>(end - part));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return fail("cannot write the file", errno ? errno : EIO);
        for (auto done = static_cast<std::size_t>(n); done > 0;) { // a short write: go on
            const std::size_t here = std::min(done, part->iov_len);
            part->iov_base = static_cast<char*>(part->iov_base) + here;
            part->iov_len -= here;
            done -= here;
            if (part->iov_len == 0)
                ++part;
        }
    }
#endif
    return Outcome::done();
}

Outcome ReportFile::write(const char* data, std::size_t size) {
    if (fd_ < 0)
        return fail("cannot write the file", EBADF);
    if (waiting_.size() < PIECE)
        waiting_.resize(PIECE);
    if (size < PIECE - waits_) {
        std::memcpy(waiting_.data() + waits_, data, size);
        waits_ += size;
        return Outcome::done();
    }
    // What waits, and of data as much as ends on a whole piece; the rest waits.
    const std::size_t through = (waits_ + size) / PIECE * PIECE - waits_;
    const std::size_t waited = waits_;
    waits_ = 0;
    if (Outcome out = writeOut(waiting_.data(), waited, data, through); !out)
        return out;
    waits_ = size - through;
    std::memcpy(waiting_.data(), data + through, waits_);
    return Outcome::done();
}

Outcome ReportFile::commit() {
    if (fd_ < 0)
        return fail("cannot put the file in place", EBADF);
    if (waits_ > 0) {
        const std::size_t waited = waits_;
        waits_ = 0;
        if (Outcome out = writeOut(waiting_.data(), waited, nullptr, 0); !out)
            return out;
    }
    errno = 0;
    if (syncToDisk(fd_) != 0)
        return fail("cannot write the file", errno ? errno : EIO);
#ifdef O_TMPFILE
    if (tempPath_.empty()) {
        // The old report was removed at the start of the command; should one have appeared
        // since (another writer's), the new one goes in under a temporary name of its own and
        // replaces it: the last writer wins.
        errno = 0;
        if (!linkUnnamed(fd_, path_)) {
            if (errno != EEXIST)
                return fail("cannot put the file in place", errno);
            bool linked = false;
            for (int attempt = 0; attempt < 100 && !linked; ++attempt) {
                const fs::path temp = temporaryNameFor(path_);
                errno = 0;
                linked = linkUnnamed(fd_, temp);
                if (linked)
                    tempPath_ = temp;
                else if (errno != EEXIST)
                    return fail("cannot put the file in place", errno);
            }
            if (!linked)
                return fail("cannot put the file in place", EEXIST);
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
    waits_ = 0;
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
    const fs::file_status st = fs::symlink_status(path, ec);
    if (ec && ec != std::errc::no_such_file_or_directory)
        return Outcome::failed("cannot look at the old file: " + ec.message());
    if (!fs::exists(st))
        return Outcome::done();
    const char* what = nullptr; // what stands there instead of a file
    switch (st.type()) {
    case fs::file_type::regular: break;
    case fs::file_type::directory: what = "a directory"; break;
    case fs::file_type::fifo: what = "a named pipe"; break;
    case fs::file_type::block:
    case fs::file_type::character: what = "a device"; break;
    case fs::file_type::socket: what = "a socket"; break;
    case fs::file_type::symlink: {
        const fs::file_status to = fs::status(path, ec);
        if (ec == std::errc::no_such_file_or_directory)
            what = "a link to nothing";
        else if (ec)
            return Outcome::failed("cannot look at the old file: " + ec.message());
        else if (fs::is_directory(to))
            what = "a link to a directory";
        else if (!fs::is_regular_file(to))
            what = "a link to something that is not a file";
        break;
    }
    default: what = "something that is not a file"; break;
    }
    if (what)
        return Outcome::failed(std::string(what) + " of that name stands in its place");
    // A file that another writer removed meanwhile is gone as it should be.
    fs::remove(path, ec);
    if (ec && ec != std::errc::no_such_file_or_directory)
        return Outcome::failed("cannot delete the old file: " + ec.message());
    return Outcome::done();
}

} // namespace zephran
