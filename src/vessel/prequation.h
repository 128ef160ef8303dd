// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Peng-Robinson equation's own pieces, shared by the single-phase gas and the phase
// equilibrium: its constants, its kappa, the acentric factor it takes for a component, and the
// roots of its cubic in the compressibility factor.
//
// Peng and Robinson, "A new two-constant equation of state", Ind. Eng. Chem. Fundam. 15
// (1976) 59-64: a_c = 0.45724 R^2 Tc^2 / Pc, b = 0.07780 R Tc / Pc,
// alpha = (1 + kappa (1 - sqrt(T/Tc)))^2, kappa = 0.37464 + 1.54226 w - 0.26992 w^2.

#include "vessel/gas.h"

#include <vector>

namespace zephran::vessel {

inline constexpr double PR_OMEGA_A = 0.45724;
inline constexpr double PR_OMEGA_B = 0.07780;
inline constexpr double PR_ZC = 0.3074; // the equation's critical compressibility

inline double prKappa(double w) { return 0.37464 + 1.54226 * w - 0.26992 * w * w; }

// The acentric factor the equation takes for a component. The quantum gases hydrogen and
// helium enter with 0, not their tabulated negative ones, as Gunn, Chueh and Prausnitz
// recommend for them ("Prediction of thermodynamic properties of dense gas mixtures
// containing one or more of the quantum gases", AIChE J. 12 (1966) 937-941). With the
// tabulated -0.216 the equation's hydrogen is 2.5 % too compressible at 300 K and 100 bar;
// with 0 its second virial coefficient follows the measured one from 100 to 300 K.
double eosOmega(const ComponentData& d);

// The real roots of z^3 + c2 z^2 + c1 z + c0 = 0, ascending (trigonometric or Cardano form),
// each polished by `newtonSteps` steps of Newton's method.
std::vector<double> cubicRoots(double c2, double c1, double c0, int newtonSteps);

} // namespace zephran::vessel
