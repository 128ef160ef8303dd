// SPDX-License-Identifier: GPL-3.0-or-later
// Section 2 of the document: the closed form against the integration of the mass balance.

#include "report.h"

#include "model/state.h"

#include <algorithm>
#include <cmath>

namespace zephran::validation {

void odeValues(Values& v) {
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
        t += row({c.name, c.typed.k, c.typed.diameter, c.typed.volume, c.typed.pressure,
                  c.typed.temperature, c.typed.molwt, sig(r.presDrop, 6), sig(r.tdepress, 9),
                  sig(r.odeEnd, 9), std::to_string(r.odeEndSteps), sci(r.devEnd, 1),
                  sci(r.devPres, 1), sci(r.devTemp, 1), sci(r.devWt, 1)});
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
    const Case& near = nearEndCase();
    const CALCSTATE sn = programState(near);
    v["near_pres0"] = fix(sn.PRES0, 3);
    v["near_relgap"] = sci(sn.PRES0 / ENDPRES - 1, 1);
    v["near_powgap"] = sci((std::pow(ENDPRES, sn.EXPP) - std::pow(sn.PRES0, sn.EXPP)) /
                               std::pow(sn.PRES0, sn.EXPP),
                           1);
    v["near_dev"] = sci(std::fabs(compareWithOde(near).devEnd), 1);

    // Fourth-order convergence of the integration towards the closed form.
    const Case& we = workedExampleCase();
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
    v["cd_scaling_dev"] =
        sci(std::fabs(relDev(sh.TDEPRESS * (DISCHARGECOEF / h.cdFit), e8.time)), 1);
    const Vessel tank = chokedTankVessel();
    const CALCSTATE st = programStateOf(tank);
    const OdeEnd e1 = odeTimeTo(odeOf(st, tank.cd), ENDPRES, ODE_STEPS_PER_TAU);
    v["cd1_scaling_dev"] =
        sci(std::fabs(relDev(st.TDEPRESS * (DISCHARGECOEF / tank.cd), e1.time)), 1);
}

} // namespace zephran::validation
