// SPDX-License-Identifier: GPL-3.0-or-later
// Section 3 of the document, the reference table from the literature, and the textbook
// case's details of Section 4.

#include "report.h"

#include "model/state.h"

#include <algorithm>
#include <cmath>

namespace zephran::validation {

void literatureValues(Values& v) {
    const std::vector<LiteratureCheck> rows = literatureChecks();
    std::string t = header({"reference", "quantity", "unit", "program", "reference value",
                            "program / reference - 1", "expected from the known differences",
                            "left", "allowed", "what the allowance covers"},
                           "lllrrrrrrl");
    std::string source;
    double numericLeft = 0;
    for (const LiteratureCheck& c : rows) {
        const double dev = deviation(c);
        const std::string ref = c.referenceIs == "printed" ? plain(c.reference) + " (printed)"
                                                           : sig(c.reference, c.digits);
        const std::string expected =
            c.expectedWhy.empty() ? "0" : signedSci(c.expected, 2) + " (" + c.expectedWhy + ")";
        t += row({c.source == source ? "" : c.source, c.quantity, c.unit, sig(c.program, c.digits),
                  ref, signedSci(dev, 2), expected, signedSci(dev - c.expected, 1),
                  sci(c.allowance, 1), c.allowanceWhy});
        source = c.source;
        if (c.allowance == NUMERIC_ALLOWANCE)
            numericLeft = std::max(numericLeft, std::fabs(dev - c.expected));
    }
    v["lit_table"] = t;
    v["lit_numeric_left"] = sci(numericLeft, 0);
    v["lit_numeric_allowance"] = sci(NUMERIC_ALLOWANCE, 0);
    // The figures of a row that the text quotes besides the table.
    enum Figure : unsigned { PROGRAM = 1, REFERENCE = 2, DEVIATION = 4, LEFT = 8 };
    for (const auto& [key, figures] : std::vector<std::pair<std::string, unsigned>>{
             {"bsl_tau", PROGRAM | REFERENCE | DEVIATION},
             {"bsl_rate", PROGRAM | REFERENCE | DEVIATION},
             {"bsl_tchoke", PROGRAM | REFERENCE | DEVIATION},
             {"tank_tau", PROGRAM | REFERENCE | DEVIATION | LEFT},
             {"tank_tau_printed", PROGRAM | DEVIATION},
             {"tank_rate", PROGRAM | REFERENCE | DEVIATION},
             {"tank_choke", PROGRAM | REFERENCE | DEVIATION}}) {
        const LiteratureCheck& c = literatureCheck(rows, key);
        if (figures & PROGRAM)
            v[key + "_prog"] = sig(c.program, c.digits);
        if (figures & REFERENCE)
            v[key + "_ref"] =
                c.referenceIs == "printed" ? plain(c.reference) : sig(c.reference, c.digits);
        if (figures & DEVIATION)
            v[key + "_dev"] = signedSci(deviation(c), 1);
        if (figures & LEFT)
            v[key + "_left"] = signedSci(deviation(c) - c.expected, 1);
    }
    // The closed forms against the integration of the mass balance with exact constants.
    double odeTauDev = 0, odeChokeDev = 0;
    for (const Vessel& w : {bslVessel(), chokedTankVessel()}) {
        const Ode o = exactOdeOf(w);
        odeTauDev = std::max(odeTauDev, std::fabs(relDev(odeTau(o), timeConstant(w))));
        const OdeEnd e = odeTimeTo(o, chokedLimitPa(w) / psfPa(), ODE_STEPS_PER_TAU);
        odeChokeDev =
            std::max(odeChokeDev, std::fabs(relDev(e.time, isentropicTimeTo(w, chokedLimitPa(w)))));
    }
    v["lit_ode_tau"] = sci(std::max(odeTauDev, 1e-16), 0);
    v["lit_ode_tchoke"] = sci(std::max(odeChokeDev, 1e-16), 0);
    v["eff_gcr"] = signedSci(gcrEffectOnTimes(), 2);
    v["eff_r"] = signedSci(rEffectOnWeights(), 2);
    v["eff_rate"] = signedSci(constantsEffectOnRates(), 2);
    v["exact_gcr"] = fix(exactGc() * exactGasConstFps(), 2);
    v["molwt_air"] = fix(MOLWT_AIR, 2);
    v["air_r"] = fix(exactGasConstFps() / MOLWT_AIR, 2);

    // Free batch expansion of Bird, Stewart and Lightfoot.
    {
        const Vessel b = bslVessel();
        const CALCSTATE s = programStateOf(b);
        v["bsl_pres0"] = fix(s.PRES0, 2);
        v["bsl_temp0"] = fix(s.TEMP0, 0);
        v["bsl_c0"] = fix(soundSpeed0(b), 2);
        v["bsl_cstar"] = fix(chokeFactor(b.k), 5);
        v["bsl_m0"] = fix(initialMass(b), 3);
        v["bsl_m0_prog"] = fix(s.WT0 * LB_KG, 3);
        v["bsl_crit"] = fix(criticalRatio(b.k), 4);
        v["bsl_vol_m3"] = fix(b.volumeM3, 6);
        v["bsl_area_m2"] = fix(b.areaM2, 7);
        v["bsl_p0_pa"] = fix(b.p0Pa, 0);
        v["bsl_p_tau"] = fix(std::pow(1 + (b.k - 1) / 2, -2 * b.k / (b.k - 1)), 4);
        v["bsl_endpres_atm"] = fix(ENDPRES * psfPa() / ATM_PA, 4);
    }
    // The choked-tank example.
    {
        const Vessel k = chokedTankVessel();
        const Vessel kp = chokedTankVessel(TANK_HOLE_PRINTED_IN);
        const CALCSTATE s = programStateOf(k);
        v["tank_temp0"] = fix(s.TEMP0, 2);
        v["tank_pres0"] = fix(s.PRES0, 0);
        v["tank_c0_fts"] = fix(soundSpeed0(k) / FT_M, 1);
        v["tank_tau_exact"] = fix(timeConstant(k), 4);
        v["tank_tau_exact_printed_hole"] = fix(timeConstant(kp), 4);
        v["tank_area_ratio"] = signedSci(kp.areaM2 / k.areaM2 - 1, 2);
        v["tank_m0"] = fix(initialMass(k) / LB_KG, 5);
        v["tank_tau_rounding"] = sci(printedRounding(TANK_TAU_PRINTED, 0.01), 1);
        v["tank_endpres_psia"] = fix(ENDPRES / 144, 2);
        v["tank_t_choke"] = fix(programTimeTo(s, chokedLimitPa(k) / psfPa(), k.cd), 2);
        v["tank_t_end"] = fix(s.TDEPRESS * DISCHARGECOEF / k.cd, 2);
        v["tank_hole_in"] = fix(TANK_HOLE_IN, 5);
    }
}

void textbookValues(Values& v) {
    // Initial leak rate of the program against the textbook equation in SI units with exact
    // constants, at the same absolute state (the program's atmosphere of 1 kgf/cm2).
    const auto compare = [](const Case& c, const std::string& key, Values& v) {
        const CALCSTATE s = programState(c);
        const Typed in = typedOf(c);
        const double prog = programInitialRate(s);
        const double dM = in.diameterIn * IN_M;
        const double book =
            textbookChokedRate(DISCHARGECOEF, PI / 4 * dM * dM, (in.gaugeKgfcm2 + 1) * KGFCM2_PA,
                               in.k, in.molwt / 1000, in.tempC + KELVIN0);
        Factors f = exactFactors();
        f.atmKgfcm2 = 1;
        const double exactModel = closedForm(in, f, 0).rate0Kgs;
        v[key + "_dev"] = pct(relDev(prog, book), 3);
        v[key + "_exactmodel_dev"] = sci(std::fabs(relDev(exactModel, book)), 1);
        v[key + "_p0bar"] = sig((in.gaugeKgfcm2 + 1) * KGFCM2_PA / BAR_PA, 6);
        v[key + "_t0k"] = fix(in.tempC + KELVIN0, 2);
    };
    compare(workedExampleCase(), "tb_we", v);
    compare(nitrogenRunCase(), "tb_n2", v);
}

} // namespace zephran::validation
