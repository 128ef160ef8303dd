// SPDX-License-Identifier: GPL-3.0-or-later
// Section 6 of the document: the vessel model (src/vessel) against the measured blowdowns,
// beside the program's fixed model, and the curves of its plots.

#include "report.h"

#include "blowdown.h"
#include "model/state.h"
#include "vessel/measuredruns.h"

#include <algorithm>
#include <cmath>

namespace zephran::validation {

namespace {

using vessel::MeasuredRun;
using vessel::RunAgreement;

// A number as typed: fixed decimals without trailing zeros.
std::string typedText(double x, int decimals) {
    std::string s = fix(x, decimals);
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0')
            s.pop_back();
        if (s.back() == '.')
            s.pop_back();
    }
    return s;
}

// The run's conditions typed into the program's boxes: the absolute pressure to kgf/cm2 g with
// the program's atmosphere of 1 kgf/cm2 (so that the program's absolute pressure is the
// run's), K to degC, mm to in. The nitrogen run is typed as Section 5 types it.
TypedInputs typedFor(std::size_t index, const MeasuredRun& run) {
    if (index == 0)
        return haqueTyped();
    const vessel::VesselCase& c = run.vesselCase;
    TypedInputs t;
    t.k = typedText(c.k, 3);
    t.diameter = typedText(c.holeDiameter * 1000 / 25.4, 4);
    t.volume = typedText(c.volume, 4);
    t.pressure = typedText(c.initialPressure / KGFCM2_PA - 1, 3);
    t.temperature = typedText(c.initialTemperature - KELVIN0, 2);
    t.molwt = typedText(c.molecularWeight, 3);
    return t;
}

const std::vector<RunAgreement>& agreements() {
    static const std::vector<RunAgreement> a = [] {
        std::vector<RunAgreement> out;
        for (const MeasuredRun& r : vessel::measuredRuns())
            out.push_back(vessel::agreementWith(r));
        return out;
    }();
    return a;
}

const char* prefix(std::size_t i) { return i == 0 ? "vn2_" : "vh2_"; }

// The fixed model's state at t, in bar abs and K as the program shows them; "(ended)" past
// its end pressure.
struct Shown {
    bool ended;
    double pressure, temperature;
};
Shown fixedAt(const CALCSTATE& s, double t) {
    if (t > s.TDEPRESS)
        return {true, 0, 0};
    const GasState g = gasStateAt(s, t);
    return {false, shownBarAbs(g.pressure), shownKelvin(g.temperature)};
}

std::string runTables(std::size_t index, const MeasuredRun& run, const RunAgreement& a,
                      const CALCSTATE& fixedState, Values& v) {
    const std::string p = prefix(index);
    std::string pt = header({"t, s", "measured, bar", "vessel model, bar", "deviation",
                             "fixed model, bar", "deviation"},
                            "rrrrrr");
    for (const vessel::PointAgreement& x : a.pressure) {
        const Shown f = fixedAt(fixedState, x.time);
        pt += row({fix(x.time, 2), sig(x.measured, 4), sig(x.model, 4), pct(x.deviation, 1),
                   f.ended ? "(ended)" : sig(f.pressure, 4),
                   f.ended ? "" : pct(f.pressure / x.measured - 1, 1)});
    }
    v[p + "p_table"] = pt;
    std::string gt = run.gasBand
                         ? header({"t, s", "measured low, K", "measured high, K", "vessel model, K",
                                   "outside the band, K", "fixed model, K"},
                                  "rrrrrr")
                         : header({"t, s", "measured mean, K", "vessel model, K", "deviation, K",
                                   "fixed model, K"},
                                  "rrrrr");
    for (const vessel::PointAgreement& x : a.gas) {
        const Shown f = fixedAt(fixedState, x.time);
        const std::string fixed = f.ended ? "(ended)" : fix(f.temperature, 1);
        if (run.gasBand)
            gt += row({fix(x.time, 2), fix(x.measured, 1), fix(x.high, 1), fix(x.model, 1),
                       signedText(fix(x.deviation, 1)), fixed});
        else
            gt += row({fix(x.time, 2), fix(x.measured, 1), fix(x.model, 1),
                       signedText(fix(x.deviation, 1)), fixed});
    }
    v[p + "g_table"] = gt;
    std::string wt = header({"t, s", "measured, K", "vessel model, K", "deviation, K"}, "rrrr");
    for (const vessel::PointAgreement& x : a.wall)
        wt += row(
            {fix(x.time, 2), fix(x.measured, 2), fix(x.model, 2), signedText(fix(x.deviation, 2))});
    v[p + "w_table"] = wt;
    std::string st = a.wallInner.empty()
                         ? std::string()
                         : header({"t, s", "inner measured, K", "inner model, K", "deviation, K",
                                   "outer measured, K", "outer model, K", "deviation, K"},
                                  "rrrrrrr");
    for (std::size_t k = 0; k < a.wallInner.size() && k < a.wallOuter.size(); ++k) {
        const vessel::PointAgreement &x = a.wallInner[k], &y = a.wallOuter[k];
        st += row({fix(x.time, 2), fix(x.measured, 2), fix(x.model, 2),
                   signedText(fix(x.deviation, 2)), fix(y.measured, 2), fix(y.model, 2),
                   signedText(fix(y.deviation, 2))});
    }
    v[p + "s_table"] = st;
    return pt;
}

} // namespace

void vesselValues(Values& v) {
    const auto& runs = vessel::measuredRuns();
    v["v_fit_min_bar"] = fix(vessel::FIT_MIN_PRESSURE / 1e5, 0);
    v["v_cd_low"] = fix(vessel::FIT_CD_LOW, 2);
    v["v_cd_high"] = fix(vessel::FIT_CD_HIGH, 1);
    v["v_p_limit"] = fix(100 * vessel::PRESSURE_LIMIT, 0) + " %";
    v["v_band"] = fix(vessel::GAS_BAND_WIDENING, 0);
    v["v_mean"] = fix(vessel::GAS_MEAN_LIMIT, 0);
    v["v_wall"] = fix(vessel::WALL_LIMIT, 0);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const MeasuredRun& run = runs[i];
        const RunAgreement& a = agreements()[i];
        const std::string p = prefix(i);
        const CALCSTATE fixedState = programState({run.name.c_str(), typedFor(i, run)});
        v[p + "source"] = run.source;
        v[p + "conditions"] = run.conditions;
        v[p + "cd"] = fix(a.fittedCd, 3);
        v[p + "cd_lit"] = fix(run.literatureCd, 2);
        v[p + "fit_runs"] = std::to_string(a.fitRuns);
        v[p + "p_worst"] = fix(100 * a.worstPressure, 1) + " %";
        v[p + "g_worst"] = fix(a.worstGas, 1);
        v[p + "w_worst"] = fix(a.worstWall, 1);
        v[p + "wi_worst"] = a.wallInner.empty() ? "not measured" : fix(a.worstWallInner, 1) + " K";
        v[p + "wo_worst"] = a.wallOuter.empty() ? "not measured" : fix(a.worstWallOuter, 1) + " K";
        v[p + "surfaces"] = a.wallInner.empty()
                                ? "not measured"
                                : std::string(a.wallInnerOk ? "inner met" : "inner NOT met") +
                                      (a.wallOuterOk ? ", outer met" : ", outer NOT met");
        v[p + "min_inner"] = fix(a.result.events.lowestWallInnerTemperature.value, 1);
        v[p + "min_inner_t"] = fix(a.result.events.lowestWallInnerTemperature.time, 1);
        v[p + "verdict"] = a.ok() ? "met at every point"
                                  : std::string("NOT met:") + (a.pressureOk ? "" : " pressure") +
                                        (a.gasOk ? "" : " gas temperature") +
                                        (a.wallOk ? "" : " wall temperature");
        const vessel::VesselEvents& e = a.result.events;
        v[p + "min_gas"] = fix(e.lowestGasTemperature.value, 1);
        v[p + "min_gas_t"] = fix(e.lowestGasTemperature.time, 1);
        v[p + "min_wall"] = fix(e.lowestWallTemperature.value, 1);
        v[p + "min_wall_t"] = fix(e.lowestWallTemperature.time, 1);
        v[p + "choked_until"] =
            e.chokedToEnd ? "to the end of the record" : "until " + fix(e.chokedUntil, 1) + " s";
        v[p + "fixed_td"] = fix(fixedState.TDEPRESS, 1);
        v[p + "fixed_tend"] = fix(shownKelvin(fixedState.TEMPEND), 1);
        v[p + "mass0"] = sig(e.initialMass, 4);
        v[p + "wall_mass"] = sig(a.result.wallMass, 4);
        const TypedInputs ty = typedFor(i, run);
        v[p + "typed"] = "k " + ty.k + ", hole " + ty.diameter + " in, volume " + ty.volume +
                         " m3, " + ty.pressure + " kgf/cm2 g, " + ty.temperature +
                         " degC, molecular weight " + ty.molwt;
        runTables(i, run, a, fixedState, v);
    }
}

std::string vesselCurveCsv(std::size_t index) {
    const RunAgreement& a = agreements().at(index);
    std::string out = "time_s,pressure_bar_abs,gas_temperature_K,wall_temperature_K\n";
    for (const vessel::Sample& s : a.result.series)
        out += fix(s.time, 4) + "," + fix(s.pressure / 1e5, 5) + "," + fix(s.gasTemperature, 3) +
               "," + fix(s.wallTemperature, 3) + "\n";
    return out;
}

std::string fixedCurveCsv(std::size_t index, int points) {
    const MeasuredRun& run = vessel::measuredRuns().at(index);
    const CALCSTATE s = programState({run.name.c_str(), typedFor(index, run)});
    double last = 0;
    for (const vessel::MeasuredPoint& p : run.pressure)
        last = std::max(last, p.time);
    const double end = std::min(s.TDEPRESS, last);
    std::string out = "time_s,pressure_bar_abs,temperature_K\n";
    for (int i = 0; i <= points; ++i) {
        const double t = end * i / points;
        const GasState g = gasStateAt(s, t);
        out += fix(t, 4) + "," + fix(shownBarAbs(g.pressure), 5) + "," +
               fix(shownKelvin(g.temperature), 3) + "\n";
    }
    return out;
}

} // namespace zephran::validation
