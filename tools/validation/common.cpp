// SPDX-License-Identifier: GPL-3.0-or-later
#include "common.h"

#include "model/inputs.h"
#include "model/state.h"

namespace zephran::validation {

double psfPa() { return LBF_N / (FT_M * FT_M); }

double exactPsfPerKgfcm2() { return KGFCM2_PA / psfPa(); }

double exactFt3PerM3() { return 1 / (FT_M * FT_M * FT_M); }

// J -> ft lbf, mol -> lbmol (1000 x lb in kg), K -> degR.
double exactGasConstFps() { return R_SI * (1000 * LB_KG) / (LBF_N * FT_M) / 1.8; }

double exactGc() { return G_N / FT_M; }

double endPresBar() { return ENDPRES * psfPa() / BAR_PA; }

CALCSTATE programState(const Case& c, const char* elapsedMinutes) {
    CALCSTATE s;
    s.INPUTOK = TRUEFLAG;
    TypedInputs typed = c.typed;
    typed.elapsed = elapsedMinutes;
    convertInputs(s, typed);
    CALFUN(s);
    return s;
}

double relDev(double a, double ref) { return (a - ref) / ref; }

void stateWithCd(CALCSTATE& s, double t, double cd) { STATEAT(s, t * (cd / DISCHARGECOEF)); }

double programInitialWeightRate(const CALCSTATE& s0, double cd) {
    CALCSTATE s = s0;
    const auto quotient = [&s, cd](double h) {
        stateWithCd(s, 0, cd);
        const double w0 = s.WT;
        stateWithCd(s, h, cd);
        return (w0 - s.WT) / h;
    };
    const double h = 1e-3 * s0.TDEPRESS * (DISCHARGECOEF / cd);
    const double d1 = quotient(h), d2 = quotient(h / 2), d4 = quotient(h / 4);
    const double r1 = 2 * d2 - d1, r2 = 2 * d4 - d2; // first-order error removed
    return (4 * r2 - r1) / 3;                        // second-order error removed
}

double programInitialRate(const CALCSTATE& s0) { return programInitialWeightRate(s0) * KGPERLB; }

} // namespace zephran::validation
