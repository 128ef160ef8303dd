// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Numerical integration of the mass balance, written from the physics alone:
//   dm/dt = -Cd A P sqrt(k gc M / (R T)) (2/(k+1))^((k+1)/(2(k-1)))
// with P V M = m R T (ideal gas) and T = T0 (P/P0)^((k-1)/k) (isentropic). Eliminating P
// between the two gives T = T0 (m/m0)^(k-1); P then follows from the gas law.
// And the cases of the integration table, compared with the program's closed form.

#include "common.h"

#include <vector>

namespace zephran::validation {

struct Ode {
    double k, area, volume, p0, molwt, t0; // program's internal units (ft2, ft3, lbf/ft2, degR)
    double cd = DISCHARGECOEF;
    double r = GASCONST;
    double gc = GCR / GASCONST; // 32.17, as the program's 49702.65 implies
    double m0 = 0;              // lb, from the gas law
    double choke = 0;           // (2/(k+1))^((k+1)/(2(k-1)))
};

Ode odeOf(const CALCSTATE& s, double cd = DISCHARGECOEF);

struct OdeState {
    double pres; // lbf/ft2 abs
    double temp; // degR
    double wt;   // lb
};

OdeState gasOf(const Ode& o, double m);
double dmdt(const Ode& o, double m);

// One classical fourth-order Runge-Kutta step of size h from weight m.
double rk4Step(const Ode& o, double m, double h);

// The state at time t after `steps` equal RK4 steps from the initial state.
OdeState odeAt(const Ode& o, double t, int steps);

// Initial time constant m0 / |dm/dt(0)|, s: the scale of the step.
double odeTau(const Ode& o);

struct OdeEnd {
    double time; // s at which the pressure reaches pend
    long steps;  // RK4 steps taken, the last one shortened
};

// Time for the integrated pressure to fall to pend: steps of tau / stepsPerTau until the
// next step would pass pend, then the last step's length found by bisection so that the
// RK4 step ends on pend. For p0 <= pend the answer is 0 (the integration only goes forward).
OdeEnd odeTimeTo(const Ode& o, double pend, int stepsPerTau);

// The cases of the integration table: k 1.05 to 1.67, holes of 0.1 to 12 in, vessels of
// 0.01 to 1000 m3, gauge pressures from just above the end pressure to 200 kgf/cm2 g.
const std::vector<Case>& odeCases();
// Three of them that the document and the tests take up by name.
const Case& workedExampleCase(); // k 1.4, the worked example
const Case& nitrogenRunCase();   // k 1.4, the nitrogen blowdown run as typed
const Case& nearEndCase();       // k 1.05, just above the end pressure

// Fractions of TDEPRESS at which the states are compared.
const std::vector<double>& odeFractions();

inline constexpr int ODE_STEPS = 20000;        // RK4 steps to each comparison time
inline constexpr int ODE_STEPS_PER_TAU = 4000; // for the time to the end pressure

struct OdeComparison {
    CALCSTATE s;         // the program's state after CALFUN
    double tdepress = 0; // the program's TDEPRESS, s
    double odeEnd = 0;   // integrated time to ENDPRES, s
    long odeEndSteps = 0;
    double devEnd = 0;  // relative deviation of TDEPRESS from the integration
    double devPres = 0; // largest |relative deviation| of STATEAT from the integration
    double devTemp = 0;
    double devWt = 0;
    double presDrop = 0; // PRES0 / ENDPRES
};

OdeComparison compareWithOde(const Case& c, int steps = ODE_STEPS,
                             int stepsPerTau = ODE_STEPS_PER_TAU);

// Deviation of the RK4 weight from STATEAT's at TDEPRESS with a given number of steps: shows
// the fourth-order convergence of the integration towards the closed form.
double weightDevWithSteps(const Case& c, int steps);

} // namespace zephran::validation
