// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The reference cases from the literature: the textbook choked-flow equation, the choked
// discharge of a vessel in closed form (the free batch expansion of Bird, Stewart and
// Lightfoot, a published choked-tank example), the program's values for them, and the
// reference table that compares the two (tst_validation_literature, docs/validation.md).

#include "common.h"
#include "ode.h"

#include <string>
#include <vector>

namespace zephran::validation {

// The textbook choked mass flow of an ideal gas through a hole (e.g. Crowl and Louvar,
// Chemical Process Safety, flow of gases through holes), SI units, gc = 1:
//   Qm = Cd A P0 sqrt( k M / (R T0) (2/(k+1))^((k+1)/(k-1)) )     [kg/s]
double textbookChokedRate(double cd, double areaM2, double p0Pa, double k, double molwtKgPerMol,
                          double t0K);

// ---------------------------------------------------------------------------------------
// Choked discharge of an ideal gas from a rigid vessel, written from the physics in SI units
// with exact constants, for the reference cases from the literature.
//
// While the flow is choked the hole passes dm/dt = -Cd A rho c C*, with rho and c the density
// and the speed of sound of the gas in the vessel and C* = (2/(k+1))^((k+1)/(2(k-1))) (the
// throat's density and velocity at Mach 1 relative to the stagnation state), and m = rho V.
//  - Held at T0 (isothermal, or the linearised start), c = c0 and dm/dt = -m / tau: the
//    pressure falls as exp(-t / tau) with the time constant tau = V / (Cd A c0 C*),
//    c0 = sqrt(k R T0 / M).
//  - Isentropic (the program's model): rho ~ p^(1/k) and c ~ rho^((k-1)/2), so
//    d(rho/rho0)/dt = -(1/tau) (rho/rho0)^((k+1)/2), whose solution is
//      p / p0 = (1 + ((k-1)/2) t / tau)^(-2k/(k-1)),
//    and the pressure falls from p0 to p in
//      t(p) = (2 tau / (k-1)) ((p0 / p)^((k-1)/(2k)) - 1).
// Both start with the same mass flow, m0 / tau: the isentropic solution shares the time
// constant at t = 0. The choked flow ends where p = pamb ((k+1)/2)^(k/(k-1)).

// Critical pressure ratio p / pamb below which the flow through the hole is no longer choked.
double criticalRatio(double k);

inline constexpr double FT2_M2 = FT_M * FT_M;
inline constexpr double FT3_M3 = FT_M * FT_M * FT_M;
inline constexpr double IN_M = 0.0254;
inline constexpr double PSI_PA = LBF_N / (IN_M * IN_M); // 6894.757 Pa per lbf/in2
inline constexpr double MOLWT_AIR = 28.97;              // R of air 53.34 ft lbf/(lb degR)

struct Vessel {
    double k;
    double volumeM3;
    double areaM2; // hole
    double p0Pa;   // absolute
    double t0K;
    double molwt; // kg/kmol
    double cd;
    double ambientPa;
};

double chokeFactor(double k);
double soundSpeed0(const Vessel& v);                  // m/s
double timeConstant(const Vessel& v);                 // s
double initialMass(const Vessel& v);                  // kg
double isentropicTimeTo(const Vessel& v, double pPa); // s
double chokedLimitPa(const Vessel& v);

// Bird, Stewart and Lightfoot, Transport Phenomena, 2nd ed., section 15.5, free batch
// expansion of a compressible fluid: 10 ft3 of air (k 1.4) at 300 K and 100 atm through a
// throat of 0.1 ft2, discharge coefficient 1. The end of choked flow is taken against 1 atm.
Vessel bslVessel();

// The published choked-tank example: air (k 1.40) at 70 degF and 50 psia in 1.00 ft3 leaking
// through a valve-stem hole of 0.0938 in (printed; 3/32 in = 0.09375 in), discharge
// coefficient 1, ambient 14.7 psia. Printed: time constant 31.95 s, flow choked down to
// 27.8 psia.
inline constexpr double TANK_HOLE_PRINTED_IN = 0.0938;
inline constexpr double TANK_HOLE_IN = 3.0 / 32.0;
inline constexpr double TANK_TAU_PRINTED = 31.95;  // s
inline constexpr double TANK_CHOKE_PRINTED = 27.8; // psia
Vessel chokedTankVessel(double holeIn = TANK_HOLE_IN);

// The program's state for a vessel: its conditions converted exactly into the program's
// internal units (ft2, ft3, lbf/ft2 abs, degR), then CALFUN. The factors of the typed inputs
// (22/7, 35.3147, 2048.16, 492) are left out here; Section 4's table gives their effect.
CALCSTATE programStateOf(const Vessel& v);

// The mass balance of the integration for a vessel, with exact constants in place of the
// program's R and gc: what the closed forms of the literature cases solve.
Ode exactOdeOf(const Vessel& v);

// The program's time constant with the vessel's discharge coefficient: initial weight over the
// initial rate of STATEAT, s. By the closed form it is (k-1) PRES0^EXPP / (2 RELCOEF).
double programTimeConstant(const CALCSTATE& s, double cd);

// The time at which STATEAT, with discharge coefficient cd, gives the pressure p (lbf/ft2 abs,
// at most PRES0), s: bisection on STATEAT itself.
double programTimeTo(const CALCSTATE& s0, double p, double cd);

// What separates the program's constants from exact ones, as relative effects on results:
// its gc R = 49702.65 (lb ft2/(s2 lbmol degR)) is below the exact product, so its speed of
// sound is low and every time long; its R = 1545 is low, so its weights are high.
double gcrEffectOnTimes();
double rEffectOnWeights();
// On a mass flow, weight over time: sqrt(gc / R) of the program against the exact.
double constantsEffectOnRates();

// Half a unit of the last digit of a printed number, relative to it: how far the value behind
// it may lie.
double printedRounding(double printed, double lastDigit);

// ---------------------------------------------------------------------------------------
// The reference table from the literature.
//
// Each row compares a value of the program with a reference value in the same unit. Its
// deviation, program / reference - 1, is checked against `expected`, the deviation that the
// known differences alone give (the program's constants or unit factors, a rounded printed
// input), within `allowance`, what may lie behind the reference besides (the rounding of a
// printed result, or the difference quotients and double rounding, 1e-6). A fault in the
// release law (an exponent, a factor of k, the choke factor, the discharge coefficient)
// moves a result by far more than any allowance here.
struct LiteratureCheck {
    std::string key;  // how the document's values name the row ("bsl_tau")
    std::string name; // the test row
    std::string source;
    std::string quantity;
    std::string unit;
    std::string referenceIs; // "printed", or how it was computed
    int digits;              // significant digits shown
    double program;
    double reference;
    double expected;  // relative deviation the known differences give
    double allowance; // relative
    std::string expectedWhy;
    std::string allowanceWhy;
};

double deviation(const LiteratureCheck& c);

// Difference quotients of STATEAT, bisection and double rounding.
inline constexpr double NUMERIC_ALLOWANCE = 1e-6;

// The rows in the order the document shows them.
std::vector<LiteratureCheck> literatureChecks();

// The row with the given key; throws if there is none.
const LiteratureCheck& literatureCheck(const std::vector<LiteratureCheck>& rows,
                                       const std::string& key);

} // namespace zephran::validation
