// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "converter/units.h"

namespace mezurix {

struct Parsed {
    Status status = Status::Empty; // Empty, Ok, NotANumber or OutOfRange
    double value = 0;
};

// A typed number: optional blanks, an optional sign (+, - or the minus sign U+2212), digits
// with at most one decimal separator (the user's regional one, or '.'), an optional exponent
// (e or E, optional sign, digits), optional blanks. No digit grouping, no "inf" or "nan":
// with ',' as separator "1,5" and "1.5" are 1.5 and "1.000,5" is not a number.
Parsed parseNumber(std::string_view text, std::string_view decimalSeparator);

// `significantDigits` (3 to 15; 10 unless told) significant digits, trailing zeros dropped,
// the regional decimal separator, no digit grouping; plain notation from 1E-04 up to below
// 10 to the power of the digits, else d.dddE+xx. -0 is shown as "0".
inline constexpr int kMinDigits = 3, kMaxDigits = 15, kDefaultDigits = 10;
std::string formatNumber(double value, std::string_view decimalSeparator,
                         int significantDigits = kDefaultDigits);

} // namespace mezurix
