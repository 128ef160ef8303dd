#include "ode.h"

#include "state.h"

#include <cmath>

namespace zephran::validation {

Ode odeOf(const CALCSTATE& s, double cd) {
    Ode o{s.KRATIO, s.HOLEAREA, s.VOLUME, s.PRES0, s.MOLWT, s.TEMP0};
    o.cd = cd;
    o.m0 = o.p0 * o.volume * o.molwt / (o.r * o.t0);
    o.choke = std::pow(2 / (o.k + 1), (o.k + 1) / (2 * (o.k - 1)));
    return o;
}

GasState gasOf(const Ode& o, double m) {
    const double temp = o.t0 * std::pow(m / o.m0, o.k - 1);
    const double pres = m * o.r * temp / (o.molwt * o.volume);
    return {pres, temp, m};
}

double dmdt(const Ode& o, double m) {
    const GasState g = gasOf(o, m);
    return -o.cd * o.area * g.pres * std::sqrt(o.k * o.gc * o.molwt / (o.r * g.temp)) * o.choke;
}

double rk4Step(const Ode& o, double m, double h) {
    const double k1 = dmdt(o, m);
    const double k2 = dmdt(o, m + 0.5 * h * k1);
    const double k3 = dmdt(o, m + 0.5 * h * k2);
    const double k4 = dmdt(o, m + h * k3);
    return m + (h / 6) * (k1 + 2 * k2 + 2 * k3 + k4);
}

GasState odeAt(const Ode& o, double t, int steps) {
    double m = o.m0;
    const double h = t / steps;
    for (int i = 0; i < steps; ++i)
        m = rk4Step(o, m, h);
    return gasOf(o, m);
}

double odeTau(const Ode& o) {
    return o.m0 / -dmdt(o, o.m0);
}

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
const Case NEAR_END{
    "k 1.05, just above the end pressure", "1.05", "0.5", "2", "0.1367", "20", "58.12"};
const Case WORKED_EXAMPLE{"k 1.4, worked example", "1.4", "1", "10", "10", "30", "28"};
const Case NITROGEN_RUN{
    "k 1.4, nitrogen blowdown run", "1.4", "0.25", "0.0892", "151.957", "14.85", "28.013"};
} // namespace

const std::vector<Case>& odeCases() {
    static const std::vector<Case> cases{
        {"k 1.05, heavy gas", "1.05", "2", "50", "50", "40", "58.12"},
        NEAR_END,
        {"k 1.1, small hole, large vessel", "1.1", "0.1", "1000", "200", "25", "44.1"},
        {"k 1.2, large hole", "1.2", "6", "5", "20", "0", "30"},
        {"k 1.3, cold gas", "1.3", "3", "0.5", "100", "-50", "44.01"},
        {"k 1.31, methane", "1.31", "0.5", "10", "70", "15", "16.04"},
        WORKED_EXAMPLE,
        NITROGEN_RUN,
        {"k 1.41, hydrogen, 12 in hole, 0.01 m3", "1.41", "12", "0.01", "200", "20", "2.016"},
        {"k 1.67, helium, 200 kgf/cm2 g", "1.67", "1", "5", "200", "20", "4.003"},
        {"k 1.67, just above the end pressure", "1.67", "1", "1", "0.137", "20", "39.95"},
    };
    return cases;
}

const Case& workedExampleCase() {
    return WORKED_EXAMPLE;
}

const Case& nitrogenRunCase() {
    return NITROGEN_RUN;
}

const Case& nearEndCase() {
    return NEAR_END;
}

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
        const GasState g = odeAt(o, t, steps);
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
