// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Numbers to a few significant digits, for the curves windows' readouts, headings and axes.

#include <string>
#include <string_view>

namespace zephran {

// x to `digits` significant digits with `decimalSeparator`: fixed notation from 1E-4 to below
// 1E+6 ("0.8991", "255.4", "12350"), otherwise d.dddE+dd. Trailing zeros stay: they are
// significant. "0" for 0; "-" before a negative value.
std::string significantDigits(double x, int digits, std::string_view decimalSeparator = ".");

// The same without trailing zeros after the separator ("2" for 2, "2.5" for 2.5): for times
// a user typed.
std::string significantDigitsTrimmed(double x, int digits, std::string_view decimalSeparator = ".");

} // namespace zephran
