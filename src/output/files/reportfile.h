// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/outcome.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace zephran {

// A file that appears complete or not at all, and that leaves nothing behind when its writer
// dies. On Linux the text goes into an unnamed file in the target's directory (O_TMPFILE),
// which gets its name only when every write and the flush to disk succeeded: a killed writer
// leaves no trace. Where the system has no unnamed files the text goes into a temporary file
// of a name no one else uses (temporaryNameFor: the target's name, the process id and a random
// part) that is renamed over the target; such a file that a killed writer left is removed by
// the next writer of the same target, and no other file is ever removed.
class ReportFile {
public:
    // How the text is held until commit(): Named forces a named temporary file also where
    // unnamed files exist (the tests use it).
    enum class Temporary { Unnamed, Named };
    explicit ReportFile(std::filesystem::path path, Temporary kind = Temporary::Unnamed);
    ~ReportFile(); // discard() unless commit() succeeded
    ReportFile(const ReportFile&) = delete;
    ReportFile& operator=(const ReportFile&) = delete;

    // Each step is done, or failed with what could not be done and the system's reason
    // ("cannot write the file: File too large").
    // The bytes go to the file in whole pieces of PIECE bytes at multiples of PIECE from its
    // start, the writes the system takes fastest (it keeps such ranges in large pages); what
    // is left over from a write waits in the file's buffer for the next write or the commit,
    // whose step then fails should the system refuse it.
    static constexpr std::size_t PIECE = std::size_t{1} << 16;
    Outcome open();
    Outcome write(const std::string& bytes) { return write(bytes.data(), bytes.size()); }
    Outcome write(const char* data, std::size_t size);
    Outcome commit(); // what waits, flush to disk (fsync), close, put in place under the name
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
    // a's bytes then b's to the file, in one system call where the system gathers.
    Outcome writeOut(const char* a, std::size_t aSize, const char* b, std::size_t bSize);

    std::filesystem::path path_, tempPath_; // tempPath_ empty: an unnamed file
    Temporary kind_;
    int fd_ = -1;
    bool committed_ = false;
    std::vector<char> waiting_; // PIECE bytes of room, of which `waits_` are the file's next
    std::size_t waits_ = 0;
};

// A temporary name for path that no other writer uses: "NAME.zephran-PID-RANDOM.tmp" beside
// it, with the process id and six random letters or digits.
std::filesystem::path temporaryNameFor(const std::filesystem::path& path);

// Whether name is one that temporaryNameFor gives for a file called target, and if so the
// process id in it.
bool isTemporaryNameOf(const std::string& name, const std::string& target, long* pid = nullptr);

// Removes an earlier report. A missing file, or one that another writer removed meanwhile,
// is fine; anything at the path that is not a file or a link to one (a directory, a named
// pipe, a device, a link to a directory or to nothing) is refused with what it is, and so is a
// removal the system refuses. Nothing else is touched.
Outcome removeOldReport(const std::filesystem::path& path);

} // namespace zephran
