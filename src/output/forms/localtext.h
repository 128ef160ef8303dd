// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace zephran {

// UTF-8 text in the bytes of the user's own 8-bit character set: on Unix the one of the
// C library's current LC_CTYPE (nl_langinfo(CODESET)), on Windows the ANSI code page. A
// character that set cannot hold, and a byte that is no part of valid UTF-8, becomes "?".
std::string toLocalEightBit(const std::string& utf8);

} // namespace zephran
