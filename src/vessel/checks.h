// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The checks of a case before it runs, each refusal naming the input, its allowed range and
// the value given. The ranges are those of vessel/inputlimits.h, which the text layer and the
// option table use too.

#include "model/inputs.h"
#include "vessel/case.h"
#include "vessel/fielderror.h"
#include "vessel/geometry.h"
#include "vessel/result.h"

#include <optional>
#include <vector>

namespace zephran::vessel {

// Every input of the case against its range, in a fixed order (the gas, the vessel and its
// wall, the heat, the pressures and the temperature, the hole, the end of the run, the
// integration); the first refusal.
std::optional<FieldError> checkCase(const VesselCase& c);

// The components of a Peng-Robinson gas: names of the table, fractions greater than 0 and at
// most 1 adding up to 1 within limits::FRACTION_SUM.
std::optional<FieldError> checkComponents(const std::vector<Component>& components);

// The hole against the vessel's inside diameter (the fixed model's law takes any hole).
std::optional<FieldError> checkHole(const VesselCase& c, const Geometry& g);

// The initial pressure against the end pressure of the run, Pa abs.
std::optional<FieldError> checkEndPressure(const VesselCase& c, double endPressure);

// The typed texts of the fixed model's inputs as the vessel model takes them, after the fixed
// model's own checks (READINPUTS) have passed them: a text with no digit at all ("nan",
// "inf"), which the fixed model's reader takes as 0, and a negative hole, which it takes by
// its size, are refused, the input named. An empty text is an empty box, left to those checks.
std::optional<FieldError> checkTyped(const TypedInputs& typed);

// Whether every figure of a result is a finite number: the series, the events, the energy
// account and the geometry.
bool allFinite(const VesselResult& r);

// A run whose figures are not all finite ends failed, with no figures: the message says so.
// Other results are left as they are.
void failIfNotFinite(VesselResult& r);

} // namespace zephran::vessel
