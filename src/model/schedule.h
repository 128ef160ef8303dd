// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calcstate.h"

#include <cstdint>
#include <functional>

namespace zephran {

// Time step in seconds for a time for complete depressurisation.
double STEPFOR(double tdepress);

// Number of times the walk visits: floor(tdepress / step) + 1, none when tdepress < 0.
std::int64_t stepCount(double tdepress);

// Walks t = 0, step, 2 step ... while t <= TDEPRESS: STATEAT(t), then action(t, step).
void WALKSTEPS(CALCSTATE& s, const std::function<void(double t, double step)>& action);

// Interval average leak rate in kg/s over the step ending now.
double STEPRATE(double wprev, double wt, double step);

} // namespace zephran
