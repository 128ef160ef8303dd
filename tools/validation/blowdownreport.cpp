// SPDX-License-Identifier: GPL-3.0-or-later
// Section 5 of the document: the program against the measured nitrogen blowdown of Haque et
// al. (1992), and the curves of its plots.

#include "report.h"

#include "model/state.h"

#include <algorithm>
#include <cmath>

namespace zephran::validation {

namespace {

// The time at which the program's pressure has fallen to p (lbf/ft2), from the program's
// own law PRES^EXPP = PRES0^EXPP + RELCOEF t.
double programTimeAtPressure(const CALCSTATE& s, double p) {
    return (std::pow(p, s.EXPP) - std::pow(s.PRES0, s.EXPP)) / RELCOEF(s);
}

// The run's initial weight of gas as an ideal gas with exact R, kg.
double idealInitialMass(const Haque& h) {
    return h.p0Bar * BAR_PA * h.volumeM3 * (h.molwt / 1000) / (R_SI * h.t0K);
}

// The run's conditions and the texts typed for them.
void runConditionValues(const Haque& h, Values& v) {
    const TypedInputs ty = haqueTyped(h);
    v["n2_p0"] = fix(h.p0Bar, 0);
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
}

// The program's internal values and their meaning in the run's units.
void programInputValues(const Haque& h, const CALCSTATE& s, Values& v) {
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
}

// The program's results for the run: initial weight (ideal and real gas), times, the end
// state, and where its gas passes nitrogen's boiling point and the end of choked flow.
void programResultValues(const Haque& h, const CALCSTATE& s, Values& v) {
    const double wt0Ideal = idealInitialMass(h);
    const double z0 = pengRobinsonZ(h.t0K, h.p0Bar * BAR_PA);
    v["n2_wt0"] = fix(WTKG(s.WT0), 3);
    v["n2_wt0_ideal"] = fix(wt0Ideal, 3);
    v["n2_wt0_pr"] = fix(wt0Ideal / z0, 3);
    v["n2_z0"] = fix(z0, 4);
    v["n2_td"] = fix(s.TDEPRESS, 2);
    v["n2_td08"] = fix(s.TDEPRESS * DISCHARGECOEF / h.cdFit, 2);
    v["n2_tempend_k"] = fix(shownKelvin(s.TEMPEND), 2);
    v["n2_wtend"] = fix(WTKG(s.WTEND), 3);
    v["n2_tb"] = fix(N2_TB, 3);
    v["n2_tc"] = fix(N2_TC, 1);
    v["n2_pc_bar"] = fix(N2_PC / BAR_PA, 2);
    v["n2_omega"] = fix(N2_OMEGA, 3);
    // Time at which the model's gas is colder than nitrogen's normal boiling point.
    const double tbR = (N2_TB - KELVIN0) * DEGRPERDEGC + DEGRATZEROC;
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
    v["n2_t_crit08"] = fix(programTimeAtPressure(s, pCritPsf) * DISCHARGECOEF / h.cdFit, 1);
    v["end_vs_crit"] = fix(endPresBar() / h.ambientBar, 3);
}

// The pressure table, program against measurement, with Cd 0.72 and Cd 0.8.
void pressureValues(const Haque& h, const CALCSTATE& s, const HaqueSeries& d, Values& v) {
    std::string pt =
        header({"time, s", "measured, bar abs", "program (Cd " + fix(DISCHARGECOEF, 2) + ")",
                "deviation", "Cd " + fix(h.cdFit, 1) + " by scaling", "deviation"},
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
        if (p.t <= s.TDEPRESS * DISCHARGECOEF / h.cdFit) {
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
}

// The temperature table: program, isentropic expansion at the measured pressure, and the
// compressibility of the measured states.
void temperatureValues(const Haque& h, const CALCSTATE& s, const HaqueSeries& d, Values& v) {
    std::string tt = header({"time, s", "measured (low in vessel), K",
                             "program (Cd " + fix(DISCHARGECOEF, 2) + "), K",
                             "program - measured, K", "Cd " + fix(h.cdFit, 1) + " by scaling, K",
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
        if (p.t <= s.TDEPRESS * DISCHARGECOEF / h.cdFit) {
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
    v["t_n"] = std::to_string(d.temp.size());
    v["t_worst"] = fix(std::fabs(worst), 0), v["t_tworst"] = fix(tWorst, 1);
    v["t_worst_sign"] = worst < 0 ? "below" : "above";
    v["t_early_limit"] = fix(earlyLimit, 0);
    v["t_early_agree"] = fix(earlyAgree, 1);
    v["t_isen_early"] = fix(isenEarly, 1);
    v["t_isen_late"] = fix(isenLate, 0);
    v["t_min"] = fix(minMeas, 1), v["t_tmin"] = fix(tMin, 1);
    v["z_min"] = fix(zmin, 3), v["z_max"] = fix(zmax, 3), v["z_tmin"] = fix(tzmin, 1);
    v["z_press_effect"] = fix(100 * (1 - zmin), 1) + " %";
}

// Heat capacities: the vessel wall against the gas.
void wallHeatValues(const Haque& h, Values& v) {
    const double wt0Ideal = idealInitialMass(h);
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

} // namespace

void haqueValues(const Sources& src, Values& v) {
    const Haque h;
    const CALCSTATE s = haqueState(h);
    const HaqueSeries d = haqueData(src);
    runConditionValues(h, v);
    programInputValues(h, s, v);
    programResultValues(h, s, v);
    pressureValues(h, s, d, v);
    temperatureValues(h, s, d, v);
    wallHeatValues(h, v);
}

std::string haqueCurveCsv(double cd, int points) {
    const CALCSTATE s0 = haqueState();
    const double end = s0.TDEPRESS * DISCHARGECOEF / cd;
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

std::string isentropicAtMeasuredCsv(const Sources& src) {
    const Haque h;
    const HaqueSeries d = haqueData(src);
    std::string out = "time_s,temperature_K\n";
    for (const Point& p : d.temp)
        out += fix(p.t, 4) + "," +
               fix(h.t0K * std::pow(interpolate(d.pres, p.t) / h.p0Bar, (h.k - 1) / h.k), 3) + "\n";
    return out;
}

std::string markersCsv() {
    const Haque h;
    std::string out = "what,value\n";
    out += "end_pressure_bar," + fix(endPresBar(), 5) + "\n";
    out += "choke_limit_bar," + fix(h.ambientBar * criticalRatio(h.k), 5) + "\n";
    out += "n2_boiling_K," + fix(N2_TB, 3) + "\n";
    out += "end_pressure_psf," + fix(ENDPRES, 0) + "\n";
    out += "ambient_bar," + fix(h.ambientBar, 3) + "\n";
    out += "cd_program," + fix(DISCHARGECOEF, 2) + "\n";
    out += "cd_fit," + fix(h.cdFit, 1) + "\n";
    out += "p0_bar," + fix(h.p0Bar, 0) + "\n";
    out += "t0_K," + fix(h.t0K, 0) + "\n";
    out += "hole_mm," + fix(h.holeMm, 2) + "\n";
    return out;
}

} // namespace zephran::validation
