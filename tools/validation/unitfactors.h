// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The closed form with exchangeable unit factors, from typed numbers: with the program's
// factors it gives the program's values (to rounding), with exact ones the physical values
// the same model gives. Outputs are in the user's units, formed as the program forms them.

#include "common.h"

namespace zephran::validation {

struct Factors {
    double ft3PerM3;
    double psfPerKgfcm2; // input: kgf/cm2 -> lbf/ft2
    double kgfcm2PerPsf; // output: lbf/ft2 -> kgf/cm2
    double atmKgfcm2;    // the atmosphere added to and taken from gauge pressures
    double degR0;        // degR at 0 degC
    double kgPerLb;
    double pi;
    double r;            // ft lbf / (lbmol degR)
    double gc;           // lb ft / (lbf s2)
    bool singleDiameter; // the hole diameter held in single precision
};

Factors programFactors(); // the program's own, from factors.h: 35.3147, 2048.16, 22/7, 492 ...
Factors exactFactors();

// The typed numbers of a case.
struct Typed {
    double k, diameterIn, volumeM3, gaugeKgfcm2, tempC, molwt;
};

Typed typedOf(const Case& c);

struct ModelOut {
    double wt0Kg;     // initial weight of gas, kg
    double rate0Kgs;  // initial leak rate, kg/s
    double tdepress;  // s
    double presShown; // pressure at t, kgf/cm2 g (as PRESKGF forms it)
    double tempShown; // temperature at t, degC (as TEMPDEGC forms it)
    double wtKg;      // weight left at t, kg
    double presPsf;   // pressure at t, lbf/ft2 abs
    double tempR;     // temperature at t, degR
};

// The closed form's values for the typed numbers at time t, s, with the unit factors f.
ModelOut closedForm(const Typed& in, const Factors& f, double t);

} // namespace zephran::validation
