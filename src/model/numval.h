// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace zephran {

// Value of the leading number of a typed text; 0 when the text does not begin with one.
// Blanks, tabs and line feeds are dropped wherever they stand; the point is always the
// decimal mark. Where `decimalSeparator` (the user's regional one) is the comma, a comma is
// a decimal mark just as the point is; otherwise a comma ends the number. A number beyond
// the double range reads as an infinity of its sign, one too small for it as zero.
double NUMVAL(std::string_view text, std::string_view decimalSeparator = ".");

} // namespace zephran
