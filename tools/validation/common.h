// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What every reference of the validation shares: exact conversion factors, the six texts a
// user types and the program's own state for them, and the program's state and initial rate
// with another discharge coefficient. The program's own factors (DISCHARGECOEF, GCR, GC,
// GASCONST, ENDPRES ...) come from src/model/factors.h.

#include "model/calcstate.h"
#include "model/factors.h"
#include "model/inputs.h"
#include "model/release.h"
#include "model/state.h" // STATEAT and the display conversions, for every user of the references

namespace zephran::validation {

inline constexpr double ODE_TOLERANCE = 1e-6; // relative agreement asked of the closed form

// Exact conversion factors (definitions of the international foot, pound, kilogram-force).
inline constexpr double FT_M = 0.3048;
inline constexpr double LB_KG = 0.45359237;
inline constexpr double LBF_N = 4.4482216152605;
inline constexpr double G_N = 9.80665;       // m/s2, standard gravity
inline constexpr double KGFCM2_PA = 98066.5; // 1 kgf/cm2 in Pa
inline constexpr double ATM_PA = 101325.0;   // standard atmosphere
inline constexpr double BAR_PA = 1e5;
inline constexpr double R_SI = 8.314462618; // J/(mol K), CODATA 2018 (exact)
inline constexpr double KELVIN0 = 273.15;
inline constexpr double PI = 3.14159265358979323846;

double psfPa();             // 1 lbf/ft2 in Pa
double exactPsfPerKgfcm2(); // lbf/ft2 per kgf/cm2, 2048.16...
double exactFt3PerM3();
double exactGasConstFps(); // R in ft lbf / (lbmol degR)
double exactGc();          // gc in lb ft / (lbf s2), 32.174...
double endPresBar();       // ENDPRES of the program in bar absolute (exact conversion)

// A named case: the texts a user types, in in, m3, kgf/cm2 g and degC (the elapsed time is
// given separately).
struct Case {
    const char* name;
    TypedInputs typed;
};

// The program's state for the typed texts: convertInputs, then CALFUN.
CALCSTATE programState(const Case& c, const char* elapsedMinutes = "0");

// Relative deviation of a from ref.
double relDev(double a, double ref);

// The program's state at time t with a discharge coefficient cd in place of 0.72: RELCOEF is
// proportional to the coefficient and enters STATEAT only as RELCOEF x t, so the state at t
// with cd is the program's state at t x cd / 0.72.
void stateWithCd(CALCSTATE& s, double t, double cd);

// The initial rate of loss of weight of the program, lb/s, with a discharge coefficient cd:
// -dWT/dt at t = 0 from STATEAT itself, by a one-sided difference quotient extrapolated
// (Richardson) over h, h/2, h/4.
double programInitialWeightRate(const CALCSTATE& s0, double cd = DISCHARGECOEF);

// The initial leak rate of the program, kg/s, as it shows weights (0.454 kg/lb).
double programInitialRate(const CALCSTATE& s0);

} // namespace zephran::validation
