// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A long table written in order while its rows are formed in blocks on several threads: for
// a table whose every row can be formed on its own (the report's rows are closed-form in
// their time). The bytes are those of forming the rows one after the other.

#include "model/outcome.h"

#include <cstddef>
#include <cstdint>
#include <functional>

namespace zephran {

struct RowBlocks {
    std::int64_t rows = 0;        // of the table
    std::int64_t blockRows = 256; // rows a block (at least 1)
    std::size_t rowRoom = 0;      // the most bytes one row can take
    // Forms rows first .. end - 1 at out, which has room for (end - first) x rowRoom bytes,
    // and returns the end of what it wrote. Called on the worker threads, for different
    // blocks at the same time.
    std::function<char*(std::int64_t first, std::int64_t end, char* out)> format;
    // Takes each block's bytes, rows first .. end - 1, in the table's order on the calling
    // thread. Anything but done ends the writing with that outcome: a failed write, or
    // cancelled on a stop request.
    std::function<Outcome(const char* data, std::size_t size, std::int64_t first, std::int64_t end)>
        take;
};

// Forms the blocks on `threads` threads (at least 1) and hands them to take in order; the
// formers run at most two blocks a thread ahead of it, so the memory stays fixed whatever
// the table's length. The calling thread forms blocks too while the next one to take is not
// ready. Done when every block was taken, otherwise what take said. Where no
// thread can be started, the blocks are formed on the calling thread, one after the other.
Outcome writeInBlocks(const RowBlocks& table, int threads);

} // namespace zephran
