// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "outcome.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>

namespace zephran {

// A file that appears complete or not at all, and that leaves nothing behind when its writer
// dies. On Linux the text goes into an unnamed file in the target's directory (O_TMPFILE),
// which gets its name only when every write and the flush to disk succeeded: a killed writer
// leaves no trace. Where the system has no unnamed files the text goes into a file of the
// fixed name tempNameFor(path) that is renamed over the target, and that the next report removes
// (removeOldReport) should its writer have been killed.
class ReportFile {
public:
    // How the text is held until commit(): Named forces the fixed temporary name also where
    // unnamed files exist (the tests use it).
    enum class Temporary { Unnamed, Named };
    explicit ReportFile(std::filesystem::path path, Temporary kind = Temporary::Unnamed);
    ~ReportFile(); // discard() unless commit() succeeded
    ReportFile(const ReportFile&) = delete;
    ReportFile& operator=(const ReportFile&) = delete;

    // Each step is done, or failed with what could not be done and the system's reason
    // ("cannot write the file: File too large").
    Outcome open();
    Outcome write(const std::string& bytes) { return write(bytes.data(), bytes.size()); }
    Outcome write(const char* data, std::size_t size);
    Outcome commit(); // flush to disk (fsync), close, put in place under the target's name
    void discard();   // close and remove what was written so far; idempotent

    // The largest file any system here can hold (the range of a file offset).
    static constexpr std::uintmax_t LARGEST = std::numeric_limits<std::int64_t>::max();
    // False when the disk that holds path's directory has less free room than bytes; a disk
    // that cannot tell its free room is taken to have room.
    static bool roomOnDiskFor(const std::filesystem::path& path, std::uintmax_t bytes);
    // path with the platform's separators as the user reads it (UTF-8 text).
    static std::string shownPath(const std::filesystem::path& path);

private:
    static Outcome fail(const std::string& what, int err);

    std::filesystem::path path_, tempPath_; // tempPath_ empty: an unnamed file
    Temporary kind_;
    int fd_ = -1;
    bool committed_ = false;
};

// The fixed name of the temporary file where no unnamed file can be made.
std::filesystem::path tempNameFor(const std::filesystem::path& path);

// Removes an earlier report and a temporary file a killed writer may have left. A missing
// file is fine; anything but a file (a directory, say) standing at the path, or a removal
// the system refuses, fails with its reason.
Outcome removeOldReport(const std::filesystem::path& path);

} // namespace zephran
