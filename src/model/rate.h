// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/calcstate.h"
#include "model/factors.h"
#include "model/state.h"

namespace zephran {

// Instantaneous release rate, -dW/dt in lb/s, at t seconds after the start of the leak, from
// the same closed form as gasStateAt (CALFUN must have run). At t = 0 it is the peak rate.
//
// Along the isentropic path TEMP = TEMP0 (PRES/PRES0)^EXPT with EXPT = (k-1)/k, so the weight
//   W = PRES VOLUME MOLWT / (GASCONST TEMP) = WT0 (PRES/PRES0)^(1/k),
// and dW/dt = W / (k PRES) dPRES/dt. The release law PRES^EXPP = PRES0^EXPP + RELCOEF t,
// differentiated, gives EXPP PRES^(EXPP-1) dPRES/dt = RELCOEF. Together
//   -dW/dt = -W RELCOEF PRES^(-EXPP) / (k EXPP) = 2 RELCOEF W PRES^((k-1)/(2k)) / (k - 1),
// since -1/(k EXPP) = 2/(k-1). At t = 0 this is the textbook choked mass flow
//   DISCHARGECOEF HOLEAREA PRES0 sqrt(k MOLWT gc / (GASCONST TEMP0) (2/(k+1))^((k+1)/(k-1))).
double releaseRateAt(const CALCSTATE& s, double t);

// The same rate from the state at that time (gasStateAt's): the same bits.
double releaseRateFrom(const CALCSTATE& s, const GasState& st);

// Pressure (lbf/ft2 absolute) below which the flow through the hole is no longer choked,
// for the atmosphere the program counts gauge pressures from (ATMOSPHERE, 1 kgf/cm2 =
// 2048.16 lbf/ft2):
//   P* = ATMOSPHERE / (2/(k+1))^(k/(k-1)),
// evaluated as ATMOSPHERE ((k+1)/2) exp(log1p((k-1)/2) / (k-1)), which keeps its digits as
// k goes to 1 (where 2/(k+1) rounds to 1 and the quotient above to the atmosphere; the limit
// is ATMOSPHERE e^0.5) and for a large k alike.
double criticalPressure(const CALCSTATE& s);

// When the flow stops being choked. After it the program's law goes on as if the flow were
// still choked: an extrapolation.
struct ChokedFlowEnd {
    double time;        // s; 0 when the flow is not choked at the start
    double pressure;    // lbf/ft2 absolute, the critical pressure
    bool chokedAtStart; // false when PRES0 is already at or below the critical pressure
};
ChokedFlowEnd chokedFlowEnd(const CALCSTATE& s);

// The same from PRES0^EXPP computed once: the same bits.
ChokedFlowEnd chokedFlowEndFrom(const CALCSTATE& s, double pres0Power);

} // namespace zephran
