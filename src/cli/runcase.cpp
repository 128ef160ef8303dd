// SPDX-License-Identifier: GPL-3.0-or-later
#include "runcase.h"

#include "casewindow.h"
#include "commandprotocol.h"
#include "curves.h"
#include "rate.h"
#include "release.h"
#include "schedule.h"
#include "state.h"

#include <limits>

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
    CaseResult r;
    r.outcome = RESULTS(s, w);
    const bool refused = !r.outcome.ok();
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
    if (Outcome read = inputsAccepted(s, w, true); !read)
        return read;
    CALFUN(s);
    // The report's schedule, or one of the step asked for; each step average is taken
    // against the previous row's weight.
    const Schedule schedule = step == 0 ? Schedule(s.TDEPRESS) : Schedule(s.TDEPRESS, step);
    const std::int64_t rows = schedule.rows();
    begin(rows < std::numeric_limits<std::int64_t>::max() ? rows : -1);
    WALKSTEPS(s, schedule, [&](double t, double dt) {
        row({t, PRESKGF(s.PRES), TEMPDEGC(s.TEMP), WTKG(s.WT), releaseRateAt(s, t) * KGPERLB,
             STEPRATE(s.WT0, s.WT, dt)});
        s.WT0 = s.WT;
    });
    return Outcome::done();
}

} // namespace zephran::cli
