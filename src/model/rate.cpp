// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/rate.h"

#include "model/release.h"
#include "model/state.h"

#include <cmath>
#include <limits>

namespace zephran {

double releaseRateAt(const CALCSTATE& s, double t) { return releaseRateFrom(s, gasStateAt(s, t)); }

double releaseRateFrom(const CALCSTATE& s, const GasState& st) {
    const double k = s.KRATIO;
    const double rate = 2 * RELCOEF(s) * st.weight * std::pow(st.pressure, -s.EXPP) / (k - 1);
    if (std::isfinite(rate) && st.weight >= std::numeric_limits<double>::min())
        return rate;
    // A vessel so small that its weight is a subnormal number (or nought) and the area ratio
    // overflows: RELCOEF W, which is the hole's area times the gas density, is formed from
    // the density PRES MOLWT / (GASCONST TEMP), which keeps its digits at any volume.
    const double perArea =
        ((((DISCHARGECOEF * s.HOLEAREA) * s.GASFACT) * s.KFACT) * s.CHOKEFACT) * s.TEMPFACT;
    const double density = (st.pressure * s.MOLWT) / (GASCONST * st.temperature);
    return 2 * perArea * density * std::pow(st.pressure, -s.EXPP) / (k - 1);
}

double criticalPressure(const CALCSTATE& s) {
    const double k = s.KRATIO;
    const double d = k - 1; // exact for k up to 2
    // ((k+1)/2)^(k/(k-1)) = ((k+1)/2) ((k+1)/2)^(1/(k-1)); the second power's exponent
    // log1p(d/2)/d lies between 0 and 1/2, so exp keeps its digits for every k > 1.
    return ATMOSPHERE * ((k + 1) / 2) * std::exp(std::log1p(d / 2) / d);
}

ChokedFlowEnd chokedFlowEnd(const CALCSTATE& s) {
    return chokedFlowEndFrom(s, std::pow(s.PRES0, s.EXPP));
}

ChokedFlowEnd chokedFlowEndFrom(const CALCSTATE& s, double pres0Power) {
    ChokedFlowEnd end{};
    end.pressure = criticalPressure(s);
    end.chokedAtStart = s.PRES0 > end.pressure;
    if (end.chokedAtStart)
        end.time = (std::pow(end.pressure, s.EXPP) - pres0Power) / RELCOEF(s);
    return end;
}

} // namespace zephran
