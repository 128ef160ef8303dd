// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/release.h"

#include <cmath>

namespace zephran {

double RELCOEF(const CALCSTATE& s) {
    return ((((DISCHARGECOEF * s.AREARATIO) * s.GASFACT) * s.KFACT) * s.CHOKEFACT) * s.TEMPFACT;
}

void CALFUN(CALCSTATE& s) {
    const double k = s.KRATIO;
    // Ideal-gas law: lb = (lbf/ft2 x ft3 x lb/lbmol) / (ft lbf/(lbmol degR) x degR).
    s.WT0 = ((s.PRES0 * s.VOLUME) * s.MOLWT) / (GASCONST * s.TEMP0);
    s.WT0S = static_cast<float>(s.WT0);
    s.EXPA = (k + 1) / (2 * k - 2);
    s.EXPT = (k - 1) / k;
    s.EXPP = -((k - 1) / (2 * k));
    s.AREARATIO = s.HOLEAREA / s.VOLUME;
    s.GASFACT = std::sqrt(GCR / s.MOLWT);
    s.KFACT = ((k - 1) / (2 * k)) * std::pow(k, 1.5);
    s.CHOKEFACT = std::pow(2 / (k + 1), s.EXPA);
    s.PRES0EXP = std::pow(s.PRES0, s.EXPT);
    s.TEMPFACT = std::sqrt(s.TEMP0 / s.PRES0EXP);
    // The state law PRES^EXPP = PRES0^EXPP + RELCOEF t solved for PRES = ENDPRES.
    s.TDEPRESS = (std::pow(ENDPRES, s.EXPP) - std::pow(s.PRES0, s.EXPP)) / RELCOEF(s);
    s.TEMPEND = s.TEMP0 * std::pow(ENDPRES / s.PRES0, s.EXPT);
    s.WTEND = ((ENDPRES * s.VOLUME) * s.MOLWT) / (s.TEMPEND * GASCONST);
}

} // namespace zephran
