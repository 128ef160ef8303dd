// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/forms/axisscale.h"

#include "output/forms/significant.h"

#include <algorithm>
#include <cmath>

namespace zephran {

namespace {

// x times 10^n, in steps that stay inside the number range for any n of a double's exponent.
double timesPowerOfTen(double x, int n) {
    if (n == 0)
        return x; // x times 1, exactly, without the power worked out for each point
    while (n > 300) {
        x *= 1e300;
        n -= 300;
    }
    while (n < -300) {
        x *= 1e-300;
        n += 300;
    }
    return x * std::pow(10.0, n);
}

int decade(double x) { return static_cast<int>(std::floor(std::log10(x))); }

} // namespace

double AxisScale::plotted(double v) const { return timesPowerOfTen(v - offset, -exponent); }

double AxisScale::value(double p) const { return timesPowerOfTen(p, exponent) + offset; }

AxisScale axisScaleFor(double lo, double hi) {
    AxisScale s;
    const double span = hi - lo;
    const double magnitude = std::max(std::abs(lo), std::abs(hi));
    if (span < magnitude * 1e-3) {
        // The middle of the range rounded to a tenth of the range's decade above it: a round
        // number that leaves the range's own digits.
        const int place = decade(span) + 1;
        const double middle = lo + span / 2;
        s.offset = timesPowerOfTen(std::round(timesPowerOfTen(middle, -place)), place);
    }
    const double left = std::max(std::abs(lo - s.offset), std::abs(hi - s.offset));
    if (left > 0)
        s.exponent = decade(left);
    return s;
}

std::string scaledName(std::string_view name, const AxisScale& s,
                       std::string_view decimalSeparator) {
    std::string out(name);
    if (s.offset != 0) {
        const bool below = s.offset < 0;
        out += below ? " + " : " - ";
        out += significantDigitsTrimmed(below ? -s.offset : s.offset, 15, decimalSeparator);
    }
    return out;
}

std::string scaledUnit(std::string_view unit, const AxisScale& s) {
    if (s.exponent == 0)
        return std::string(unit);
    return "1E" + std::to_string(s.exponent) + " " + std::string(unit);
}

double tickStep(double span) {
    if (!(span > 0) || !std::isfinite(span))
        return 1;
    const double quarter = span / 4;
    const int place = decade(quarter);
    const double q = timesPowerOfTen(quarter, -place);
    const double round = q < 1.5 ? 1 : q < 3 ? 2 : q < 7 ? 5 : 10;
    return timesPowerOfTen(round, place);
}

} // namespace zephran
