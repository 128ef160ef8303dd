// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/calcstate.h"

#include <vector>

namespace zephran {

// One point of the release curves, in the units the program shows (CALFUN must have run).
struct CurvePoint {
    double seconds;     // s after the start of the leak
    double minutes;     // the same time in min
    double pressure;    // kgf/cm2 g, as PRESKGF forms it
    double temperature; // degC, as TEMPDEGC forms it
    double gasLeft;     // kg, as WTKG forms it
    double rate;        // kg/s, the instantaneous release rate (0.454 kg/lb)
    // The flow is not choked at this time (after the end of choked flow, or never choked):
    // the rate and the state extrapolate the choked-flow law.
    bool unchoked = false;
};

// The curves at t seconds: the state from gasStateAt and the rate from releaseRateAt.
CurvePoint curvePointAt(const CALCSTATE& s, double t);

// The same at a time given in minutes, held within the release (0 to TDEPRESS): for a
// cursor moved along the time axis.
CurvePoint curvePointAtMinute(const CALCSTATE& s, double minutes);

// The curves from 0 to TDEPRESS at `intervals` equal steps, with the end of choked flow and,
// when `withElapsed`, the elapsed time ELAPSED added at their own times, in time order. At or
// below the end pressure (TDEPRESS <= 0) there is nothing to release: the point at 0 alone.
std::vector<CurvePoint> sampleCurves(const CALCSTATE& s, int intervals, bool withElapsed);

// The release in figures, in the units the program shows. A vessel at or below the end
// pressure releases nothing (`released` false): its rates and its gas left at the end are
// then what the law gives, not figures of a release, and are not to be shown as such.
struct CurveSummary {
    bool released;         // TDEPRESS > 0: the vessel lies above the end pressure
    double peakRate;       // kg/s at t = 0
    bool hasElapsed;       // an elapsed time was given
    double elapsedMinutes; // min
    double rateAtElapsed;  // kg/s, instantaneous, at the elapsed time
    bool chokedAtElapsed;  // the flow is still choked at the elapsed time
    // kg/s from 0 to the elapsed time, from the double-precision initial weight WT0 (the
    // results panel's AVGRATE is from its single-precision copy WT0S)
    double averageAtElapsed;
    double tdepressMinutes;   // min, the time for complete depressurisation
    bool chokedAtStart;       // false when the initial pressure is already below critical
    double chokedEndMinutes;  // min; 0 when not choked at the start
    double chokedEndPressure; // kgf/cm2 g, the critical pressure
    double gasLeftAtEnd;      // kg, WTEND
    double initialGas;        // kg at t = 0
    // The relative rounding error to expect in the figures of the release law (its times, the
    // pressures, temperatures and rates along it): closedFormError. 0 when nothing is released.
    double lawError;
    bool lawErrorFromK; // k's nearness to 1 causes it, rather than P0's to the end pressure
};

// Relative rounding error of the release law's figures (CALFUN must have run), an estimate
// that bounds what is seen. The law works with PRES^EXPP, EXPP = -(k-1)/(2k): as k goes to 1
// every such power lies near 1, and the difference of two of them (a time) or a power of one
// with the exponent 1/EXPP (a pressure) is off by about eps / (|EXPP| ln(PRES0/ENDPRES)) of
// itself, the size of the rounding in CHOKEFACT's power (2/(k+1))^((k+1)/(2k-2)) too; the
// same cancellation comes when PRES0 lies just above the end pressure. Estimated as
//   DBL_EPSILON / (|EXPP| min(1, ln(PRES0/ENDPRES))),
// which lies above the error of TDEPRESS against the same law in long double for k - 1 from
// 1e-2 to 1e-15 and ln(PRES0/ENDPRES) from 1e-14 to 2.3. 0 when PRES0 is at or below the end
// pressure.
double closedFormError(const CALCSTATE& s);

CurveSummary summariseCurves(const CALCSTATE& s, bool withElapsed);

// The same from an evaluation of the case that has been made already.
struct CaseEvaluation;
CurveSummary summariseCurves(const CaseEvaluation& e, bool withElapsed);

} // namespace zephran
