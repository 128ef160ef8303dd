// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/files/blockwriter.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace zephran {

namespace {

// The plain way, where no thread could be had: each block formed and taken in turn.
Outcome writeHere(const RowBlocks& table) {
    std::vector<char> bytes(static_cast<std::size_t>(table.blockRows) * table.rowRoom);
    for (std::int64_t first = 0; first < table.rows; first += table.blockRows) {
        const std::int64_t end = std::min(table.rows, first + table.blockRows);
        const char* last = table.format(first, end, bytes.data());
        const auto size = static_cast<std::size_t>(last - bytes.data());
        if (Outcome taken = table.take(bytes.data(), size, first, end); !taken)
            return taken;
    }
    return Outcome::done();
}

} // namespace

Outcome writeInBlocks(const RowBlocks& table, int threads) {
    const std::int64_t blockRows = table.blockRows;
    const std::int64_t rows = table.rows;
    const std::int64_t blocks = (rows + blockRows - 1) / blockRows;
    // Formers run at most `slots` blocks ahead of the writer: the memory stays fixed.
    const auto slots = static_cast<std::int64_t>(2 * threads);
    struct Slot {
        std::vector<char> bytes;
        std::size_t size = 0;
        std::int64_t block = -1; // the block it holds once formed
    };
    std::vector<Slot> slot(static_cast<std::size_t>(slots));
    for (Slot& sl : slot)
        sl.bytes.resize(static_cast<std::size_t>(blockRows) * table.rowRoom);

    std::mutex m;
    std::condition_variable formed, freed;
    std::int64_t next = 0;    // the next block a former takes
    std::int64_t written = 0; // blocks the writer is done with
    bool stop = false;

    // Forms block b, which the caller claimed, into its slot.
    const auto form = [&](std::int64_t b) {
        Slot& sl = slot[static_cast<std::size_t>(b % slots)];
        const std::int64_t first = b * blockRows;
        const std::int64_t end = std::min(rows, first + blockRows);
        const char* last = table.format(first, end, sl.bytes.data());
        std::lock_guard lock(m);
        sl.size = static_cast<std::size_t>(last - sl.bytes.data());
        sl.block = b;
        formed.notify_one();
    };
    const auto work = [&] {
        for (;;) {
            std::int64_t b;
            {
                std::unique_lock lock(m);
                freed.wait(lock, [&] { return stop || next >= blocks || next < written + slots; });
                if (stop || next >= blocks)
                    return;
                b = next++;
            }
            form(b);
        }
    };

    std::vector<std::thread> workers;
    try {
        for (int k = 0; k < threads; ++k)
            workers.emplace_back(work);
    } catch (const std::system_error&) {
        { // no threads to be had: nothing is taken yet, so the plain way takes over
            std::lock_guard lock(m);
            stop = true;
        }
        freed.notify_all();
        for (std::thread& t : workers)
            t.join();
        return writeHere(table);
    }

    Outcome outcome = Outcome::done();
    for (std::int64_t b = 0; b < blocks; ++b) {
        Slot& sl = slot[static_cast<std::size_t>(b % slots)];
        {
            // While the block is not ready, the writer forms one no former has claimed yet
            // (this very block, should the formers be behind): it does not sit idle when
            // the formers lack a core, as on a machine busy with other work.
            std::unique_lock lock(m);
            while (sl.block != b) {
                if (next < blocks && next < written + slots) {
                    const std::int64_t c = next++;
                    lock.unlock();
                    form(c);
                    lock.lock();
                } else {
                    formed.wait(lock);
                }
            }
        }
        const std::int64_t first = b * blockRows;
        outcome = table.take(sl.bytes.data(), sl.size, first, std::min(rows, first + blockRows));
        if (!outcome)
            break;
        {
            std::lock_guard lock(m);
            written = b + 1;
        }
        freed.notify_one(); // one slot more: one former may go on
    }
    {
        std::lock_guard lock(m);
        stop = true;
    }
    freed.notify_all();
    for (std::thread& t : workers)
        t.join();
    return outcome;
}

} // namespace zephran
