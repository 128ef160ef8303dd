// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A vessel case from the fixed model's inputs, and the exact conversions of its units.

#include "model/calcstate.h"
#include "model/inputs.h"
#include "model/siunits.h"
#include "vessel/case.h"

namespace zephran::vessel {

// A case that starts from the fixed model's record after convertInputs (or READINPUTS):
// PRES0 (lbf/ft2 abs) and TEMP0 (degR) converted exactly to Pa and K, k, molecular weight,
// the hole of area HOLEAREA (ft2, converted exactly; the diameter of the circle of that
// area) and VOLUME (ft3, exactly). Everything else keeps its default.
VesselCase caseFromRecord(const CALCSTATE& s);
// The same from the typed texts, through convertInputs: the fixed model's own start.
VesselCase caseFromTyped(const TypedInputs& in);
// The vessel model's own start from the typed texts, each converted exactly: the temperature
// degC + 273.15, the hole's diameter in inches times 0.0254 in double precision (its area
// pi d^2/4 taken by the balances), the volume as typed in m3, the gauge pressure plus the
// fixed model's atmosphere of 1 kgf/cm2 (ATMOSPHEREKGF, a technical atmosphere of 98066.5 Pa,
// not the 101325 Pa of the standard one) at 98066.5 Pa per kgf/cm2. The fixed model's start
// differs by its 492 degR at 0 degC (+0.183 K), its 22/7 and single-precision diameter in
// HOLEAREA, its 35.3147 ft3 per m3 and its 2048.16 lbf/ft2 per kgf/cm2.
VesselCase caseFromTypedExactly(const TypedInputs& in);

// The unit the back, end and target pressures are typed in (the option pressure-unit): bar
// absolute, or bar gauge above the standard atmosphere of 1.01325 bar (101325 Pa exactly, the
// vessel model's own atmosphere; the fixed model counts its gauge pressures from 1 kgf/cm2).
enum class PressureUnit { BarAbs, BarGauge };
inline constexpr double STANDARD_ATMOSPHERE_PA = 101325;
// A typed pressure of that unit in Pa absolute: bar x 1e5, plus 101325 Pa for bar g.
constexpr double paFromTypedPressure(double bar, PressureUnit unit) {
    return unit == PressureUnit::BarGauge ? units::paFromBar(bar) + STANDARD_ATMOSPHERE_PA
                                          : units::paFromBar(bar);
}

// Exact conversions of the fixed model's internal units.
inline constexpr double PA_PER_PSF = 4.4482216152605 / (0.3048 * 0.3048); // lbf/ft2 -> Pa
inline constexpr double M3_PER_FT3 = 0.3048 * 0.3048 * 0.3048;
inline constexpr double M2_PER_FT2 = 0.3048 * 0.3048;
inline constexpr double KG_PER_LB = 0.45359237;
inline constexpr double K_PER_DEGR = 1 / 1.8;

} // namespace zephran::vessel
