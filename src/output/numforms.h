#pragma once

#include <string>
#include <string_view>

namespace zephran {

// Number with a sign position: 15 significant digits for a double, 7 for a single; fixed
// notation for decimal exponents -4..P-1 (no 0 before the point: " .5"), otherwise
// d.dddE+dd; a blank in front of a value that is not negative. The point is always '.'.
std::string NUMSTR(double x);
std::string NUMSTR(float x);

// The same digits without the sign position, a 0 before the separator of a value below 1,
// and `decimalSeparator` (the user's regional one) in place of the point.
std::string NUMPLAIN(double x, std::string_view decimalSeparator = ".");
std::string NUMPLAIN(float x, std::string_view decimalSeparator = ".");

// The first n characters of s (all of s when it is shorter).
std::string LEFTN(std::string_view s, int n);

// A number text cut to about n characters without changing its magnitude: like LEFTN, but
// no digit before the decimal point and no part of an exponent is ever removed; only
// fraction digits go (" 12300" stays whole, " 8.33E-06" cut to 5 is " 8E-06").
std::string NUMCUT(std::string_view s, int n);

// A typed text as one line of the report or a caption: every control character (C0 and
// DEL, line breaks included) left out. UTF-8 sequences hold no such byte and stay whole.
std::string withoutControls(std::string_view text);

} // namespace zephran
