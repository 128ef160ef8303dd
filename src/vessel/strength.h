// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The shell's strength at the temperature of a fire against the stress of its pressure:
// reduction factors of the strength against temperature, the ambient strengths of the grades,
// the membrane stresses of a thin cylinder, and the rupture test.

#include <string>
#include <string_view>

namespace zephran::vessel {

// The reduction factor of carbon steel's effective yield strength at t (K), k_y,theta =
// f_y,theta / f_y of EN 1993-1-2:2005 Table 3.1: 1 up to 400 degC, 0 at 1200 degC, linear
// between the tabulated temperatures (every 100 degC), 1 below 20 degC and 0 above 1200 degC.
// NaN for NaN.
double carbonSteelStrengthFactor(double t);

// A grade's strengths at room temperature, Pa.
struct SteelGrade {
    const char* name;
    double yieldStrength;   // the minimum upper yield strength R_eH (or proof strength R_p0.2)
    double tensileStrength; // the minimum tensile strength R_m
};
// The grade of this name; nullptr when there is none.
const SteelGrade* findSteelGrade(std::string_view name);
// The names, comma-separated.
std::string steelGradeNames();

// The membrane stresses of a thin cylinder (Pa) under the pressure difference p (Pa, inside
// less outside), with the mean diameter dm (m) and the wall thickness t (m): the hoop stress
// p dm / (2 t) and the axial stress of the closed ends p dm / (4 t).
double hoopStress(double p, double dm, double t);
double axialStress(double p, double dm, double t);
// The von Mises equivalent of the principal stresses s1 and s2 in the plane (the radial stress
// of a thin shell neglected): sqrt(s1^2 - s1 s2 + s2^2).
double vonMisesStress(double s1, double s2);
// The von Mises equivalent of the thin cylinder's hoop and axial stresses, sqrt(3) p dm / (4 t).
double shellEquivalentStress(double p, double dm, double t);

// Why the shell is not one (dm or t not positive and finite, t not below dm / 2, p not finite);
// "" when it is.
std::string shellError(double p, double dm, double t);
// Why the utilisation is refused (it must be greater than 0 and at most 1); "" when it is not.
std::string utilisationError(double utilisation);

// The rupture test: the shell ruptures when its stress reaches the utilised strength,
// stress >= utilisation * strength.
bool ruptures(double stress, double strength, double utilisation);

} // namespace zephran::vessel
