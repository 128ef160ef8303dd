// SPDX-License-Identifier: GPL-3.0-or-later
#include "vessel/prequation.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace zephran::vessel {

double eosOmega(const ComponentData& d) {
    const std::string_view n = d.name;
    return n == "hydrogen" || n == "helium" ? 0.0 : d.omega;
}

std::vector<double> cubicRoots(double c2, double c1, double c0, int newtonSteps) {
    const double q = (3 * c1 - c2 * c2) / 9;
    const double r = (9 * c2 * c1 - 27 * c0 - 2 * c2 * c2 * c2) / 54;
    const double disc = q * q * q + r * r;
    std::vector<double> z;
    if (disc > 0) {
        const double sd = std::sqrt(disc);
        z.push_back(std::cbrt(r + sd) + std::cbrt(r - sd) - c2 / 3);
    } else if (q == 0) {
        z.push_back(-c2 / 3);
    } else {
        const double th = std::acos(std::clamp(r / std::sqrt(-q * q * q), -1.0, 1.0));
        const double m = 2 * std::sqrt(-q);
        for (int i = 0; i < 3; ++i)
            z.push_back(m * std::cos((th + 2 * M_PI * i) / 3) - c2 / 3);
    }
    for (double& x : z)
        for (int i = 0; i < newtonSteps; ++i) {
            const double f = ((x + c2) * x + c1) * x + c0;
            const double d = (3 * x + 2 * c2) * x + c1;
            if (d == 0)
                break;
            x -= f / d;
        }
    std::sort(z.begin(), z.end());
    return z;
}

} // namespace zephran::vessel
