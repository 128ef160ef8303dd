// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/curves.h"

#include "model/evaluation.h"
#include "model/rate.h"
#include "model/state.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zephran {

namespace {

// ln(PRES0/ENDPRES), the span of the release in the law's logarithm of the pressure, held at 1
// and above: a long span costs no digits.
double pressureSpan(const CALCSTATE& s) { return std::min(1.0, std::log(s.PRES0 / ENDPRES)); }

// The points of one case's curves: what does not change with the time worked out once, each
// point from the same expressions as gasStateAt, releaseRateAt and chokedFlowEnd, to the bit.
class CurveWalk {
public:
    explicit CurveWalk(const CALCSTATE& s) : s_(s), state_(s), end_(chokedFlowEnd(s)) {}

    CurvePoint at(double t) const {
        const GasState st = state_.at(t);
        CurvePoint p{};
        p.seconds = t;
        p.minutes = t / 60;
        p.pressure = PRESKGF(st.pressure);
        p.temperature = TEMPDEGC(st.temperature);
        p.gasLeft = WTKG(st.weight);
        p.rate = releaseRateFrom(s_, st) * KGPERLB;
        p.unchoked = !(end_.chokedAtStart && t <= end_.time);
        return p;
    }
    const ChokedFlowEnd& end() const { return end_; }

private:
    const CALCSTATE& s_;
    StateFormula state_;
    ChokedFlowEnd end_;
};

} // namespace

CurvePoint curvePointAt(const CALCSTATE& s, double t) { return CurveWalk(s).at(t); }

CurvePoint curvePointAtMinute(const CALCSTATE& s, double minutes) {
    double t = minutes * 60;
    if (!(t < s.TDEPRESS))
        t = s.TDEPRESS;
    if (!(t > 0))
        t = 0;
    return curvePointAt(s, t);
}

std::vector<CurvePoint> sampleCurves(const CALCSTATE& s, int intervals, bool withElapsed) {
    const CurveWalk walk(s);
    std::vector<double> times;
    if (!(s.TDEPRESS > 0) || intervals < 1) {
        times.push_back(0);
    } else {
        times.reserve(static_cast<std::size_t>(intervals) + 3);
        for (int i = 0; i < intervals; ++i)
            times.push_back(s.TDEPRESS * (static_cast<double>(i) / intervals));
        times.push_back(s.TDEPRESS);
        // The even times are in order; the end of choked flow and the elapsed time go in
        // among them, and a time that is there already is taken once.
        const auto even = static_cast<std::ptrdiff_t>(times.size());
        const ChokedFlowEnd& end = walk.end();
        if (end.chokedAtStart && end.time < s.TDEPRESS)
            times.push_back(end.time);
        if (withElapsed && s.ELAPSED > 0 && s.ELAPSED < s.TDEPRESS)
            times.push_back(s.ELAPSED);
        std::sort(times.begin() + even, times.end());
        std::inplace_merge(times.begin(), times.begin() + even, times.end());
        times.erase(std::unique(times.begin(), times.end()), times.end());
    }
    std::vector<CurvePoint> points;
    points.reserve(times.size());
    for (double t : times)
        points.push_back(walk.at(t));
    return points;
}

CurveSummary summariseCurves(const CALCSTATE& s, bool withElapsed) {
    CaseEvaluation e;
    evaluateCase(e, s, withElapsed);
    return summariseCurves(e, withElapsed);
}

CurveSummary summariseCurves(const CaseEvaluation& e, bool withElapsed) {
    const CALCSTATE& s = e.s;
    CurveSummary c{};
    c.released = s.TDEPRESS > 0;
    c.peakRate = e.peakRate * KGPERLB;
    c.hasElapsed = withElapsed;
    if (withElapsed) {
        c.elapsedMinutes = s.ELAPSED / 60;
        if (e.elapsedEvaluated) {
            c.rateAtElapsed = e.rateAtElapsed * KGPERLB;
            c.averageAtElapsed = e.averageRate;
        } else { // beyond the release: the law carried on
            const GasState at = gasStateAt(s, s.ELAPSED);
            c.rateAtElapsed = releaseRateFrom(s, at) * KGPERLB;
            c.averageAtElapsed = s.ELAPSED > 0 ? ((s.WT0 - at.weight) / s.ELAPSED) * KGPERLB : 0;
        }
    }
    c.tdepressMinutes = s.TDEPRESS / 60;
    const ChokedFlowEnd& end = e.choke;
    c.chokedAtElapsed = withElapsed && end.chokedAtStart && s.ELAPSED <= end.time;
    c.chokedAtStart = end.chokedAtStart;
    c.chokedEndMinutes = end.time / 60;
    c.chokedEndPressure = PRESKGF(end.pressure);
    c.gasLeftAtEnd = WTKG(s.WTEND);
    c.initialGas = WTKG(e.atStart.weight);
    c.lawError = closedFormError(s);
    c.lawErrorFromK = 2 * std::fabs(s.EXPP) <= pressureSpan(s);
    return c;
}

double closedFormError(const CALCSTATE& s) {
    if (!(s.PRES0 > ENDPRES))
        return 0;
    return std::numeric_limits<double>::epsilon() / (std::fabs(s.EXPP) * pressureSpan(s));
}

} // namespace zephran
