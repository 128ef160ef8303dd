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

// Whether NUMVAL would cut the number short: the number it reads (after the blanks are
// dropped) ends at a point or a comma that a digit follows, as "10,5" or "1,000" do where
// the comma ends the number, "1.000,5" where it is a decimal mark too, or "1.2.3". Such a
// text is another convention's number, or a mistyped one, and is refused rather than read
// as a shorter number. Letters after the number ("1.4abc") do not cut it short.
bool numberCutShort(std::string_view text, std::string_view decimalSeparator = ".");

} // namespace zephran
