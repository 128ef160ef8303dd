// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Standard output written with every write checked: the first one that fails ends the
// output, with the system's reason, so that a full disk or a reader that has gone stops the
// work at once instead of at its end.

#include <string>
#include <string_view>

namespace zephran::cli {

class Output {
public:
    explicit Output(int fd = 1) : fd_(fd) {}
    // Standard output, which was closed when the program started when closedAtStart: every
    // write then fails as writing to a closed descriptor does, whatever the descriptor has
    // been given to since.
    static Output standard(bool closedAtStart);
    // Writes all of bytes; false once any write has failed.
    bool write(std::string_view bytes);
    bool failed() const { return !error_.empty(); }
    // "cannot write the output: No space left on device"; empty while every write succeeded.
    const std::string& error() const { return error_; }

private:
    int fd_;
    std::string error_;
};

} // namespace zephran::cli
