// SPDX-License-Identifier: GPL-3.0-or-later
#include "schedule.h"

#include "state.h"

#include <cmath>
#include <limits>

namespace zephran {

double STEPFOR(double tdepress) {
    if (tdepress >= 15 && tdepress <= 1000)
        return 25;
    if (tdepress > 1000 && tdepress <= 2000)
        return 100;
    if (tdepress > 2000)
        return 250;
    return 0.25;
}

std::int64_t stepCount(double tdepress) {
    if (!(tdepress >= 0))
        return 0;
    const double step = STEPFOR(tdepress);
    // Below 2^54 s every n x step is an exact double and the rounded quotient cannot cross a
    // whole number, so its floor is the largest n with n x step <= tdepress. Beyond, the times
    // themselves are rounded and the report refuses such a schedule.
    const double q = std::floor(tdepress / step);
    if (q >= 9.0e18) // beyond any walk that could ever finish
        return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(q) + 1;
}

void WALKSTEPS(CALCSTATE& s, const std::function<void(double, double)>& action) {
    const double step = STEPFOR(s.TDEPRESS);
    const double end = s.TDEPRESS;
    // Every step is a power-of-two fraction or a small integer, so the additions are exact.
    for (double t = 0; t <= end; t = t + step) {
        STATEAT(s, t);
        action(t, step);
    }
}

double STEPRATE(double wprev, double wt, double step) { return ((wprev - wt) / step) * KGPERLB; }

} // namespace zephran
