// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One evaluation of a case, for everything that needs the state of its release: the release
// constants (CALFUN), the state at the start, at the end of the release and at the elapsed
// time, the rates and the end of choked flow. The input checks make it (whether the case stays
// in the number range), and a caller that has it hands it on to the results and the curves'
// figures instead of evaluating the case again. Every figure is computed by the very
// expressions of gasStateAt, ELAPSEDTIMECAL, releaseRateAt and chokedFlowEnd, bit for bit.

#include "model/calcstate.h"
#include "model/rate.h"
#include "model/state.h"

namespace zephran {

struct CaseEvaluation {
    // The record after CALFUN; where the elapsed time was evaluated, with the state at it in
    // PRES, TEMP, WT and AVGRATE as ELAPSEDTIMECAL leaves them.
    CALCSTATE s;
    double pres0Power = 0;         // PRES0^EXPP, the release law's value at the start
    GasState atStart{}, atEnd{};   // at 0 and at TDEPRESS (when TDEPRESS >= 0)
    bool elapsedEvaluated = false; // asked for, and ELAPSED <= TDEPRESS
    GasState atElapsed{};
    double averageRate = 0;   // kg/s from 0 to ELAPSED from the double-precision WT0; 0 at 0
    double peakRate = 0;      // lb/s at 0
    double rateAtElapsed = 0; // lb/s at ELAPSED, where evaluated
    ChokedFlowEnd choke{};
};

// Evaluates the case whose converted inputs are in `converted`; the elapsed time only when
// withElapsed and it lies within the release.
void evaluateCase(CaseEvaluation& e, const CALCSTATE& converted, bool withElapsed);

// Whether the release constants, the states at the two ends of the release and (where it was
// evaluated) the state and the average leak rate at the elapsed time are all finite numbers:
// whether the case stays within the arithmetic.
bool evaluationFinite(const CaseEvaluation& e);

} // namespace zephran
