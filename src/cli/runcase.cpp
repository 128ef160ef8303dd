// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/runcase.h"

#include "cli/casewindow.h"
#include "model/evaluation.h"
#include "model/release.h"
#include "model/schedule.h"
#include "model/state.h"
#include "output/commands/commandprotocol.h"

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

const char* statusName(CaseStatus status) {
    switch (status) {
    case CaseStatus::Ok: return "ok";
    case CaseStatus::Refused: return "refused";
    case CaseStatus::Malformed: return "malformed";
    }
    return "";
}

void caseFigures(const TypedInputs& inputs, CaseResult& r) {
    for (const ResultColumn& c : RESULTCOLUMNS)
        (r.*c.number).reset();
    r.chokedAtStart.reset();
    r.status = CaseStatus::Ok;
    r.message.clear();
    CALCSTATE s = freshRecord();
    CaseEvaluation e;
    if (const Outcome read = checkInputs(s, inputs, false, nullptr, &e); !read) {
        r.status = CaseStatus::Refused;
        r.message = read.reason();
        return;
    }
    const CALCSTATE& c = e.s;
    // The time box has its text even when the elapsed time is refused.
    r.tdepressMinutes = dbl(c.TDEPRESS / 60);
    if (c.ELAPSED > c.TDEPRESS) {
        r.status = CaseStatus::Refused;
        r.message = elapsedRefusalText(c);
        return;
    }
    r.initialWeightKg = dbl(WTKG(static_cast<double>(c.WT0S)));
    r.pressureKgfCm2g = dbl(PRESKGF(c.PRES));
    r.temperatureC = dbl(TEMPDEGC(c.TEMP));
    r.weightLeftKg = dbl(WTKG(c.WT));
    if (c.ELAPSED > 0)
        r.averageRateKgS = dbl(e.averageRate);
    r.peakRateKgS = dbl(e.peakRate * KGPERLB);
    r.rateAtElapsedKgS = dbl(e.rateAtElapsed * KGPERLB);
    r.chokedAtStart = e.choke.chokedAtStart;
    if (e.choke.chokedAtStart)
        r.chokedUntilMinutes = dbl(e.choke.time / 60);
}

void panelTexts(const TypedInputs& inputs, CaseResult& r) {
    CaseWindow w(inputs);
    CALCSTATE s = freshRecord();
    const Outcome o = RESULTS(s, w);
    r.status = o ? CaseStatus::Ok : CaseStatus::Refused;
    r.message = o ? std::string() : w.message();
    for (const TextColumn& c : TEXTCOLUMNS)
        r.texts.*c.text = w.boxText(c.box);
}

Outcome runReport(const TypedInputs& inputs, const ReportEnv& env, const std::string& fileName) {
    CaseWindow w(inputs);
    CALCSTATE s = freshRecord();
    return asShown(DETAILEDREPORT(s, w, env, fileName), w);
}

Outcome runTable(const TypedInputs& inputs, double step,
                 const std::function<Outcome(std::int64_t)>& begin,
                 const std::function<bool(const ReleaseTableRow&)>& row) {
    CaseWindow w(inputs);
    CALCSTATE s = freshRecord();
    if (Outcome read = inputsAccepted(s, w, true); !read)
        return read;
    CALFUN(s);
    const ChokedFlowEnd end = chokedFlowEnd(s);
    // The report's schedule, or one of the step asked for; each step average is taken
    // against the previous row's weight.
    const Schedule schedule = step == 0 ? Schedule(s.TDEPRESS) : Schedule(s.TDEPRESS, step);
    const std::int64_t rows = schedule.rows();
    if (Outcome begun = begin(rows < std::numeric_limits<std::int64_t>::max() ? rows : -1); !begun)
        return begun;
    bool first = true, going = true;
    WALKSTEPS(s, schedule, [&](double t, double dt) {
        ReleaseTableRow r{t,
                          PRESKGF(s.PRES),
                          TEMPDEGC(s.TEMP),
                          WTKG(s.WT),
                          releaseRateFrom(s, {s.PRES, s.TEMP, s.WT}) * KGPERLB,
                          {},
                          end.chokedAtStart && t < end.time};
        if (!first) // no step before the first row
            r.stepAverage = STEPRATE(s.WT0, s.WT, dt);
        first = false;
        s.WT0 = s.WT;
        going = row(r);
        return going;
    });
    return going ? Outcome::done() : Outcome::cancelled();
}

} // namespace zephran::cli
