// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// LEFTN, the plain cut of a text to its first n characters. The program cuts its numbers with
// cutKeepingMagnitude; the tests keep the plain cut to show where the two differ.

#include "output/forms/numforms.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace zephran::test {

// The first n characters of s (all of s when it is shorter).
inline void LEFTN(NumText& s, int n) { s.shrink(n <= 0 ? 0 : static_cast<std::size_t>(n)); }

inline std::string LEFTN(std::string_view s, int n) {
    if (n <= 0)
        return {};
    return std::string(s.substr(0, static_cast<std::size_t>(n)));
}

} // namespace zephran::test
