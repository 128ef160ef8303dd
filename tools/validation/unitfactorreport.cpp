// SPDX-License-Identifier: GPL-3.0-or-later
// Section 4 of the document: the program's unit factors against exact ones, each alone and
// all together, in the closed form for the worked example.

#include "report.h"

#include "model/state.h"

#include <algorithm>
#include <cmath>

namespace zephran::validation {

namespace {

struct FactorRow {
    const char* what;
    std::string program, exact;
    double rel; // (program - exact) / exact of the factor itself, or NaN
    void (*toExact)(Factors&);
};

} // namespace

void unitFactorValues(Values& v) {
    const Case& we = workedExampleCase();
    const TypedInputs& wt = we.typed;
    const Typed in = typedOf(we);
    const double t = 120; // s: the worked example's elapsed time of 2 min
    v["uf_t_min"] = fix(t / 60, 0);
    const Factors pf = programFactors();
    const Factors ef = exactFactors();
    const ModelOut p = closedForm(in, pf, t);
    std::vector<FactorRow> rows{
        {"lb to kg (outputs)", fix(pf.kgPerLb, 3), fix(ef.kgPerLb, 8),
         relDev(pf.kgPerLb, ef.kgPerLb), [](Factors& f) { f.kgPerLb = exactFactors().kgPerLb; }},
        {"degR at 0 degC (in and out)", fix(pf.degR0, 0), fix(ef.degR0, 2),
         relDev(pf.degR0, ef.degR0), [](Factors& f) { f.degR0 = exactFactors().degR0; }},
        {"ft3 per m3 (volume in)", fix(pf.ft3PerM3, 4), fix(ef.ft3PerM3, 6),
         relDev(pf.ft3PerM3, ef.ft3PerM3),
         [](Factors& f) { f.ft3PerM3 = exactFactors().ft3PerM3; }},
        {"lbf/ft2 per kgf/cm2 (pressure in)", fix(pf.psfPerKgfcm2, 2), fix(ef.psfPerKgfcm2, 4),
         relDev(pf.psfPerKgfcm2, ef.psfPerKgfcm2),
         [](Factors& f) { f.psfPerKgfcm2 = exactFactors().psfPerKgfcm2; }},
        {"kgf/cm2 per lbf/ft2 (pressure out)", fix(pf.kgfcm2PerPsf, 9), fix(ef.kgfcm2PerPsf, 12),
         relDev(pf.kgfcm2PerPsf, ef.kgfcm2PerPsf),
         [](Factors& f) { f.kgfcm2PerPsf = exactFactors().kgfcm2PerPsf; }},
        {"pi (hole area)", "22/7", fix(ef.pi, 6), relDev(pf.pi, ef.pi),
         [](Factors& f) { f.pi = exactFactors().pi; }},
        {"hole diameter in single precision", "single", "double", std::nan(""),
         [](Factors& f) { f.singleDiameter = false; }},
        {"gas constant R, ft lbf/(lbmol degR)", fix(pf.r, 0), fix(ef.r, 3), relDev(pf.r, ef.r),
         [](Factors& f) { f.r = exactFactors().r; }},
        {"gc, lb ft/(lbf s2)", fix(pf.gc, 2), fix(ef.gc, 5), relDev(pf.gc, ef.gc),
         [](Factors& f) { f.gc = exactFactors().gc; }},
        {"atmosphere, kgf/cm2 (added to and taken from gauge)", fix(pf.atmKgfcm2, 0),
         fix(ef.atmKgfcm2, 6), relDev(pf.atmKgfcm2, ef.atmKgfcm2),
         [](Factors& f) { f.atmKgfcm2 = exactFactors().atmKgfcm2; }},
    };
    std::string tab = header({"factor", "program", "exact", "factor: rel. diff.", "initial weight",
                              "initial leak rate", "TDEPRESS",
                              "pressure shown at " + v["uf_t_min"] + " min, kgf/cm2",
                              "temperature shown at " + v["uf_t_min"] + " min, K",
                              "weight left at " + v["uf_t_min"] + " min"},
                             "lrrrrrrrrr");
    // Effects below these are double rounding, not the factor's: shown as 0.
    const auto relText = [](double a, double b) {
        const double r = relDev(a, b);
        return std::fabs(r) < 1e-12 ? std::string("0 %") : pctSig(r, 2);
    };
    const auto diffText = [](double a, double b) {
        return std::fabs(a - b) < 1e-9 ? std::string("0") : signedText(sig(a - b, 2));
    };
    const auto effects = [&](const ModelOut& e) {
        return std::vector<std::string>{
            relText(p.wt0Kg, e.wt0Kg),          relText(p.rate0Kgs, e.rate0Kgs),
            relText(p.tdepress, e.tdepress),    diffText(p.presShown, e.presShown),
            diffText(p.tempShown, e.tempShown), relText(p.wtKg, e.wtKg)};
    };
    double maxOther =
        0; // largest effect on TDEPRESS, rate, weights of any factor but the atmosphere
    for (const FactorRow& r : rows) {
        Factors f = pf;
        r.toExact(f);
        const ModelOut e = closedForm(in, f, t);
        std::vector<std::string> cells{r.what, r.program, r.exact,
                                       std::isnan(r.rel) ? "" : pctSig(r.rel, 2)};
        for (auto& c : effects(e))
            cells.push_back(c);
        tab += row(cells);
        if (std::string(r.what).rfind("atmosphere", 0) != 0)
            maxOther = std::max({maxOther, std::fabs(relDev(p.wt0Kg, e.wt0Kg)),
                                 std::fabs(relDev(p.rate0Kgs, e.rate0Kgs)),
                                 std::fabs(relDev(p.tdepress, e.tdepress)),
                                 std::fabs(relDev(p.wtKg, e.wtKg))});
        if (std::string(r.what).rfind("atmosphere", 0) == 0) {
            v["uf_atm_p0"] = pctSig(relDev(1 + in.gaugeKgfcm2, ef.atmKgfcm2 + in.gaugeKgfcm2), 2);
            v["uf_atm_td"] = pctSig(relDev(p.tdepress, e.tdepress), 2);
            v["uf_atm_w0"] = pctSig(relDev(p.wt0Kg, e.wt0Kg), 2);
        }
        if (std::string(r.what).rfind("lb to kg", 0) == 0)
            v["uf_kg_w0"] = pctSig(relDev(p.wt0Kg, e.wt0Kg), 2);
        if (std::string(r.what).rfind("pi", 0) == 0)
            v["uf_pi_td"] = pctSig(relDev(p.tdepress, e.tdepress), 2);
    }
    {
        Factors f = ef;
        f.atmKgfcm2 = 1;
        std::vector<std::string> cells{"all exact, atmosphere kept at 1 kgf/cm2", "", "", ""};
        for (auto& c : effects(closedForm(in, f, t)))
            cells.push_back(c);
        tab += row(cells);
        const ModelOut e = closedForm(in, f, t);
        v["uf_all_td"] = pctSig(relDev(p.tdepress, e.tdepress), 2);
        v["uf_all_w0"] = pctSig(relDev(p.wt0Kg, e.wt0Kg), 2);
    }
    {
        std::vector<std::string> cells{"all exact", "", "", ""};
        for (auto& c : effects(closedForm(in, ef, t)))
            cells.push_back(c);
        tab += row(cells);
    }
    v["uf_table"] = tab;
    v["uf_max_other"] = pctSig(maxOther, 2);
    v["uf_case"] = shortName(we);
    v["uf_case_p"] = wt.pressure;
    v["uf_case_inputs"] = std::string("k ") + wt.k + ", " + wt.diameter + " in, " + wt.volume +
                          " m3, " + wt.pressure + " kgf/cm2 g, " + wt.temperature +
                          " degC, molecular weight " + wt.molwt;

    // The program's own round trip: 10 kgf/cm2 g in, PRESKGF out.
    const CALCSTATE s = programState(we);
    v["uf_roundtrip"] = sig(PRESKGF(s.PRES0), 9);
    v["uf_roundtrip_dev"] = sig(PRESKGF(s.PRES0) - 10, 2);
    v["uf_temp_offset_k"] = fix((DEGRATZEROC - 491.67) / 1.8, 3);
    // Self-consistency of the closed form with the program's factors.
    double maxcf = 0;
    for (const Case& c : odeCases()) {
        CALCSTATE a = programState(c);
        const double tt = 0.5 * a.TDEPRESS;
        const ModelOut o = closedForm(typedOf(c), pf, tt);
        STATEAT(a, tt);
        maxcf = std::max({maxcf, std::fabs(relDev(o.tdepress, a.TDEPRESS)),
                          std::fabs(relDev(o.presPsf, a.PRES)), std::fabs(relDev(o.tempR, a.TEMP)),
                          std::fabs(relDev(o.wtKg, WTKG(a.WT)))});
    }
    v["cf_selfcheck"] = sci(std::max(maxcf, 1e-16), 0);
}

} // namespace zephran::validation
