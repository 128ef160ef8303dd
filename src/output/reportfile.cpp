#include "reportfile.h"

#include <cerrno>
#include <filesystem>
#include <random>
#include <system_error>

namespace fs = std::filesystem;

namespace zephran {

namespace {

std::string reason(int err) { return std::error_code(err, std::generic_category()).message(); }

// Paths arrive as UTF-8 whatever the platform's own narrow encoding.
fs::path fromUtf8(const std::string& s) { return fs::path(std::u8string(s.begin(), s.end())); }

std::FILE* openExclusive(const fs::path& p) {
#ifdef _WIN32
    return _wfopen(p.c_str(), L"wbx");
#else
    return std::fopen(p.c_str(), "wbx");
#endif
}

} // namespace

ReportFile::ReportFile(std::string path) : path_(std::move(path)) {}

ReportFile::~ReportFile() {
    if (file_)
        std::fclose(file_);
    if (!committed_ && !tempPath_.empty()) {
        std::error_code ec;
        fs::remove(fromUtf8(tempPath_), ec);
    }
}

bool ReportFile::fail(const std::string& what, int err) {
    if (error_.empty())
        error_ = what + ": " + reason(err);
    return false;
}

bool ReportFile::open() {
    std::random_device rd;
    for (int attempt = 0; attempt < 20; ++attempt) {
        const std::string candidate = path_ + "." + std::to_string(rd() % 1000000u) + ".tmp";
        errno = 0;
        // "x": never reuse a file that someone else made meanwhile.
        std::FILE* f = openExclusive(fromUtf8(candidate));
        if (f) {
            file_ = f;
            tempPath_ = candidate;
            return true;
        }
        if (errno != EEXIST)
            return fail("cannot create the file", errno);
    }
    return fail("cannot create the file", EEXIST);
}

bool ReportFile::write(const std::string& bytes) {
    if (!file_)
        return false;
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
        return fail("cannot write the file", errno ? errno : EIO);
    return true;
}

bool ReportFile::commit() {
    if (!file_)
        return false;
    errno = 0;
    const bool flushed = std::fflush(file_) == 0;
    const int flushErr = errno;
    errno = 0;
    const bool closed = std::fclose(file_) == 0;
    const int closeErr = errno;
    file_ = nullptr;
    if (!flushed)
        return fail("cannot write the file", flushErr ? flushErr : EIO);
    if (!closed)
        return fail("cannot close the file", closeErr ? closeErr : EIO);
    std::error_code ec;
    fs::rename(fromUtf8(tempPath_), fromUtf8(path_), ec);
    if (ec)
        return fail("cannot put the file in place", ec.value());
    committed_ = true;
    return true;
}

bool removeOldReport(const std::string& path, std::string& error) {
    std::error_code ec;
    const fs::path p = fromUtf8(path);
    const fs::file_status st = fs::symlink_status(p, ec);
    if (ec && ec != std::errc::no_such_file_or_directory) {
        error = "cannot look at the old file: " + ec.message();
        return false;
    }
    if (!fs::exists(st))
        return true;
    if (fs::is_directory(st)) {
        error = "a directory of that name stands in its place";
        return false;
    }
    if (!fs::remove(p, ec) || ec) {
        error = "cannot delete the old file: " + ec.message();
        return false;
    }
    return true;
}

} // namespace zephran
