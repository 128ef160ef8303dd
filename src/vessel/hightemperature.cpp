// SPDX-License-Identifier: GPL-3.0-or-later
#include "vessel/hightemperature.h"

#include <algorithm>
#include <cmath>

namespace zephran::vessel {

namespace {

constexpr double KELVIN = 273.15;
constexpr double MIN_C = 20, MAX_C = 1200;

// The formulas take the temperature theta in degC.
//
// Carbon steel, EN 1993-1-2:2005 3.4.1.2 (specific heat c_a):
//   20 <= theta < 600:   425 + 7.73e-1 theta - 1.69e-3 theta^2 + 2.22e-6 theta^3
//   600 <= theta < 735:  666 + 13002 / (738 - theta)
//   735 <= theta < 900:  545 + 17820 / (theta - 731)
//   900 <= theta <= 1200: 650
// and 3.4.1.3 (conductivity lambda_a): 54 - 3.33e-2 theta below 800 degC, 27.3 from 800 degC.
double carbonC(double th) {
    if (th < 600)
        return 425 + 7.73e-1 * th - 1.69e-3 * th * th + 2.22e-6 * th * th * th;
    if (th < 735)
        return 666 + 13002 / (738 - th);
    if (th < 900)
        return 545 + 17820 / (th - 731);
    return 650;
}

double carbonK(double th) { return th < 800 ? 54 - 3.33e-2 * th : 27.3; }

// Stainless steel, EN 1993-1-2:2005 Annex C: c = 450 + 0.280 theta - 2.91e-4 theta^2 +
// 1.34e-7 theta^3 (C.3.2), lambda = 14.6 + 1.27e-2 theta (C.3.3).
double stainlessC(double th) {
    return 450 + 0.280 * th - 2.91e-4 * th * th + 1.34e-7 * th * th * th;
}

double stainlessK(double th) { return 14.6 + 1.27e-2 * th; }

// The antiderivatives of the specific heats, piece by piece, in theta (J/kg).
double carbonCIntegral(double a, double b) {
    // a <= b, both within one piece.
    if (b <= 600) {
        const auto f = [](double x) {
            return 425 * x + 7.73e-1 / 2 * x * x - 1.69e-3 / 3 * x * x * x +
                   2.22e-6 / 4 * x * x * x * x;
        };
        return f(b) - f(a);
    }
    if (b <= 735)
        return 666 * (b - a) + 13002 * std::log((738 - a) / (738 - b));
    if (b <= 900)
        return 545 * (b - a) + 17820 * std::log((b - 731) / (a - 731));
    return 650 * (b - a);
}

double stainlessCIntegral(double a, double b) {
    const auto f = [](double x) {
        return 450 * x + 0.280 / 2 * x * x - 2.91e-4 / 3 * x * x * x + 1.34e-7 / 4 * x * x * x * x;
    };
    return f(b) - f(a);
}

double clampC(double t) { return std::clamp(t - KELVIN, MIN_C, MAX_C); }

} // namespace

double hotHeatCapacity(HotMetal m, double t) {
    if (std::isnan(t))
        return t;
    const double th = clampC(t);
    return m == HotMetal::CarbonSteel ? carbonC(th) : stainlessC(th);
}

double hotConductivity(HotMetal m, double t) {
    if (std::isnan(t))
        return t;
    const double th = clampC(t);
    return m == HotMetal::CarbonSteel ? carbonK(th) : stainlessK(th);
}

double hotHeatBetween(HotMetal m, double ta, double tb) {
    if (std::isnan(ta) || std::isnan(tb))
        return std::nan("");
    if (tb < ta)
        return -hotHeatBetween(m, tb, ta);
    // Beyond the range the specific heat is held at its end values.
    double sum = 0;
    const double lo = ta - KELVIN, hi = tb - KELVIN;
    if (lo < MIN_C)
        sum += (std::min(hi, MIN_C) - lo) * hotHeatCapacity(m, HOT_METAL_MIN_T);
    if (hi > MAX_C)
        sum += (hi - std::max(lo, MAX_C)) * hotHeatCapacity(m, HOT_METAL_MAX_T);
    const double a = std::clamp(lo, MIN_C, MAX_C), b = std::clamp(hi, MIN_C, MAX_C);
    if (m == HotMetal::StainlessSteel)
        return sum + stainlessCIntegral(a, b);
    constexpr double BREAKS[] = {MIN_C, 600, 735, 900, MAX_C};
    for (int i = 0; i + 1 < 5; ++i) {
        const double pa = std::max(a, BREAKS[i]), pb = std::min(b, BREAKS[i + 1]);
        if (pb > pa)
            sum += carbonCIntegral(pa, pb);
    }
    return sum;
}

} // namespace zephran::vessel
