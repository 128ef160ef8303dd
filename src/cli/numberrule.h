// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How zephran-cli reads the numbers of the inputs: whatever the shell's locale, the point is
// the decimal mark; with --decimal-comma the comma is one too, as the window reads them under
// a comma setting. A text that the reader would cut short at the other mark followed by a
// digit ("1,5" under the point rule, "1.000,5" under the comma rule) is refused by its box's
// own check, never read as a shorter number.

#include "inputs.h"

#include <string>

namespace zephran::cli {

enum class DecimalMark { Point, Comma };

// The decimal separator NUMVAL is given under the rule.
const char* decimalSeparatorOf(DecimalMark mark);

// The texts the checks are given for the typed ones: the separator of the rule, and a text
// the reader would cut short replaced by one that its box's check refuses, so that the
// refusal comes in screen order with the box's own message and the box is emptied as the
// window empties a refused box. Whether any text was replaced.
bool textsForTheChecks(TypedInputs& in, DecimalMark mark);

} // namespace zephran::cli
