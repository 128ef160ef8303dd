// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/state.h"

#include "model/release.h"

#include <charconv>
#include <cmath>

namespace zephran {

StateFormula::StateFormula(const CALCSTATE& s) : StateFormula(s, std::pow(s.PRES0, s.EXPP)) {}

StateFormula::StateFormula(const CALCSTATE& s, double pres0Power)
    : startTerm_(pres0Power), relcoef_(RELCOEF(s)), inverseExpp_(1 / s.EXPP), pres0_(s.PRES0),
      temp0_(s.TEMP0), expt_(s.EXPT), volume_(s.VOLUME), molwt_(s.MOLWT) {}

GasState StateFormula::at(double t) const {
    const double sum = startTerm_ + relcoef_ * t;
    GasState st{};
    st.pressure = std::pow(sum, inverseExpp_);
    // Isentropic expansion: TEMP / TEMP0 = (PRES / PRES0)^EXPT.
    st.temperature = temp0_ * std::pow(st.pressure / pres0_, expt_);
    st.weight = ((st.pressure * volume_) * molwt_) / (GASCONST * st.temperature);
    return st;
}

GasState gasStateAt(const CALCSTATE& s, double t) { return StateFormula(s).at(t); }

GasState gasStateFrom(const CALCSTATE& s, double pres0Power, double t) {
    return StateFormula(s, pres0Power).at(t);
}

void STATEAT(CALCSTATE& s, double t) {
    const GasState st = gasStateAt(s, t);
    s.PRES = st.pressure;
    s.TEMP = st.temperature;
    s.WT = st.weight;
}

float singleOf15Digits(double x) {
    if (!std::isfinite(x))
        return static_cast<float>(x);
    char buf[64];
    const auto out = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 14);
    float f = 0;
    const auto in = std::from_chars(buf, out.ptr, f, std::chars_format::scientific);
    if (in.ec == std::errc::result_out_of_range) {
        // Beyond single range: the conversion a single would give.
        return static_cast<float>(x);
    }
    return f;
}

void ELAPSEDTIMECAL(CALCSTATE& s) {
    STATEAT(s, s.ELAPSED);
    if (s.ELAPSED > 0) {
        const double a = ((static_cast<double>(s.WT0S) - s.WT) / s.ELAPSED) * KGPERLB;
        s.AVGRATE = singleOf15Digits(a);
    } else {
        // No average over an empty interval: hold 0 rather than the last command's value.
        s.AVGRATE = 0;
    }
}

double PRESKGF(double p) { return (p * KGFPERPSF) - ATMOSPHEREKGF; }
double TEMPDEGC(double t) { return (t - DEGRATZEROC) / DEGRPERDEGC; }
double WTKG(double w) { return w * KGPERLB; }

} // namespace zephran
