// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/evaluation.h"

#include "model/release.h"

#include <cmath>

namespace zephran {

void evaluateCase(CaseEvaluation& e, const CALCSTATE& converted, bool withElapsed) {
    e.s = converted;
    CALCSTATE& s = e.s;
    CALFUN(s);
    e.pres0Power = std::pow(s.PRES0, s.EXPP);
    e.atStart = gasStateFrom(s, e.pres0Power, 0);
    e.atEnd = s.TDEPRESS >= 0 ? gasStateFrom(s, e.pres0Power, s.TDEPRESS) : GasState{};
    e.elapsedEvaluated = withElapsed && s.ELAPSED <= s.TDEPRESS;
    e.averageRate = 0;
    if (e.elapsedEvaluated) {
        // ELAPSEDTIMECAL, with the state it needs.
        e.atElapsed = gasStateFrom(s, e.pres0Power, s.ELAPSED);
        s.PRES = e.atElapsed.pressure;
        s.TEMP = e.atElapsed.temperature;
        s.WT = e.atElapsed.weight;
        if (s.ELAPSED > 0) {
            const double a = ((static_cast<double>(s.WT0S) - s.WT) / s.ELAPSED) * KGPERLB;
            s.AVGRATE = singleOf15Digits(a);
            e.averageRate = ((s.WT0 - s.WT) / s.ELAPSED) * KGPERLB;
        } else {
            s.AVGRATE = 0;
        }
        e.rateAtElapsed = releaseRateFrom(s, e.atElapsed);
    }
    e.peakRate = releaseRateFrom(s, e.atStart);
    e.choke = chokedFlowEndFrom(s, e.pres0Power);
}

bool evaluationFinite(const CaseEvaluation& e) {
    const CALCSTATE& s = e.s;
    const auto finite = [](double x) { return std::isfinite(x); };
    const double consts[] = {s.WT0,      s.EXPA,    s.EXPT,      s.EXPP,     s.AREARATIO,
                             s.GASFACT,  s.KFACT,   s.CHOKEFACT, s.PRES0EXP, s.TEMPFACT,
                             s.TDEPRESS, s.TEMPEND, s.WTEND};
    for (double c : consts)
        if (!finite(c))
            return false;
    if (!std::isfinite(s.WT0S) || !(RELCOEF(s) > 0) || !finite(RELCOEF(s)))
        return false;
    const auto stateFinite = [&finite](const GasState& st) {
        return finite(st.pressure) && finite(st.temperature) && finite(st.weight) &&
               st.temperature > 0;
    };
    if (!stateFinite(e.atStart))
        return false;
    if (s.TDEPRESS >= 0 && !stateFinite(e.atEnd))
        return false;
    if (e.elapsedEvaluated &&
        (!std::isfinite(s.AVGRATE) || !finite(s.PRES) || !finite(s.TEMP) || !finite(s.WT)))
        return false;
    return true;
}

} // namespace zephran
