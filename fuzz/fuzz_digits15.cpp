// SPDX-License-Identifier: GPL-3.0-or-later
// The report's 15-digit form on arbitrary doubles: each 8 bytes of the input are one double,
// the byte after it a cut length. scientific15 writes the bytes of to_chars(scientific, 14),
// and putNumstrCut those of NUMSTR cut by cutKeepingMagnitude, each within its room.

#include "output/forms/digits15.h"
#include "output/forms/numforms.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zephran;
    for (std::size_t at = 0; at + 9 <= size; at += 9) {
        double x;
        std::memcpy(&x, data + at, sizeof x);
        const int n = data[at + 8] % 24 - 2; // -2 .. 21: a few below zero, past the longest
        char expected[64];
        const auto r = std::to_chars(expected, expected + sizeof expected, x,
                                     std::chars_format::scientific, 14);
        std::vector<char> room(SCIENTIFIC15CHARS); // just its room: ASan sees a byte past it
        const auto length = static_cast<std::size_t>(scientific15(room.data(), x) - room.data());
        if (std::string(room.data(), length) != std::string(expected, r.ptr))
            std::abort();

        NumText t;
        NUMSTR(x, t);
        cutKeepingMagnitude(t, n);
        std::vector<char> cutRoom(NUMSTRCUTROOM);
        const auto cutLength =
            static_cast<std::size_t>(putNumstrCut(cutRoom.data(), x, n) - cutRoom.data());
        if (std::string(cutRoom.data(), cutLength) != t.str())
            std::abort();
    }
    return 0;
}
