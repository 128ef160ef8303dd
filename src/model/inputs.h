// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calcstate.h"
#include "inputwindow.h"

namespace zephran {

// Reads the seven input boxes, converts them to internal units and checks them in screen
// order. On the first failing check: warning box, the box emptied and focused, INPUTOK = 0.
// `depress` is set while the depressurisation display runs; it skips the elapsed-time check.
void READINPUTS(CALCSTATE& s, InputWindow& w, bool depress);

// The conversions alone, without checks: the seven texts in box order Text1..Text6, Text8.
struct TypedInputs {
    std::string k, diameter, volume, pressure, molwt, temperature, elapsed;
    std::string decimalSeparator = "."; // the user's regional one, for NUMVAL
};
void convertInputs(CALCSTATE& s, const TypedInputs& in);

} // namespace zephran
