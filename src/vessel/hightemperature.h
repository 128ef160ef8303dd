// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The thermal properties of the wall's metals up to the temperatures of a fire, from the
// formulas of the structural fire design codes: conductivity and specific heat against
// temperature, from 20 degC to 1200 degC (held at the end values beyond).

namespace zephran::vessel {

enum class HotMetal {
    CarbonSteel,    // EN 1993-1-2:2005, 3.4.1.2 and 3.4.1.3
    StainlessSteel, // EN 1993-1-2:2005, Annex C (C.3.2 and C.3.3)
};

// The range of the formulas, K (20 degC to 1200 degC).
inline constexpr double HOT_METAL_MIN_T = 293.15;
inline constexpr double HOT_METAL_MAX_T = 1473.15;

// The specific heat at t (K), J/(kg K).
double hotHeatCapacity(HotMetal m, double t);
// The thermal conductivity at t (K), W/(m K).
double hotConductivity(HotMetal m, double t);
// The integral of the specific heat from ta to tb (K), J/kg: the heat to warm 1 kg across a
// fire's range, the latent-like peak of carbon steel near 735 degC included.
double hotHeatBetween(HotMetal m, double ta, double tb);

} // namespace zephran::vessel
