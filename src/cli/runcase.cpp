// SPDX-License-Identifier: GPL-3.0-or-later
#include "runcase.h"

#include "casewindow.h"
#include "commandprotocol.h"
#include "curves.h"
#include "rate.h"
#include "release.h"
#include "schedule.h"
#include "state.h"

#include <cmath>

namespace zephran::cli {

namespace {

CALCSTATE freshRecord() {
    CALCSTATE s;
    s.INPUTOK = TRUEFLAG;
    return s;
}

Number dbl(double x) { return {x, false}; }

// What the window shows of a refusal or a failure is its message box.
Outcome asShown(const Outcome& outcome, const CaseWindow& w) {
    switch (outcome.kind()) {
    case Outcome::Kind::Refused: return Outcome::refused(w.message());
    case Outcome::Kind::Failed: return Outcome::failed(w.message());
    case Outcome::Kind::Done:
    case Outcome::Kind::Cancelled: break;
    }
    return outcome;
}

} // namespace

CaseResult runResults(const TypedInputs& inputs) {
    CaseWindow w(inputs);
    CALCSTATE s = freshRecord();
    RESULTS(s, w);
    CaseResult r;
    const bool refused = w.refusedBox().has_value();
    if (refused)
        r.outcome = Outcome::refused(w.message());
    for (const TextColumn& c : TEXTCOLUMNS)
        r.texts.*c.text = w.boxText(c.box);
    // The release constants exist once the time box has its text.
    if (refused && r.texts.tdepress.empty())
        return r;
    // The figures of the release-curves readout, from the same summary.
    const CurveSummary c = summariseCurves(s, !refused);
    r.tdepressMinutes = dbl(c.tdepressMinutes);
    r.initialWeightKg = dbl(WTKG(static_cast<double>(s.WT0S)));
    r.peakRateKgS = dbl(c.peakRate);
    r.chokedUntilMinutes = dbl(c.chokedEndMinutes);
    if (refused)
        return r;
    r.pressureKgfCm2g = dbl(PRESKGF(s.PRES));
    r.temperatureC = dbl(TEMPDEGC(s.TEMP));
    r.weightLeftKg = dbl(WTKG(s.WT));
    if (s.ELAPSED > 0)
        r.averageRateKgS = Number{static_cast<double>(s.AVGRATE), true};
    r.rateAtElapsedKgS = dbl(c.rateAtElapsed);
    return r;
}

Outcome runReport(const TypedInputs& inputs, const ReportEnv& env, const std::string& fileName) {
    CaseWindow w(inputs);
    CALCSTATE s = freshRecord();
    return asShown(DETAILEDREPORT(s, w, env, fileName), w);
}

Outcome runTable(const TypedInputs& inputs, double step,
                 const std::function<void(std::int64_t)>& begin,
                 const std::function<void(const TableRow&)>& row) {
    CaseWindow w(inputs);
    CALCSTATE s = freshRecord();
    if (!inputsAccepted(s, w, true))
        return Outcome::refused(w.message());
    CALFUN(s);
    const auto emit = [&](double t, double wprev, const GasState& st, double dt) {
        row({t, PRESKGF(st.pressure), TEMPDEGC(st.temperature), WTKG(st.weight),
             releaseRateAt(s, t) * KGPERLB, STEPRATE(wprev, st.weight, dt)});
    };
    if (step == 0) {
        // The report's rows: each step average is taken against the previous row's weight.
        begin(stepCount(s.TDEPRESS));
        WALKSTEPS(s, [&](double t, double dt) {
            emit(t, s.WT0, {s.PRES, s.TEMP, s.WT}, dt);
            s.WT0 = s.WT;
        });
        return Outcome::done();
    }
    const double count = s.TDEPRESS >= 0 ? std::floor(s.TDEPRESS / step) + 1 : 0;
    begin(count < 9e18 ? static_cast<std::int64_t>(count) : -1);
    double wprev = s.WT0;
    for (std::int64_t i = 0;; ++i) {
        const double t = static_cast<double>(i) * step;
        if (!(t <= s.TDEPRESS))
            break;
        const GasState st = gasStateAt(s, t);
        emit(t, wprev, st, step);
        wprev = st.weight;
    }
    return Outcome::done();
}

} // namespace zephran::cli
