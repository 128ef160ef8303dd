// SPDX-License-Identifier: GPL-3.0-or-later
#include "runcase.h"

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

} // namespace

CaseResult runResults(const Inputs& inputs, const std::string& separator) {
    CaseWindow w(inputs, separator);
    CALCSTATE s = freshRecord();
    RESULTS(s, w);
    CaseResult r;
    r.refused = w.refused();
    r.status = r.refused ? w.firstMessage() : std::string("ok");
    for (std::size_t i = 0; i < TEXTBOXES.size(); ++i)
        r.texts[i] = w.boxText(TEXTBOXES[i]);
    // The release constants exist once the time box has its text.
    if (r.refused && w.boxText(Box::Text13).empty())
        return r;
    // The figures of the release-curves readout, from the same summary.
    const CurveSummary c = summariseCurves(s, !r.refused);
    auto& n = r.numbers;
    n[0] = dbl(c.tdepressMinutes);
    n[1] = dbl(WTKG(static_cast<double>(s.WT0S)));
    n[6] = dbl(c.peakRate);
    n[8] = dbl(c.chokedEndMinutes);
    if (r.refused)
        return r;
    n[2] = dbl(PRESKGF(s.PRES));
    n[3] = dbl(TEMPDEGC(s.TEMP));
    n[4] = dbl(WTKG(s.WT));
    if (s.ELAPSED > 0)
        n[5] = Number{static_cast<double>(s.AVGRATE), true};
    n[7] = dbl(c.rateAtElapsed);
    return r;
}

ReportResult runReport(const Inputs& inputs, const ReportEnv& env, const std::string& fileName) {
    CaseWindow w(inputs);
    CALCSTATE s = freshRecord();
    DETAILEDREPORT(s, w, env, fileName);
    ReportResult r;
    if (w.refused()) {
        r.outcome = ReportOutcome::Refused;
        r.message = w.firstMessage();
    } else if (w.lastMessage().rfind("PLEASE SEE", 0) != 0) {
        r.outcome = ReportOutcome::Failed;
        r.message = w.lastMessage();
    }
    return r;
}

std::string runTable(const Inputs& inputs, double step,
                     const std::function<void(std::int64_t)>& begin,
                     const std::function<void(const TableRow&)>& row) {
    CaseWindow w(inputs);
    CALCSTATE s = freshRecord();
    if (!inputsAccepted(s, w, true))
        return w.firstMessage();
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
        return {};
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
    return {};
}

} // namespace zephran::cli
