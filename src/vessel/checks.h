// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The checks of a case before it runs, each refusal naming the input, its allowed range and
// the value given. The ranges are those of vessel/inputlimits.h, which the text layer and the
// option table use too.

#include "vessel/case.h"
#include "vessel/fielderror.h"
#include "vessel/geometry.h"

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

} // namespace zephran::vessel
