// SPDX-License-Identifier: GPL-3.0-or-later
#include "ode.h"

#include "model/state.h"

#include <cmath>

namespace zephran::validation {

Ode odeOf(const CALCSTATE& s, double cd) {
    Ode o{s.KRATIO, s.HOLEAREA, s.VOLUME, s.PRES0, s.MOLWT, s.TEMP0};
    o.cd = cd;
    o.m0 = o.p0 * o.volume * o.molwt / (o.r * o.t0);
    o.choke = std::pow(2 / (o.k + 1), (o.k + 1) / (2 * (o.k - 1)));
    return o;
}

OdeState gasOf(const Ode& o, double m) {
    const double temp = o.t0 * std::pow(m / o.m0, o.k - 1);
    const double pres = m * o.r * temp / (o.molwt * o.volume);
    return {pres, temp, m};
}

double dmdt(const Ode& o, double m) {
    const OdeState g = gasOf(o, m);
    return -o.cd * o.area * g.pres * std::sqrt(o.k * o.gc * o.molwt / (o.r * g.temp)) * o.choke;
}

double rk4Step(const Ode& o, double m, double h) {
    const double k1 = dmdt(o, m);
    const double k2 = dmdt(o, m + 0.5 * h * k1);
    const double k3 = dmdt(o, m + 0.5 * h * k2);
    const double k4 = dmdt(o, m + h * k3);
    return m + (h / 6) * (k1 + 2 * k2 + 2 * k3 + k4);
}

OdeState odeAt(const Ode& o, double t, int steps) {
    double m = o.m0;
    const double h = t / steps;
    for (int i = 0; i < steps; ++i)
        m = rk4Step(o, m, h);
    return gasOf(o, m);
}

double odeTau(const Ode& o) { return o.m0 / -dmdt(o, o.m0); }

OdeEnd odeTimeTo(const Ode& o, double pend, int stepsPerTau) {
    if (o.p0 <= pend)
        return {0, 0};
    const double h = odeTau(o) / stepsPerTau;
    double m = o.m0;
    double t = 0;
    long steps = 0;
    for (;;) {
        const double next = rk4Step(o, m, h);
        if (gasOf(o, next).pres <= pend)
            break;
        m = next;
        t += h;
        ++steps;
    }
    double lo = 0, hi = h; // pressure at the end of a step of lo is above pend, of hi not
    for (int i = 0; i < 200 && hi - lo > 0; ++i) {
        const double mid = 0.5 * (lo + hi);
        if (mid <= lo || mid >= hi)
            break;
        if (gasOf(o, rk4Step(o, m, mid)).pres > pend)
            lo = mid;
        else
            hi = mid;
    }
    return {t + 0.5 * (lo + hi), steps + 1};
}

namespace {
const Case NEAR_END{"k 1.05, just above the end pressure",
                    {.k = "1.05",
                     .diameter = "0.5",
                     .volume = "2",
                     .pressure = "0.1367",
                     .molwt = "58.12",
                     .temperature = "20",
                     .elapsed = ""}};
const Case WORKED_EXAMPLE{"k 1.4, worked example",
                          {.k = "1.4",
                           .diameter = "1",
                           .volume = "10",
                           .pressure = "10",
                           .molwt = "28",
                           .temperature = "30",
                           .elapsed = ""}};
const Case NITROGEN_RUN{"k 1.4, nitrogen blowdown run",
                        {.k = "1.4",
                         .diameter = "0.25",
                         .volume = "0.0892",
                         .pressure = "151.957",
                         .molwt = "28.013",
                         .temperature = "14.85",
                         .elapsed = ""}};
} // namespace

const std::vector<Case>& odeCases() {
    static const std::vector<Case> cases{
        {"k 1.05, heavy gas",
         {.k = "1.05",
          .diameter = "2",
          .volume = "50",
          .pressure = "50",
          .molwt = "58.12",
          .temperature = "40",
          .elapsed = ""}},
        NEAR_END,
        {"k 1.1, small hole, large vessel",
         {.k = "1.1",
          .diameter = "0.1",
          .volume = "1000",
          .pressure = "200",
          .molwt = "44.1",
          .temperature = "25",
          .elapsed = ""}},
        {"k 1.2, large hole",
         {.k = "1.2",
          .diameter = "6",
          .volume = "5",
          .pressure = "20",
          .molwt = "30",
          .temperature = "0",
          .elapsed = ""}},
        {"k 1.3, cold gas",
         {.k = "1.3",
          .diameter = "3",
          .volume = "0.5",
          .pressure = "100",
          .molwt = "44.01",
          .temperature = "-50",
          .elapsed = ""}},
        {"k 1.31, methane",
         {.k = "1.31",
          .diameter = "0.5",
          .volume = "10",
          .pressure = "70",
          .molwt = "16.04",
          .temperature = "15",
          .elapsed = ""}},
        WORKED_EXAMPLE,
        NITROGEN_RUN,
        {"k 1.41, hydrogen, 12 in hole, 0.01 m3",
         {.k = "1.41",
          .diameter = "12",
          .volume = "0.01",
          .pressure = "200",
          .molwt = "2.016",
          .temperature = "20",
          .elapsed = ""}},
        {"k 1.67, helium, 200 kgf/cm2 g",
         {.k = "1.67",
          .diameter = "1",
          .volume = "5",
          .pressure = "200",
          .molwt = "4.003",
          .temperature = "20",
          .elapsed = ""}},
        {"k 1.67, just above the end pressure",
         {.k = "1.67",
          .diameter = "1",
          .volume = "1",
          .pressure = "0.137",
          .molwt = "39.95",
          .temperature = "20",
          .elapsed = ""}},
    };
    return cases;
}

const Case& workedExampleCase() { return WORKED_EXAMPLE; }

const Case& nitrogenRunCase() { return NITROGEN_RUN; }

const Case& nearEndCase() { return NEAR_END; }

const std::vector<double>& odeFractions() {
    static const std::vector<double> f{0.1, 0.3, 0.6, 1.0};
    return f;
}

OdeComparison compareWithOde(const Case& c, int steps, int stepsPerTau) {
    OdeComparison r;
    r.s = programState(c);
    r.tdepress = r.s.TDEPRESS;
    r.presDrop = r.s.PRES0 / ENDPRES;
    const Ode o = odeOf(r.s);
    const OdeEnd end = odeTimeTo(o, ENDPRES, stepsPerTau);
    r.odeEnd = end.time;
    r.odeEndSteps = end.steps;
    r.devEnd = relDev(r.tdepress, r.odeEnd);
    CALCSTATE s = r.s;
    for (double f : odeFractions()) {
        const double t = f * r.tdepress;
        STATEAT(s, t);
        const OdeState g = odeAt(o, t, steps);
        r.devPres = std::fmax(r.devPres, std::fabs(relDev(s.PRES, g.pres)));
        r.devTemp = std::fmax(r.devTemp, std::fabs(relDev(s.TEMP, g.temp)));
        r.devWt = std::fmax(r.devWt, std::fabs(relDev(s.WT, g.wt)));
    }
    return r;
}

double weightDevWithSteps(const Case& c, int steps) {
    CALCSTATE s = programState(c);
    const Ode o = odeOf(s);
    STATEAT(s, s.TDEPRESS);
    return std::fabs(relDev(odeAt(o, s.TDEPRESS, steps).wt, s.WT));
}

} // namespace zephran::validation
