// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/schedule.h"

#include "model/factors.h"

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

namespace {

// The largest n with n x step <= tdepress, -1 when there is none. The rounded quotient is
// that n wherever the times are exact doubles; beyond, n is moved to the nearest whole number
// that satisfies the bound in doubles.
double lastRowOf(double tdepress, double step) {
    if (!(tdepress >= 0))
        return -1;
    constexpr double EXACT = 9007199254740992.0; // 2^53: whole numbers above are far apart
    double n = std::floor(tdepress / step);
    while (n > 0 && n * step > tdepress)
        n = n < EXACT ? n - 1 : std::nextafter(n, 0.0);
    while (n < EXACT && (n + 1) * step <= tdepress)
        n = n + 1;
    return n;
}

} // namespace

Schedule::Schedule(double tdepress) : Schedule(tdepress, STEPFOR(tdepress)) {}

Schedule::Schedule(double tdepress, double step) : step_(step), last_(lastRowOf(tdepress, step)) {}

std::int64_t Schedule::rows() const {
    if (last_ < 0)
        return 0;
    if (last_ >= 9.0e18) // beyond any walk that could ever finish
        return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(last_) + 1;
}

bool Schedule::timesDistinct() const {
    if (rows() == std::numeric_limits<std::int64_t>::max())
        return false;
    const double last = timeOf(rows() - 1);
    return (last + step_) - last == step_;
}

double STEPRATE(double wprev, double wt, double step) { return ((wprev - wt) / step) * KGPERLB; }

} // namespace zephran
