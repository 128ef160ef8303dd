// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How zephran-cli reads the numbers of the inputs: whatever the shell's locale, the point is
// the decimal mark; with --decimal-comma the comma is one too, as the window reads them under
// a comma setting. A text that the reader would cut short at the other mark followed by a
// digit ("1,5" under the point rule, "1.000,5" under the comma rule) is refused by its box's
// own check (READINPUTS), never read as a shorter number.

namespace zephran::cli {

enum class DecimalMark { Point, Comma };

// The decimal separator the inputs are read with under the rule, for TypedInputs.
const char* decimalSeparatorOf(DecimalMark mark);

} // namespace zephran::cli
