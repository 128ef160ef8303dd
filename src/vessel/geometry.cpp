// SPDX-License-Identifier: GPL-3.0-or-later
#include "vessel/geometry.h"
#include "vessel/fielderror.h"
#include "vessel/wall.h"

#include <cmath>

namespace zephran::vessel {

namespace {

constexpr double PI = 3.14159265358979323846;

// Half the surface of an oblate spheroid of semi-axes a (equator) > c (pole).
double halfSpheroidArea(double a, double c) {
    const double e = std::sqrt(1 - (c * c) / (a * a));
    return PI * a * a + PI * c * c / (2 * e) * std::log((1 + e) / (1 - e));
}

} // namespace

std::optional<FieldError> vesselGeometry(const VesselCase& c, Geometry& g) {
    const bool ell = c.heads == Heads::Elliptical;
    const double v = c.volume;
    // A 2:1 semi-ellipsoidal head holds pi D^3 / 24.
    if (c.insideDiameter > 0) {
        g.diameter = c.insideDiameter;
        const double heads = ell ? PI * std::pow(g.diameter, 3) / 12 : 0;
        g.length = (v - heads) / (PI / 4 * g.diameter * g.diameter);
        if (!(g.length >= 0)) {
            const double dMax = ell ? std::cbrt(12 * v / PI) : INFINITY;
            FieldError e{"inside-diameter", {}, "at most " + fourDigits(dMax) + " m"};
            e.message = "inside diameter (inside-diameter) must be " + e.range +
                        " for a volume of " + numberText(v) + " m3 with elliptical heads; it is " +
                        numberText(g.diameter) + " m";
            return e;
        }
    } else {
        const double r = c.lengthToDiameter;
        g.diameter = std::cbrt(v / (PI * r / 4 + (ell ? PI / 12 : 0)));
        g.length = r * g.diameter;
    }
    g.headsVolume = ell ? PI * std::pow(g.diameter, 3) / 12 : 0;
    const double d = g.diameter, l = g.length, t = wallThicknessOf(c);
    const double dOut = d + 2 * t;
    const double headDepth = ell ? d / 4 : 0;
    g.height = c.orientation == Orientation::Vertical ? l + 2 * headDepth : d;
    if (ell) {
        const double a = d / 2, cc = d / 4, ao = a + t, co = cc + t;
        g.insideArea = PI * d * l + 2 * halfSpheroidArea(a, cc);
        g.outsideArea = PI * dOut * l + 2 * halfSpheroidArea(ao, co);
        const double headMetal = 2.0 / 3 * PI * (ao * ao * co - a * a * cc);
        g.wallVolume = PI / 4 * (dOut * dOut - d * d) * l + 2 * headMetal;
    } else {
        g.insideArea = PI * d * l + 2 * (PI / 4 * d * d);
        g.outsideArea = PI * dOut * (l + 2 * t) + 2 * (PI / 4 * dOut * dOut);
        g.wallVolume = PI / 4 * (dOut * dOut - d * d) * l + 2 * (PI / 4 * dOut * dOut) * t;
    }
    return std::nullopt;
}

// Wall materials at 300 K: Incropera, DeWitt, Bergman and Lavine, Fundamentals of Heat and
// Mass Transfer, 6th ed., Table A.1 (plain carbon steel, AISI 304, pure aluminium).
WallProperties wallProperties(const VesselCase& c) {
    switch (c.wallMaterial) {
    case WallMaterial::CarbonSteel: return {7854, 434};
    case WallMaterial::StainlessSteel: return {7900, 477};
    case WallMaterial::Aluminium: return {2702, 903};
    case WallMaterial::Typed: break;
    }
    return {c.wallDensity, c.wallHeatCapacity};
}

} // namespace zephran::vessel
