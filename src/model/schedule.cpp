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

std::int64_t STEPCOUNT(double tdepress) {
    if (!(tdepress >= 0))
        return 0;
    const double step = STEPFOR(tdepress);
    // The quotient is rounded: settle on the largest n with n x step <= tdepress (exact products).
    const double q = std::floor(tdepress / step);
    if (q >= 9.0e18) // beyond any walk that could ever finish
        return std::numeric_limits<std::int64_t>::max();
    auto n = static_cast<std::int64_t>(q);
    while (n > 0 && static_cast<double>(n) * step > tdepress)
        --n;
    while (static_cast<double>(n + 1) * step <= tdepress)
        ++n;
    return n + 1;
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
