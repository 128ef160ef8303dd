#pragma once

#include <cstdio>
#include <string>

namespace zephran {

// A file that appears complete or not at all: the text goes into a temporary file in the
// same directory, which replaces the target only when every write and the close succeeded.
class ReportFile {
public:
    explicit ReportFile(std::string path);
    ~ReportFile(); // removes the temporary file unless commit() succeeded
    ReportFile(const ReportFile&) = delete;
    ReportFile& operator=(const ReportFile&) = delete;

    bool open();
    bool write(const std::string& bytes);
    bool commit(); // flush, close, rename into place

    // The system's reason for the first failure.
    const std::string& error() const { return error_; }

private:
    bool fail(const std::string& what, int err);

    std::string path_, tempPath_;
    std::FILE* file_ = nullptr;
    bool committed_ = false;
    std::string error_;
};

// Removes an earlier report. A missing file is fine; anything but a file (a directory, say)
// standing at the path, or a removal the system refuses, is an error with its reason.
bool removeOldReport(const std::string& path, std::string& error);

} // namespace zephran
