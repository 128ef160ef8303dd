// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/calcstate.h"
#include "model/factors.h"

namespace zephran {

// The state of the release at t seconds after the start of the leak: the one state formula
// every output uses (CALFUN must have run). The pressure from the release law
// PRES^EXPP = PRES0^EXPP + RELCOEF t, then the temperature of the isentropic expansion and
// the weight of gas left by the ideal-gas law.
struct GasState {
    double pressure;    // lbf/ft2 absolute
    double temperature; // degR
    double weight;      // lb
};
GasState gasStateAt(const CALCSTATE& s, double t);

// The same from PRES0^EXPP computed once (pres0Power), for a caller that needs the state at
// several times: the same bits as gasStateAt.
GasState gasStateFrom(const CALCSTATE& s, double pres0Power, double t);

// gasStateAt with all that does not change with t worked out once, for a walk over many
// times: the same values to the last bit.
class StateFormula {
public:
    explicit StateFormula(const CALCSTATE& s);
    StateFormula(const CALCSTATE& s, double pres0Power); // PRES0^EXPP given
    GasState at(double t) const;

private:
    double startTerm_, relcoef_, inverseExpp_; // PRES0^EXPP, RELCOEF, 1 / EXPP
    double pres0_, temp0_, expt_, volume_, molwt_;
};

// The same state stored in the record: PRES, TEMP and WT.
void STATEAT(CALCSTATE& s, double t);

// The state at ELAPSED and the average leak rate AVGRATE (kg/s) from time 0 to then.
void ELAPSEDTIMECAL(CALCSTATE& s);

// Display conversions, applied just before a value becomes text.
double PRESKGF(double p);  // lbf/ft2 absolute -> kgf/cm2 gauge
double TEMPDEGC(double t); // degR -> degC
double WTKG(double w);     // lb -> kg

// x rounded to 15 significant digits and then to single precision: the value of its
// 15-digit text read back as a single.
float singleOf15Digits(double x);

} // namespace zephran
