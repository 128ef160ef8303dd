// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/calcstate.h"
#include "model/inputwindow.h"
#include "model/outcome.h"

#include <string>

namespace zephran {

// Reads the seven input boxes, converts them to internal units and checks them in screen
// order. On the first failing check: warning box, the box emptied and focused, INPUTOK = 0,
// and refused with the check's warning as its reason. `depress` is set while the
// depressurisation display runs; it skips the elapsed-time check.
Outcome READINPUTS(CALCSTATE& s, InputWindow& w, bool depress);

// The seven typed texts, by name in box order Text1..Text6, Text8 (inputfields.h gives each
// its box and names): the one form in which the inputs travel.
struct TypedInputs {
    std::string k;                      // Text1, ratio of the specific heats
    std::string diameter;               // Text2, diameter of the hole, in
    std::string volume;                 // Text3, m3
    std::string pressure;               // Text4, kgf/cm2 g
    std::string molwt;                  // Text5, molecular weight
    std::string temperature;            // Text6, degC
    std::string elapsed;                // Text8, min
    std::string decimalSeparator = "."; // the user's regional one, for NUMVAL
};

// The conversions alone, without checks.
void convertInputs(CALCSTATE& s, const TypedInputs& in);

enum class Field;      // inputfields.h
struct CaseEvaluation; // evaluation.h

// READINPUTS without a window: converts the typed texts into s and checks them in screen
// order. Done, or refused with the warning of the first failing check, whose input is then
// put in *refused. When the checks pass and `evaluation` is given, it holds the evaluation the
// last check made of the case (with the elapsed time unless depress), for the caller to use
// instead of evaluating the case again.
Outcome checkInputs(CALCSTATE& s, const TypedInputs& typed, bool depress, Field* refused = nullptr,
                    CaseEvaluation* evaluation = nullptr);

} // namespace zephran
