// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Standard output written with every write checked: the first one that fails ends the
// output, with the system's reason, so that a full disk or a reader that has gone stops the
// work at once instead of at its end.

#include "model/outcome.h"

#include <string_view>

namespace zephran::cli {

class Output {
public:
    explicit Output(int fd = 1) : fd_(fd) {}
    // Standard output, which was closed when the program started when closedAtStart: every
    // write then fails as writing to a closed descriptor does, whatever the descriptor has
    // been given to since.
    static Output standard(bool closedAtStart);
    // Writes all of bytes: done, or failed ("cannot write the output: No space left on
    // device") once any write has failed. A regular file that took part of the bytes is cut
    // back to the end of its last whole line, so that no row is left cut short.
    Outcome write(std::string_view bytes);
    // What the output came to so far: done while every write succeeded.
    const Outcome& outcome() const { return outcome_; }

private:
    int fd_;
    Outcome outcome_;
};

} // namespace zephran::cli
