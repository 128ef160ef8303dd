// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A vessel case from the fixed model's inputs, and the exact conversions of its units.

#include "model/calcstate.h"
#include "model/inputs.h"
#include "vessel/case.h"

namespace zephran::vessel {

// A case that starts from the fixed model's record after convertInputs (or READINPUTS):
// PRES0 (lbf/ft2 abs) and TEMP0 (degR) converted exactly to Pa and K, k, molecular weight,
// the hole of area HOLEAREA (ft2, converted exactly; the diameter of the circle of that
// area) and VOLUME (ft3, exactly). Everything else keeps its default.
VesselCase caseFromRecord(const CALCSTATE& s);
// The same from the typed texts, through convertInputs.
VesselCase caseFromTyped(const TypedInputs& in);

// Exact conversions of the fixed model's internal units.
inline constexpr double PA_PER_PSF = 4.4482216152605 / (0.3048 * 0.3048); // lbf/ft2 -> Pa
inline constexpr double M3_PER_FT3 = 0.3048 * 0.3048 * 0.3048;
inline constexpr double M2_PER_FT2 = 0.3048 * 0.3048;
inline constexpr double KG_PER_LB = 0.45359237;
inline constexpr double K_PER_DEGR = 1 / 1.8;

} // namespace zephran::vessel
