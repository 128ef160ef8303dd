#pragma once

// Every number of docs/validation.md: computed here from the references of reference.h and
// the program's own routines, formatted, and put into the document's template
// docs/validation/validation.md.in in place of its {{name}} marks. The tool in this folder
// prints or writes the result; tests/model/tst_validation_literature.cpp checks that the
// committed docs/validation.md is exactly what this code renders.

#include "reference.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace zephran::validation {

// ---------------------------------------------------------------------------------------
// Number texts, independent of the C locale.

inline std::string fix(double x, int decimals) {
    char buf[96];
    const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, decimals);
    std::string s(buf, r.ptr);
    if (s.find_first_not_of("-0.") == std::string::npos && s[0] == '-')
        s.erase(0, 1); // no "-0.0"
    return s;
}

inline std::string sci(double x, int decimals) {
    char buf[96];
    const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, decimals);
    const std::string s(buf, r.ptr);
    // to_chars writes 1.5e-13 and 2.0e+01: the exponent without its plus sign and leading
    // zeros, and none at all for e+00.
    const auto e = s.find('e');
    const std::string mant = s.substr(0, e);
    const int exp = std::stoi(s.substr(e + 1));
    if (exp == 0)
        return mant;
    return mant + "e" + std::to_string(exp);
}

// n significant digits; fixed notation from 1e-4 up to 1e7, otherwise d.de-N.
inline std::string sig(double x, int n) {
    if (x == 0)
        return "0";
    char buf[96];
    const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, n - 1);
    const std::string s(buf, r.ptr);
    const int exp = std::stoi(s.substr(s.find('e') + 1));
    if (exp < -4 || exp >= 7)
        return sci(x, n - 1);
    return fix(x, std::max(0, n - 1 - exp));
}

// The shortest text that reads back as x (1.05, 0.01, 1000).
inline std::string plain(double x) {
    char buf[96];
    const auto r = std::to_chars(buf, buf + sizeof buf, x);
    return std::string(buf, r.ptr);
}

inline std::string signedText(const std::string& s) {
    return (s[0] == '-' || s == "0" || s.find_first_not_of("0.") == std::string::npos) ? s
                                                                                       : "+" + s;
}

// A relative quantity as a signed percentage with `decimals` decimals.
inline std::string pct(double rel, int decimals) {
    return signedText(fix(100 * rel, decimals)) + " %";
}

// A relative quantity as a signed percentage with n significant digits.
inline std::string pctSig(double rel, int n) {
    return signedText(sig(100 * rel, n)) + " %";
}

// ---------------------------------------------------------------------------------------
// The document's values.

using Values = std::map<std::string, std::string>;

struct Sources {
    std::string dataDir; // docs/validation/data
};

inline std::string row(const std::vector<std::string>& cells) {
    std::string s = "|";
    for (const auto& c : cells)
        s += " " + c + " |";
    return s + "\n";
}

inline std::string header(const std::vector<std::string>& cells, const std::string& align) {
    std::string s = row(cells) + "|";
    for (char a : align)
        s += a == 'r' ? "---:|" : a == 'c' ? ":---:|" : "---|";
    return s + "\n";
}

// The time at which the program's pressure has fallen to p (lbf/ft2), from the program's
// own law PRES^EXPP = PRES0^EXPP + RELCOEF t.
inline double programTimeAtPressure(const CALCSTATE& s, double p) {
    return (std::pow(p, s.EXPP) - std::pow(s.PRES0, s.EXPP)) / RELCOEF(s);
}

// A case's name without its leading "k 1.4, ".
inline std::string shortName(const Case& c) {
    const std::string n = c.name;
    const auto comma = n.find(", ");
    return comma == std::string::npos ? n : n.substr(comma + 2);
}

// ---- 1. Constants and the derivation ----------------------------------------------------
inline void constantValues(Values& v) {
    v["cd"] = fix(CD, 2);
    v["gasconst"] = fix(GASCONST, 0);
    v["gc"] = fix(GC, 2);
    v["gcr"] = fix(GCR, 2);
    v["endpres"] = fix(ENDPRES, 0);
    v["endpres_bar"] = fix(endPresBar(), 4);
    v["tol"] = sci(ODE_TOLERANCE, 0);
    v["ode_steps"] = std::to_string(ODE_STEPS);
    v["ode_steps_tau"] = std::to_string(ODE_STEPS_PER_TAU);
    v["ode_ncases"] = std::to_string(odeCases().size());
    v["ode_nfractions"] = std::to_string(odeFractions().size());
    std::string fr;
    for (std::size_t i = 0; i < odeFractions().size(); ++i)
        fr += (i ? ", " : "") + fix(odeFractions()[i], 1);
    v["ode_fractions"] = fr;
    v["exact_gc"] = fix(exactGc(), 5);
    v["exact_r"] = fix(exactGasConstFps(), 3);
    v["r_si"] = fix(R_SI, 9);
    const Factors pf = programFactors();
    v["f_pi"] = "22/7";
    v["f_kg"] = fix(pf.kgPerLb, 3);
    v["f_degr0"] = fix(pf.degR0, 0);
    v["f_psf"] = fix(pf.psfPerKgfcm2, 2);
    v["f_kgf"] = fix(pf.kgfcm2PerPsf, 9);
    v["f_atm"] = fix(pf.atmKgfcm2, 0);
    v["f_atm_exact"] = fix(exactFactors().atmKgfcm2, 3);
}

// ---- 2. The integration table -------------------------------------------------------------
inline void odeValues(Values& v) {
    std::string t =
        header({"case", "k", "hole, in", "volume, m3", "pressure, kgf/cm2 g", "temperature, degC",
                "mol. weight", "PRES0 / 2328", "TDEPRESS, s", "RK4 time to 2328, s", "RK4 steps",
                "time: rel. dev.", "pressure: max rel. dev.", "temperature: max rel. dev.",
                "weight left: max rel. dev."},
               "lrrrrrrrrrrrrrr");
    double maxState = 0, maxEnd = 0, maxEndNotNear = 0;
    double kmin = 1e9, kmax = 0, dmin = 1e9, dmax = 0, vmin = 1e9, vmax = 0, pmin = 1e9, pmax = 0;
    double tdmin = 1e300, tdmax = 0;
    for (const Case& c : odeCases()) {
        const OdeComparison r = compareWithOde(c);
        const double st = std::max({r.devPres, r.devTemp, r.devWt});
        maxState = std::max(maxState, st);
        maxEnd = std::max(maxEnd, std::fabs(r.devEnd));
        if (r.presDrop > 1.01)
            maxEndNotNear = std::max(maxEndNotNear, std::fabs(r.devEnd));
        const Typed in = typedOf(c);
        kmin = std::min(kmin, in.k), kmax = std::max(kmax, in.k);
        dmin = std::min(dmin, in.diameterIn), dmax = std::max(dmax, in.diameterIn);
        vmin = std::min(vmin, in.volumeM3), vmax = std::max(vmax, in.volumeM3);
        pmin = std::min(pmin, in.gaugeKgfcm2), pmax = std::max(pmax, in.gaugeKgfcm2);
        tdmin = std::min(tdmin, r.tdepress), tdmax = std::max(tdmax, r.tdepress);
        t += row({c.name, c.k, c.diameter, c.volume, c.pressure, c.temperature, c.molwt,
                  sig(r.presDrop, 6), sig(r.tdepress, 9), sig(r.odeEnd, 9),
                  std::to_string(r.odeEndSteps), sci(r.devEnd, 1), sci(r.devPres, 1),
                  sci(r.devTemp, 1), sci(r.devWt, 1)});
    }
    v["ode_table"] = t;
    v["ode_max_state"] = sci(maxState, 1);
    v["ode_max_end"] = sci(maxEnd, 1);
    v["ode_max_end_not_near"] = sci(maxEndNotNear, 1);
    v["ode_kmin"] = plain(kmin), v["ode_kmax"] = plain(kmax);
    v["ode_dmin"] = plain(dmin), v["ode_dmax"] = plain(dmax);
    v["ode_vmin"] = plain(vmin), v["ode_vmax"] = plain(vmax);
    v["ode_pmin"] = plain(pmin), v["ode_pmax"] = plain(pmax);
    v["ode_tdmin"] = sig(tdmin, 3), v["ode_tdmax"] = sig(tdmax, 3);
    v["ode_tdmax_days"] = sig(tdmax / 86400, 3);

    // The near-end cases: TDEPRESS is a small difference of two nearly equal powers.
    const Case& near = odeCases()[1];
    const CALCSTATE sn = programState(near);
    v["near_pres0"] = fix(sn.PRES0, 3);
    v["near_relgap"] = sci(sn.PRES0 / ENDPRES - 1, 1);
    v["near_powgap"] = sci((std::pow(ENDPRES, sn.EXPP) - std::pow(sn.PRES0, sn.EXPP)) /
                               std::pow(sn.PRES0, sn.EXPP),
                           1);
    v["near_dev"] = sci(std::fabs(compareWithOde(near).devEnd), 1);

    // Fourth-order convergence of the integration towards the closed form.
    const Case& we = odeCases()[6];
    std::string conv = header({"RK4 steps to TDEPRESS", "relative deviation of the weight left",
                               "ratio to the next finer"},
                              "rrr");
    const int steps[] = {10, 20, 40, 80, 160};
    std::vector<double> devs;
    for (int n : steps)
        devs.push_back(weightDevWithSteps(we, n));
    for (std::size_t i = 0; i < devs.size(); ++i) {
        conv += row({std::to_string(steps[i]), sci(devs[i], 2),
                     i + 1 < devs.size() ? fix(devs[i] / devs[i + 1], 1) : ""});
    }
    double rmin = 1e9, rmax = 0;
    for (std::size_t i = 0; i + 1 < devs.size(); ++i)
        rmin = std::min(rmin, devs[i] / devs[i + 1]), rmax = std::max(rmax, devs[i] / devs[i + 1]);
    v["conv_ratio_min"] = fix(rmin, 1);
    v["conv_ratio_max"] = fix(rmax, 1);
    v["conv_table"] = conv;
    v["conv_case"] = shortName(we);

    // Scaling of the discharge coefficient, checked by integration (used for Cd 0.8 below).
    const CALCSTATE sh = haqueState();
    const Haque h;
    const OdeEnd e8 = odeTimeTo(odeOf(sh, h.cdFit), ENDPRES, ODE_STEPS_PER_TAU);
    v["cd_scaling_dev"] = sci(std::fabs(relDev(sh.TDEPRESS * (CD / h.cdFit), e8.time)), 1);
    const Vessel tank = chokedTankVessel();
    const CALCSTATE st = programStateOf(tank);
    const OdeEnd e1 = odeTimeTo(odeOf(st, tank.cd), ENDPRES, ODE_STEPS_PER_TAU);
    v["cd1_scaling_dev"] = sci(std::fabs(relDev(st.TDEPRESS * (CD / tank.cd), e1.time)), 1);
}

// ---- 3. The reference table from the literature ------------------------------------------
inline std::string signedSci(double x, int decimals) {
    return x == 0 ? "0" : signedText(sci(x, decimals));
}

inline const LiteratureCheck& checkNamed(const std::vector<LiteratureCheck>& rows,
                                         const std::string& name) {
    for (const LiteratureCheck& c : rows)
        if (c.name == name)
            return c;
    throw std::runtime_error("no literature row " + name);
}

inline void literatureValues(Values& v) {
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
    for (const auto& [key, name] : std::vector<std::pair<std::string, std::string>>{
             {"cl_we", "Crowl and Louvar: initial leak rate, worked example"},
             {"cl_n2", "Crowl and Louvar: initial leak rate, nitrogen run"},
             {"bsl_tau", "BSL 15.5: time constant"},
             {"bsl_rate", "BSL 15.5: initial mass flow"},
             {"bsl_tchoke", "BSL 15.5: time through the choked regime"},
             {"tank_tau", "choked tank: time constant, hole 3/32 in"},
             {"tank_tau_printed", "choked tank: time constant, hole 0.0938 in as printed"},
             {"tank_rate", "choked tank: initial mass flow is initial mass over time constant"},
             {"tank_choke", "choked tank: choked down to 27.8 psia"}}) {
        const LiteratureCheck& c = checkNamed(rows, name);
        v[key + "_prog"] = sig(c.program, c.digits);
        v[key + "_ref"] =
            c.referenceIs == "printed" ? plain(c.reference) : sig(c.reference, c.digits);
        v[key + "_dev"] = signedSci(deviation(c), 1);
        v[key + "_left"] = signedSci(deviation(c) - c.expected, 1);
        v[key + "_allow"] = sci(c.allowance, 1);
    }
    // The closed forms against the integration of the mass balance with exact constants.
    double odeTauDev = 0, odeChokeDev = 0;
    for (const Vessel& w : {bslVessel(), chokedTankVessel()}) {
        const Ode o = exactOdeOf(w);
        odeTauDev = std::max(odeTauDev, std::fabs(relDev(odeTau(o), timeConstant(w))));
        const OdeEnd e = odeTimeTo(o, chokedLimitPa(w) / psfPa(), ODE_STEPS_PER_TAU);
        odeChokeDev = std::max(odeChokeDev,
                               std::fabs(relDev(e.time, isentropicTimeTo(w, chokedLimitPa(w)))));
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
        v["tank_m0_prog"] = fix(s.WT0, 5);
        v["tank_tau_rounding"] = sci(printedRounding(TANK_TAU_PRINTED, 0.01), 1);
        v["tank_pchoke"] = fix(chokedLimitPa(k) / PSI_PA, 3);
        v["tank_endpres_psia"] = fix(ENDPRES / 144, 2);
        v["tank_t_choke"] = fix(programTimeTo(s, chokedLimitPa(k) / psfPa(), k.cd), 2);
        v["tank_t_end"] = fix(s.TDEPRESS * CD / k.cd, 2);
        v["tank_hole_in"] = fix(TANK_HOLE_IN, 5);
    }
}

// ---- 4. The program's unit factors (and the textbook case's details) -----------------------
struct FactorRow {
    const char* what;
    std::string program, exact;
    double rel; // (program - exact) / exact of the factor itself, or NaN
    void (*toExact)(Factors&);
};

inline void textbookValues(Values& v) {
    // Initial leak rate of the program against the textbook equation in SI units with exact
    // constants, at the same absolute state (the program's atmosphere of 1 kgf/cm2).
    const auto compare = [](const Case& c, const std::string& key, Values& v) {
        const CALCSTATE s = programState(c);
        const Typed in = typedOf(c);
        const double prog = programInitialRate(s);
        const double dM = in.diameterIn * 0.0254;
        const double book =
            textbookChokedRate(CD, PI / 4 * dM * dM, (in.gaugeKgfcm2 + 1) * KGFCM2_PA, in.k,
                               in.molwt / 1000, in.tempC + KELVIN0);
        Factors f = exactFactors();
        f.atmKgfcm2 = 1;
        const double exactModel = closedForm(in, f, 0).rate0Kgs;
        v[key + "_prog"] = sig(prog, 6);
        v[key + "_book"] = sig(book, 6);
        v[key + "_dev"] = pct(relDev(prog, book), 3);
        v[key + "_exactmodel_dev"] = sci(std::fabs(relDev(exactModel, book)), 1);
        v[key + "_p0bar"] = sig((in.gaugeKgfcm2 + 1) * KGFCM2_PA / BAR_PA, 6);
        v[key + "_t0k"] = fix(in.tempC + KELVIN0, 2);
    };
    compare(odeCases()[6], "tb_we", v);
    compare(odeCases()[7], "tb_n2", v);
}

inline void unitFactorValues(Values& v) {
    const Case& we = odeCases()[6];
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
        v["uf_all_rate"] = pctSig(relDev(p.rate0Kgs, e.rate0Kgs), 2);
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
    v["uf_case_p"] = we.pressure;
    v["uf_case_inputs"] = std::string("k ") + we.k + ", " + we.diameter + " in, " + we.volume +
                          " m3, " + we.pressure + " kgf/cm2 g, " + we.temperature +
                          " degC, molecular weight " + we.molwt;

    // The program's own round trip: 10 kgf/cm2 g in, PRESKGF out.
    const CALCSTATE s = programState(we);
    v["uf_roundtrip"] = sig(PRESKGF(s.PRES0), 9);
    v["uf_roundtrip_dev"] = sig(PRESKGF(s.PRES0) - 10, 2);
    v["uf_temp_offset_k"] = fix((492 - 491.67) / 1.8, 3);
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

// ---- 5. The nitrogen blowdown ----------------------------------------------------------------
struct HaqueSeries {
    std::vector<Point> pres, temp;
};

inline HaqueSeries haqueData(const Sources& src) {
    return {readCsv(src.dataDir + "/nitrogen-blowdown-pressure.csv"),
            readCsv(src.dataDir + "/nitrogen-blowdown-gas-temperature-low.csv")};
}

inline void haqueValues(const Sources& src, Values& v) {
    const Haque h;
    const HaqueTyped ty = haqueTyped(h);
    const CALCSTATE s = haqueState(h);
    const HaqueSeries d = haqueData(src);

    v["n2_p0"] = fix(h.p0Bar, 0);
    v["n2_p0_pa"] = fix(h.p0Bar * BAR_PA, 0);
    v["n2_t0"] = fix(h.t0K, 0);
    v["n2_v"] = fix(h.volumeM3, 4);
    v["n2_len"] = fix(h.lengthM, 3);
    v["n2_id"] = fix(h.innerDiameterM, 3);
    v["n2_wall_mm"] = fix(h.wallM * 1000, 0);
    v["n2_geomv"] = fix(PI / 4 * h.innerDiameterM * h.innerDiameterM * h.lengthM, 5);
    v["n2_hole_mm"] = fix(h.holeMm, 2);
    v["n2_amb"] = fix(h.ambientBar, 3);
    v["n2_cdfit"] = fix(h.cdFit, 1);
    v["n2_k"] = fix(h.k, 1);
    v["n2_m"] = fix(h.molwt, 3);
    v["n2_m_alt"] = fix(std::round(h.molwt), 0);
    v["ty_k"] = ty.k, v["ty_d"] = ty.diameter, v["ty_v"] = ty.volume;
    v["ty_p"] = ty.pressure, v["ty_t"] = ty.temperature, v["ty_m"] = ty.molwt;
    v["n2_p0_kgfabs"] = fix(h.p0Bar * BAR_PA / KGFCM2_PA, 4);
    v["kgfcm2_bar"] = fix(KGFCM2_PA / BAR_PA, 6);
    v["kelvin0"] = fix(KELVIN0, 2);
    v["mm_in"] = fix(25.4, 1);

    // Program's internal values and their meaning in the run's units.
    v["in_pres0"] = fix(s.PRES0, 2);
    v["in_pres0_bar"] = fix(s.PRES0 * psfPa() / BAR_PA, 5);
    v["in_pres0_dev"] = pctSig(relDev(s.PRES0 * psfPa() / BAR_PA, h.p0Bar), 2);
    v["in_temp0"] = fix(s.TEMP0, 2);
    v["in_temp0_k"] = fix(s.TEMP0 / 1.8, 3);
    v["in_vol"] = fix(s.VOLUME, 5);
    v["in_vol_m3"] = fix(s.VOLUME * FT_M * FT_M * FT_M, 7);
    v["in_area"] = sci(s.HOLEAREA, 5);
    v["in_area_mm2"] = fix(s.HOLEAREA * FT_M * FT_M * 1e6, 3);
    v["in_area_exact_mm2"] = fix(PI / 4 * h.holeMm * h.holeMm, 3);
    v["in_area_dev"] =
        pctSig(relDev(s.HOLEAREA * FT_M * FT_M * 1e6, PI / 4 * h.holeMm * h.holeMm), 2);

    // Program's results for the run.
    const double wt0Ideal = h.p0Bar * BAR_PA * h.volumeM3 * (h.molwt / 1000) / (R_SI * h.t0K);
    const double z0 = pengRobinsonZ(h.t0K, h.p0Bar * BAR_PA);
    v["n2_wt0"] = fix(WTKG(s.WT0), 3);
    v["n2_wt0_ideal"] = fix(wt0Ideal, 3);
    v["n2_wt0_pr"] = fix(wt0Ideal / z0, 3);
    v["n2_z0"] = fix(z0, 4);
    v["n2_td"] = fix(s.TDEPRESS, 2);
    v["n2_td08"] = fix(s.TDEPRESS * CD / h.cdFit, 2);
    v["n2_tempend_k"] = fix(shownKelvin(s.TEMPEND), 2);
    v["n2_wtend"] = fix(WTKG(s.WTEND), 3);
    v["n2_tb"] = fix(N2_TB, 3);
    v["n2_tc"] = fix(N2_TC, 1);
    v["n2_pc_bar"] = fix(N2_PC / BAR_PA, 2);
    v["n2_omega"] = fix(N2_OMEGA, 3);
    // Time at which the model's gas is colder than nitrogen's normal boiling point.
    const double tbR = (N2_TB - KELVIN0) * 1.8 + 492;
    const double pAtTb = s.PRES0 * std::pow(tbR / s.TEMP0, 1 / s.EXPT);
    v["n2_t_tb"] = fix(programTimeAtPressure(s, pAtTb), 1);
    v["n2_p_tb"] = fix(shownBarAbs(pAtTb), 2);
    // End of choked flow into the run's ambient.
    const double crit = criticalRatio(h.k);
    const double pCritBar = h.ambientBar * crit;
    const double pCritPsf = pCritBar * BAR_PA / psfPa();
    v["crit_ratio"] = fix(crit, 3);
    v["n2_pcrit"] = fix(pCritBar, 3);
    v["n2_t_crit"] = fix(programTimeAtPressure(s, pCritPsf), 1);
    v["n2_t_crit08"] = fix(programTimeAtPressure(s, pCritPsf) * CD / h.cdFit, 1);
    v["end_vs_crit"] = fix(endPresBar() / h.ambientBar, 3);

    // Pressure table.
    std::string pt = header({"time, s", "measured, bar abs", "program (Cd " + v["cd"] + ")",
                             "deviation", "Cd " + v["n2_cdfit"] + " by scaling", "deviation"},
                            "rrrrrr");
    double maxPos = -1e9, maxNeg = 1e9, tPos = 0, tNeg = 0;
    double firstBelow = -1;
    double maxNeg08 = 1e9, tNeg08 = 0;
    double lastMeasT = 0, lastMeasP = 0;
    for (const Point& p : d.pres) {
        CALCSTATE a = s;
        std::string m72 = "(ended)", d72 = "", m80 = "(ended)", d80 = "";
        if (p.t <= s.TDEPRESS) {
            STATEAT(a, p.t);
            const double m = shownBarAbs(a.PRES);
            const double dev = relDev(m, p.value);
            m72 = fix(m, 2), d72 = pct(dev, 1);
            if (p.t > 1) { // the first point stands before the fall has begun
                if (dev > maxPos)
                    maxPos = dev, tPos = p.t;
                if (dev < maxNeg)
                    maxNeg = dev, tNeg = p.t;
                if (dev < 0 && firstBelow < 0)
                    firstBelow = p.t;
            }
        }
        if (p.t <= s.TDEPRESS * CD / h.cdFit) {
            stateWithCd(a, p.t, h.cdFit);
            const double m = shownBarAbs(a.PRES);
            m80 = fix(m, 2), d80 = pct(relDev(m, p.value), 1);
            if (p.t > 1 && relDev(m, p.value) < maxNeg08)
                maxNeg08 = relDev(m, p.value), tNeg08 = p.t;
        }
        pt += row({fix(p.t, 2), fix(p.value, 2), m72, d72, m80, d80});
        lastMeasT = p.t, lastMeasP = p.value;
    }
    v["p_table"] = pt;
    v["p_n"] = std::to_string(d.pres.size());
    v["t_n"] = std::to_string(d.temp.size());
    v["p_maxpos"] = pct(maxPos, 1), v["p_tpos"] = fix(tPos, 1);
    v["p_maxneg"] = pct(maxNeg, 1), v["p_tneg"] = fix(tNeg, 1);
    v["p_firstbelow"] = fix(firstBelow, 1);
    v["p_maxneg08"] = pct(maxNeg08, 1), v["p_tneg08"] = fix(tNeg08, 1);
    {
        // Before the program's pressure first falls below the measured one.
        double early = 0, tEarly = 0;
        for (const Point& p : d.pres) {
            if (p.t <= 1)
                continue;
            if (p.t >= firstBelow)
                break;
            CALCSTATE a = s;
            STATEAT(a, p.t);
            early = std::max(early, std::fabs(relDev(shownBarAbs(a.PRES), p.value)));
            tEarly = p.t;
        }
        v["p_early_max"] = fix(100 * early, 0) + " %";
        v["p_early_t"] = fix(tEarly, 0);
    }
    v["p_last_t"] = fix(lastMeasT, 1);
    v["p_last_p"] = fix(lastMeasP, 2);
    {
        CALCSTATE a = s;
        STATEAT(a, d.pres[0].t);
        v["p_first_t"] = fix(d.pres[0].t, 2);
        v["p_first_meas"] = fix(d.pres[0].value, 2);
        v["p_first_model"] = fix(shownBarAbs(a.PRES), 2);
        stateWithCd(a, d.pres[1].t, h.cdFit);
        v["p_second_t"] = fix(d.pres[1].t, 1);
        v["p_second_dev08"] = pct(relDev(shownBarAbs(a.PRES), d.pres[1].value), 1);
    }

    // Temperature table.
    std::string tt =
        header({"time, s", "measured (low in vessel), K", "program (Cd " + v["cd"] + "), K",
                "program - measured, K", "Cd " + v["n2_cdfit"] + " by scaling, K",
                "isentropic at the measured pressure, K", "measured - isentropic, K",
                "Z (Peng-Robinson) at measured P, T"},
               "rrrrrrrr");
    double worst = 0, tWorst = 0, earlyAgree = 0, minMeas = 1e9, tMin = 0;
    double isenEarly = 0, isenLate = 0, zmin = 10, zmax = 0, tzmin = 0;
    const double earlyLimit = 11; // s: the first two points after the start
    const double expt = (h.k - 1) / h.k;
    for (const Point& p : d.temp) {
        CALCSTATE a = s;
        std::string m72 = "(ended)", d72 = "", m80 = "(ended)";
        if (p.t <= s.TDEPRESS) {
            STATEAT(a, p.t);
            const double m = shownKelvin(a.TEMP);
            m72 = fix(m, 1), d72 = signedText(fix(m - p.value, 1));
            if (std::fabs(m - p.value) > std::fabs(worst))
                worst = m - p.value, tWorst = p.t;
            if (p.t <= earlyLimit)
                earlyAgree = std::max(earlyAgree, std::fabs(m - p.value));
        }
        if (p.t <= s.TDEPRESS * CD / h.cdFit) {
            stateWithCd(a, p.t, h.cdFit);
            m80 = fix(shownKelvin(a.TEMP), 1);
        }
        const double pm = interpolate(d.pres, p.t);
        const double isen = h.t0K * std::pow(pm / h.p0Bar, expt);
        const double z = pengRobinsonZ(p.value, pm * BAR_PA);
        if (p.t <= earlyLimit)
            isenEarly = std::max(isenEarly, std::fabs(p.value - isen));
        isenLate = std::max(isenLate, p.value - isen);
        if (p.value < minMeas)
            minMeas = p.value, tMin = p.t;
        if (z < zmin)
            zmin = z, tzmin = p.t;
        zmax = std::max(zmax, z);
        tt += row({fix(p.t, 2), fix(p.value, 1), m72, d72, m80, fix(isen, 1),
                   signedText(fix(p.value - isen, 1)), fix(z, 3)});
    }
    v["t_table"] = tt;
    v["t_worst"] = fix(std::fabs(worst), 0), v["t_tworst"] = fix(tWorst, 1);
    v["t_worst_sign"] = worst < 0 ? "below" : "above";
    v["t_early_limit"] = fix(earlyLimit, 0);
    v["t_early_agree"] = fix(earlyAgree, 1);
    v["t_isen_early"] = fix(isenEarly, 1);
    v["t_isen_late"] = fix(isenLate, 0);
    v["t_min"] = fix(minMeas, 1), v["t_tmin"] = fix(tMin, 1);
    v["z_min"] = fix(zmin, 3), v["z_max"] = fix(zmax, 3), v["z_tmin"] = fix(tzmin, 1);
    v["z_press_effect"] = fix(100 * (1 - zmin), 1) + " %";

    // Heat capacities: the vessel wall against the gas.
    const double dOut = h.innerDiameterM + 2 * h.wallM;
    const double steel =
        PI / 4 * (dOut * dOut - h.innerDiameterM * h.innerDiameterM) * h.lengthM * STEEL_DENSITY;
    const double cv = R_SI / (h.molwt / 1000) / (h.k - 1);
    v["steel_rho"] = fix(STEEL_DENSITY, 0);
    v["steel_cp"] = fix(STEEL_CP, 0);
    v["steel_mass"] = fix(steel, 0);
    v["steel_heat"] = fix(steel * STEEL_CP / 1000, 0);
    v["gas_cv"] = fix(cv, 0);
    v["gas_heat"] = fix(wt0Ideal * cv / 1000, 1);
    v["heat_ratio"] = fix(steel * STEEL_CP / (wt0Ideal * cv), 0);
}

// The curves for the plots: time, pressure (bar abs), temperature (K), each as the program
// shows them. Written as CSV by the tool.
inline std::string haqueCurveCsv(double cd, int points = 400) {
    const CALCSTATE s0 = haqueState();
    const double end = s0.TDEPRESS * CD / cd;
    std::string out = "time_s,pressure_bar_abs,temperature_K\n";
    for (int i = 0; i <= points; ++i) {
        const double t = end * i / points;
        CALCSTATE a = s0;
        stateWithCd(a, t, cd);
        out += fix(t, 4) + "," + fix(shownBarAbs(a.PRES), 5) + "," + fix(shownKelvin(a.TEMP), 3) +
               "\n";
    }
    return out;
}

inline std::string isentropicAtMeasuredCsv(const Sources& src) {
    const Haque h;
    const HaqueSeries d = haqueData(src);
    std::string out = "time_s,temperature_K\n";
    for (const Point& p : d.temp)
        out += fix(p.t, 4) + "," +
               fix(h.t0K * std::pow(interpolate(d.pres, p.t) / h.p0Bar, (h.k - 1) / h.k), 3) + "\n";
    return out;
}

inline std::string markersCsv() {
    const Haque h;
    std::string out = "what,value\n";
    out += "end_pressure_bar," + fix(endPresBar(), 5) + "\n";
    out += "choke_limit_bar," + fix(h.ambientBar * criticalRatio(h.k), 5) + "\n";
    out += "n2_boiling_K," + fix(N2_TB, 3) + "\n";
    out += "end_pressure_psf," + fix(ENDPRES, 0) + "\n";
    out += "ambient_bar," + fix(h.ambientBar, 3) + "\n";
    out += "cd_program," + fix(CD, 2) + "\n";
    out += "cd_fit," + fix(h.cdFit, 1) + "\n";
    out += "p0_bar," + fix(h.p0Bar, 0) + "\n";
    out += "t0_K," + fix(h.t0K, 0) + "\n";
    out += "hole_mm," + fix(h.holeMm, 2) + "\n";
    return out;
}

// ---------------------------------------------------------------------------------------
inline Values allValues(const Sources& src) {
    Values v;
    constantValues(v);
    odeValues(v);
    textbookValues(v);
    literatureValues(v);
    unitFactorValues(v);
    haqueValues(src, v);
    return v;
}

// Replaces every {{name}} of the template; a mark without a value is an error.
inline std::string render(const std::string& templ, const Values& v) {
    std::string out;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t open = templ.find("{{", pos);
        if (open == std::string::npos) {
            out += templ.substr(pos);
            break;
        }
        const std::size_t close = templ.find("}}", open);
        if (close == std::string::npos)
            throw std::runtime_error("unclosed {{ in the template");
        out += templ.substr(pos, open - pos);
        const std::string name = templ.substr(open + 2, close - open - 2);
        const auto it = v.find(name);
        if (it == v.end())
            throw std::runtime_error("no value for {{" + name + "}}");
        std::string value = it->second;
        if (!value.empty() && value.back() == '\n') // a table: its own lines
            value.pop_back();
        out += value;
        pos = close + 2;
    }
    return out;
}

inline std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline std::string renderDocument(const std::string& sourceDir) {
    const Sources src{sourceDir + "/docs/validation/data"};
    return render(readText(sourceDir + "/docs/validation/validation.md.in"), allValues(src));
}

} // namespace zephran::validation
