// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calcstate.h"

namespace zephran {

// Pressure, temperature and weight of gas left at t seconds after the start of the leak.
void STATEAT(CALCSTATE& s, double t);

// The state at ELAPSED and the average leak rate AVGRATE (kg/s) from time 0 to then.
void ELAPSEDTIMECAL(CALCSTATE& s);

// Display conversions, applied just before a value becomes text.
double PRESKGF(double p);  // lbf/ft2 absolute -> kgf/cm2 gauge
double TEMPDEGC(double t); // degR -> degC
double WTKG(double w);     // lb -> kg

// The program's factors (not the exact physical ones).
inline constexpr double KGPERLB = 0.454;

// x rounded to 15 significant digits and then to single precision: the value of its
// 15-digit text read back as a single.
float singleOf15Digits(double x);

} // namespace zephran
