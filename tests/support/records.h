// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Inputs and records for tests: the worked example as typed, and a record ready for a command.

#include "model/calcstate.h"
#include "model/inputs.h"

#include <string>

namespace zephran::test {

// The worked example as typed: k 1.4, hole 1 in, 10 m3, 10 kgf/cm2 g, molecular weight 28,
// 30 degC; the elapsed time and the pressure as given.
TypedInputs exampleInputs(std::string elapsedMinutes = "2", std::string pressure = "10");

// A fresh record whose inputs were accepted (INPUTOK set), as a command finds it after the
// checks passed.
CALCSTATE acceptedRecord();

// The record of the typed texts: convertInputs, then CALFUN.
CALCSTATE stateOf(const TypedInputs& in);

// The worked example's record after CALFUN.
inline CALCSTATE exampleState(const char* elapsedMinutes = "2", const char* pressure = "10") {
    return stateOf(exampleInputs(elapsedMinutes, pressure));
}

} // namespace zephran::test
