// SPDX-License-Identifier: GPL-3.0-or-later
#include "literature.h"

#include "model/state.h"
#include "unitfactors.h"

#include <cmath>
#include <stdexcept>
#include <tuple>

namespace zephran::validation {

double textbookChokedRate(double cd, double areaM2, double p0Pa, double k, double molwtKgPerMol,
                          double t0K) {
    return cd * areaM2 * p0Pa *
           std::sqrt(k * molwtKgPerMol / (R_SI * t0K) * std::pow(2 / (k + 1), (k + 1) / (k - 1)));
}

double criticalRatio(double k) { return std::pow((k + 1) / 2, k / (k - 1)); }

double chokeFactor(double k) { return std::pow(2 / (k + 1), (k + 1) / (2 * (k - 1))); }

double soundSpeed0(const Vessel& v) { return std::sqrt(v.k * R_SI * v.t0K / (v.molwt / 1000)); }

double timeConstant(const Vessel& v) {
    return v.volumeM3 / (v.cd * v.areaM2 * soundSpeed0(v) * chokeFactor(v.k));
}

double initialMass(const Vessel& v) {
    return v.p0Pa * v.volumeM3 * (v.molwt / 1000) / (R_SI * v.t0K);
}

double isentropicTimeTo(const Vessel& v, double pPa) {
    return 2 * timeConstant(v) / (v.k - 1) * (std::pow(v.p0Pa / pPa, (v.k - 1) / (2 * v.k)) - 1);
}

double chokedLimitPa(const Vessel& v) { return v.ambientPa * criticalRatio(v.k); }

Vessel bslVessel() {
    return {.k = 1.4,
            .volumeM3 = 10 * FT3_M3,
            .areaM2 = 0.1 * FT2_M2,
            .p0Pa = 100 * ATM_PA,
            .t0K = 300,
            .molwt = MOLWT_AIR,
            .cd = 1,
            .ambientPa = ATM_PA};
}

Vessel chokedTankVessel(double holeIn) {
    const double d = holeIn * IN_M;
    return {.k = 1.4,
            .volumeM3 = 1.00 * FT3_M3,
            .areaM2 = PI / 4 * d * d,
            .p0Pa = 50 * PSI_PA,
            .t0K = (70 + 459.67) / 1.8,
            .molwt = MOLWT_AIR,
            .cd = 1,
            .ambientPa = 14.7 * PSI_PA};
}

CALCSTATE programStateOf(const Vessel& v) {
    CALCSTATE s;
    s.INPUTOK = TRUEFLAG;
    s.KRATIO = v.k;
    s.HOLEAREA = v.areaM2 / FT2_M2;
    s.VOLUME = v.volumeM3 / FT3_M3;
    s.PRES0 = v.p0Pa / psfPa();
    s.MOLWT = v.molwt;
    s.TEMP0 = v.t0K * 1.8;
    CALFUN(s);
    return s;
}

Ode exactOdeOf(const Vessel& v) {
    Ode o = odeOf(programStateOf(v), v.cd);
    o.r = exactGasConstFps();
    o.gc = exactGc();
    o.m0 = o.p0 * o.volume * o.molwt / (o.r * o.t0);
    return o;
}

double programTimeConstant(const CALCSTATE& s, double cd) {
    return s.WT0 / programInitialWeightRate(s, cd);
}

double programTimeTo(const CALCSTATE& s0, double p, double cd) {
    CALCSTATE s = s0;
    double lo = 0, hi = s0.TDEPRESS * (DISCHARGECOEF / cd);
    for (;;) {
        stateWithCd(s, hi, cd);
        if (s.PRES <= p)
            break;
        lo = hi, hi *= 2;
    }
    for (int i = 0; i < 200; ++i) {
        const double mid = 0.5 * (lo + hi);
        if (mid <= lo || mid >= hi)
            break;
        stateWithCd(s, mid, cd);
        (s.PRES > p ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

double gcrEffectOnTimes() { return std::sqrt(exactGc() * exactGasConstFps() / GCR) - 1; }

double rEffectOnWeights() { return exactGasConstFps() / GASCONST - 1; }

double constantsEffectOnRates() { return (1 + rEffectOnWeights()) / (1 + gcrEffectOnTimes()) - 1; }

double printedRounding(double printed, double lastDigit) { return 0.5 * lastDigit / printed; }

double deviation(const LiteratureCheck& c) { return c.program / c.reference - 1; }

std::vector<LiteratureCheck> literatureChecks() {
    std::vector<LiteratureCheck> rows;

    // Crowl and Louvar, Chemical Process Safety, choked flow of gas through a hole:
    // Qm = Cd A P0 sqrt(k M / (R T0) (2/(k+1))^((k+1)/(k-1))), SI units, exact constants,
    // at the same absolute state (the gauge pressure plus the program's atmosphere of
    // 1 kgf/cm2). The program's initial leak rate is the slope of STATEAT at t = 0, shown in
    // kg with its 0.454 kg/lb. Expected: the effect of all the program's unit factors, the
    // closed form with them against the closed form with exact ones.
    for (const auto& [key, name, c, quantity] :
         {std::tuple{"cl_we", "Crowl and Louvar: initial leak rate, worked example",
                     &workedExampleCase(), "initial leak rate, worked example, Cd 0.72"},
          std::tuple{"cl_n2", "Crowl and Louvar: initial leak rate, nitrogen run",
                     &nitrogenRunCase(), "initial leak rate, nitrogen run, Cd 0.72"}}) {
        const Typed in = typedOf(*c);
        const double dM = in.diameterIn * IN_M;
        Factors exact = exactFactors();
        exact.atmKgfcm2 = 1;
        rows.push_back({
            .key = key,
            .name = name,
            .source = "Crowl and Louvar, *Chemical Process Safety*, flow of gases through holes",
            .quantity = quantity,
            .unit = "kg/s",
            .referenceIs = "its equation, exact constants",
            .digits = 6,
            .program = programInitialRate(programState(*c)),
            .reference = textbookChokedRate(DISCHARGECOEF, PI / 4 * dM * dM,
                                            (in.gaugeKgfcm2 + 1) * KGFCM2_PA, in.k, in.molwt / 1000,
                                            in.tempC + KELVIN0),
            .expected =
                closedForm(in, programFactors(), 0).rate0Kgs / closedForm(in, exact, 0).rate0Kgs -
                1,
            .allowance = NUMERIC_ALLOWANCE,
            .expectedWhy = "the program's unit factors, Section 4",
            .allowanceWhy = "numerics",
        });
    }

    // Bird, Stewart and Lightfoot, Transport Phenomena, 2nd ed., section 15.5, free batch
    // expansion of an ideal gas: the closed forms above with Cd 1, evaluated with exact
    // constants, against the program's release law (CALFUN, STATEAT) with its 0.72 divided
    // out. Expected: the program's gc R (times) and R (weights), nothing else.
    {
        const Vessel v = bslVessel();
        const CALCSTATE s = programStateOf(v);
        const auto row = [](const char* key, const char* name, const char* quantity,
                            const char* unit, double program, double reference, double expected,
                            const char* expectedWhy) {
            return LiteratureCheck{
                .key = key,
                .name = name,
                .source = "Bird, Stewart and Lightfoot, *Transport Phenomena*, 2nd ed., 15.5",
                .quantity = quantity,
                .unit = unit,
                .referenceIs = "closed form, exact constants",
                .digits = 6,
                .program = program,
                .reference = reference,
                .expected = expected,
                .allowance = NUMERIC_ALLOWANCE,
                .expectedWhy = expectedWhy,
                .allowanceWhy = "numerics",
            };
        };
        rows.push_back(row("bsl_tau", "BSL 15.5: time constant", "time constant V / (A c0 C*)", "s",
                           programTimeConstant(s, v.cd), timeConstant(v), gcrEffectOnTimes(),
                           "the program's gc R"));
        rows.push_back(row("bsl_rate", "BSL 15.5: initial mass flow", "initial mass flow m0 / tau",
                           "kg/s", programInitialWeightRate(s, v.cd) * LB_KG,
                           initialMass(v) / timeConstant(v), constantsEffectOnRates(),
                           "the program's R and gc"));
        rows.push_back(row("bsl_tchoke", "BSL 15.5: time through the choked regime",
                           "time to fall to the end of choked flow (1 atm ambient)", "s",
                           programTimeTo(s, chokedLimitPa(v) / psfPa(), v.cd),
                           isentropicTimeTo(v, chokedLimitPa(v)), gcrEffectOnTimes(),
                           "the program's gc R"));
    }

    // The published choked-tank example (valve-stem hole 0.0938 in, air at 70 degF and
    // 50 psia in 1.00 ft3, k 1.40, Cd 1, ambient 14.7 psia): its printed time constant
    // 31.95 s is that of the isothermal start, tau = V / (A c0 C*); the program's isentropic
    // law starts with the same mass flow m0 / tau. Allowance: the printed 31.95 s may lie half
    // a unit of its last digit from the value behind it. Expected: the program's constants,
    // and for the hole as printed its area, since 0.0938 in is 3/32 in rounded.
    {
        const Vessel v = chokedTankVessel(TANK_HOLE_IN);
        const Vessel printedHole = chokedTankVessel(TANK_HOLE_PRINTED_IN);
        const CALCSTATE s = programStateOf(v);
        const auto row = [](const char* key, const char* name, const char* quantity,
                            const char* unit, const char* referenceIs, int digits, double program,
                            double reference, double expected, double allowance,
                            const char* expectedWhy, const char* allowanceWhy) {
            return LiteratureCheck{
                .key = key,
                .name = name,
                .source = "published choked-tank example",
                .quantity = quantity,
                .unit = unit,
                .referenceIs = referenceIs,
                .digits = digits,
                .program = program,
                .reference = reference,
                .expected = expected,
                .allowance = allowance,
                .expectedWhy = expectedWhy,
                .allowanceWhy = allowanceWhy,
            };
        };
        const double tauRounding = printedRounding(TANK_TAU_PRINTED, 0.01);
        const char* tauWhy = "rounding of the printed 31.95 s";
        rows.push_back(row("tank_tau", "choked tank: time constant, hole 3/32 in",
                           "time constant, hole 3/32 in", "s", "printed", 6,
                           programTimeConstant(s, v.cd), TANK_TAU_PRINTED, gcrEffectOnTimes(),
                           tauRounding, "the program's gc R", tauWhy));
        rows.push_back(row("tank_tau_printed",
                           "choked tank: time constant, hole 0.0938 in as printed",
                           "time constant, hole 0.0938 in as printed", "s", "printed", 6,
                           programTimeConstant(programStateOf(printedHole), v.cd), TANK_TAU_PRINTED,
                           (1 + gcrEffectOnTimes()) * (v.areaM2 / printedHole.areaM2) - 1,
                           tauRounding, "0.0938 in for 3/32 in, and the program's gc R", tauWhy));
        rows.push_back(
            row("tank_rate", "choked tank: initial mass flow is initial mass over time constant",
                "initial mass flow = m0 / 31.95 s (m0 of the ideal gas, exact R)", "lb/s",
                "m0 / printed time constant", 6, programInitialWeightRate(s, v.cd),
                initialMass(v) / LB_KG / TANK_TAU_PRINTED, constantsEffectOnRates(), tauRounding,
                "the program's R and gc", tauWhy));
        // Not a result of the program: the pressure at which its choked law stops holding.
        // Allowance: the printed 27.8 psia has three digits.
        rows.push_back(row("tank_choke", "choked tank: choked down to 27.8 psia",
                           "end of choked flow, 14.7 psia x ((k+1)/2)^(k/(k-1))", "psia", "printed",
                           4, chokedLimitPa(v) / PSI_PA, TANK_CHOKE_PRINTED, 0,
                           printedRounding(TANK_CHOKE_PRINTED, 0.1), "",
                           "rounding of the printed 27.8 psia"));
    }
    return rows;
}

const LiteratureCheck& literatureCheck(const std::vector<LiteratureCheck>& rows,
                                       const std::string& key) {
    for (const LiteratureCheck& c : rows)
        if (c.key == key)
            return c;
    throw std::runtime_error("no literature row " + key);
}

} // namespace zephran::validation
