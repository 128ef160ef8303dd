#pragma once

// Independent references for the validation of the release model (docs/validation.md):
// a Runge-Kutta integration of the model's differential equation, the closed form with
// exchangeable unit factors, the textbook choked-flow equation in SI units, the choked
// discharge of a vessel in closed form with the literature cases built on it (the reference
// table), the nitrogen blowdown run of Haque et al. (1992) converted to the program's inputs,
// and small property helpers (Peng-Robinson compressibility, wall heat capacity).
//
// Header only, standard library and the model's headers: used by tools/validation (which
// prints every number of the document) and by tests/model/tst_validation_*.cpp.
// Nothing here changes or re-implements src/: the program's values always come from
// CONVERTINPUTS, CALFUN and STATEAT themselves.

#include "calcstate.h"
#include "inputs.h"
#include "release.h"
#include "state.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace zephran::validation {

// ---------------------------------------------------------------------------------------
// The program's constants as src/model uses them (release.h gives GASCONST and ENDPRES).
inline constexpr double CD = 0.72;            // discharge coefficient, in RELCOEF
inline constexpr double GCR = 49702.65;       // gc x R = 32.17 x 1545, in GASFACT
inline constexpr double GC = 32.17;           // lb ft / (lbf s2), gc of the program
inline constexpr double ODE_TOLERANCE = 1e-6; // relative agreement asked of the closed form

// Exact conversion factors (definitions of the international foot, pound, kilogram-force).
inline constexpr double FT_M = 0.3048;
inline constexpr double LB_KG = 0.45359237;
inline constexpr double LBF_N = 4.4482216152605;
inline constexpr double G_N = 9.80665;       // m/s2, standard gravity
inline constexpr double KGFCM2_PA = 98066.5; // 1 kgf/cm2 in Pa
inline constexpr double ATM_PA = 101325.0;   // standard atmosphere
inline constexpr double BAR_PA = 1e5;
inline constexpr double R_SI = 8.314462618; // J/(mol K), CODATA 2018 (exact)
inline constexpr double KELVIN0 = 273.15;
inline constexpr double PI = 3.14159265358979323846;

// 1 lbf/ft2 in Pa.
inline double psfPa() {
    return LBF_N / (FT_M * FT_M);
}
// lbf/ft2 per kgf/cm2, 2048.16...
inline double exactPsfPerKgfcm2() {
    return KGFCM2_PA / psfPa();
}
inline double exactFt3PerM3() {
    return 1 / (FT_M * FT_M * FT_M);
}
// R in ft lbf / (lbmol degR): J -> ft lbf, mol -> lbmol (1000 x lb in kg), K -> degR.
inline double exactGasConstFps() {
    return R_SI * (1000 * LB_KG) / (LBF_N * FT_M) / 1.8;
}
// gc in lb ft / (lbf s2), 32.174...
inline double exactGc() {
    return G_N / FT_M;
}
// ENDPRES of the program in bar absolute (exact conversion).
inline double endPresBar() {
    return ENDPRES * psfPa() / BAR_PA;
}

// ---------------------------------------------------------------------------------------
// Typed inputs and the program's own state.

// The six texts a user types (the elapsed time is given separately).
struct Case {
    const char* name;
    const char* k;
    const char* diameter;    // in
    const char* volume;      // m3
    const char* pressure;    // kgf/cm2 g
    const char* temperature; // degC
    const char* molwt;
};

inline CALCSTATE programState(const Case& c, const char* elapsedMinutes = "0") {
    CALCSTATE s;
    s.INPUTOK = TRUEFLAG;
    CONVERTINPUTS(s,
                  {c.k, c.diameter, c.volume, c.pressure, c.molwt, c.temperature, elapsedMinutes});
    CALFUN(s);
    return s;
}

// ---------------------------------------------------------------------------------------
// Numerical integration of the mass balance, written from the physics alone:
//   dm/dt = -Cd A P sqrt(k gc M / (R T)) (2/(k+1))^((k+1)/(2(k-1)))
// with P V M = m R T (ideal gas) and T = T0 (P/P0)^((k-1)/k) (isentropic). Eliminating P
// between the two gives T = T0 (m/m0)^(k-1); P then follows from the gas law.
struct Ode {
    double k, area, volume, p0, molwt, t0; // program's internal units (ft2, ft3, lbf/ft2, degR)
    double cd = CD;
    double r = GASCONST;
    double gc = GCR / GASCONST; // 32.17, as the program's 49702.65 implies
    double m0 = 0;              // lb, from the gas law
    double choke = 0;           // (2/(k+1))^((k+1)/(2(k-1)))
};

inline Ode odeOf(const CALCSTATE& s, double cd = CD) {
    Ode o{s.KRATIO, s.HOLEAREA, s.VOLUME, s.PRES0, s.MOLWT, s.TEMP0};
    o.cd = cd;
    o.m0 = o.p0 * o.volume * o.molwt / (o.r * o.t0);
    o.choke = std::pow(2 / (o.k + 1), (o.k + 1) / (2 * (o.k - 1)));
    return o;
}

struct GasState {
    double pres; // lbf/ft2 abs
    double temp; // degR
    double wt;   // lb
};

inline GasState gasOf(const Ode& o, double m) {
    const double temp = o.t0 * std::pow(m / o.m0, o.k - 1);
    const double pres = m * o.r * temp / (o.molwt * o.volume);
    return {pres, temp, m};
}

inline double dmdt(const Ode& o, double m) {
    const GasState g = gasOf(o, m);
    return -o.cd * o.area * g.pres * std::sqrt(o.k * o.gc * o.molwt / (o.r * g.temp)) * o.choke;
}

// One classical fourth-order Runge-Kutta step of size h from weight m.
inline double rk4Step(const Ode& o, double m, double h) {
    const double k1 = dmdt(o, m);
    const double k2 = dmdt(o, m + 0.5 * h * k1);
    const double k3 = dmdt(o, m + 0.5 * h * k2);
    const double k4 = dmdt(o, m + h * k3);
    return m + (h / 6) * (k1 + 2 * k2 + 2 * k3 + k4);
}

// The state at time t after `steps` equal RK4 steps from the initial state.
inline GasState odeAt(const Ode& o, double t, int steps) {
    double m = o.m0;
    const double h = t / steps;
    for (int i = 0; i < steps; ++i)
        m = rk4Step(o, m, h);
    return gasOf(o, m);
}

// Initial time constant m0 / |dm/dt(0)|, s: the scale of the step.
inline double odeTau(const Ode& o) {
    return o.m0 / -dmdt(o, o.m0);
}

struct OdeEnd {
    double time; // s at which the pressure reaches pend
    long steps;  // RK4 steps taken, the last one shortened
};

// Time for the integrated pressure to fall to pend: steps of tau / stepsPerTau until the
// next step would pass pend, then the last step's length found by bisection so that the
// RK4 step ends on pend. For p0 <= pend the answer is 0 (the integration only goes forward).
inline OdeEnd odeTimeTo(const Ode& o, double pend, int stepsPerTau) {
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

// ---------------------------------------------------------------------------------------
// The cases of the integration table: k 1.05 to 1.67, holes of 0.1 to 12 in, vessels of
// 0.01 to 1000 m3, gauge pressures from just above the end pressure to 200 kgf/cm2 g.
inline const std::vector<Case>& odeCases() {
    static const std::vector<Case> cases{
        {"k 1.05, heavy gas", "1.05", "2", "50", "50", "40", "58.12"},
        {"k 1.05, just above the end pressure", "1.05", "0.5", "2", "0.1367", "20", "58.12"},
        {"k 1.1, small hole, large vessel", "1.1", "0.1", "1000", "200", "25", "44.1"},
        {"k 1.2, large hole", "1.2", "6", "5", "20", "0", "30"},
        {"k 1.3, cold gas", "1.3", "3", "0.5", "100", "-50", "44.01"},
        {"k 1.31, methane", "1.31", "0.5", "10", "70", "15", "16.04"},
        {"k 1.4, worked example", "1.4", "1", "10", "10", "30", "28"},
        {"k 1.4, nitrogen blowdown run", "1.4", "0.25", "0.0892", "151.957", "14.85", "28.013"},
        {"k 1.41, hydrogen, 12 in hole, 0.01 m3", "1.41", "12", "0.01", "200", "20", "2.016"},
        {"k 1.67, helium, 200 kgf/cm2 g", "1.67", "1", "5", "200", "20", "4.003"},
        {"k 1.67, just above the end pressure", "1.67", "1", "1", "0.137", "20", "39.95"},
    };
    return cases;
}

// Fractions of TDEPRESS at which the states are compared.
inline const std::vector<double>& odeFractions() {
    static const std::vector<double> f{0.1, 0.3, 0.6, 1.0};
    return f;
}

inline constexpr int ODE_STEPS = 20000;        // RK4 steps to each comparison time
inline constexpr int ODE_STEPS_PER_TAU = 4000; // for the time to the end pressure

inline double relDev(double a, double ref) {
    return (a - ref) / ref;
}

struct OdeComparison {
    CALCSTATE s;         // the program's state after CALFUN
    double tdepress = 0; // the program's TDEPRESS, s
    double odeEnd = 0;   // integrated time to ENDPRES, s
    long odeEndSteps = 0;
    double devEnd = 0;  // relative deviation of TDEPRESS from the integration
    double devPres = 0; // largest |relative deviation| of STATEAT from the integration
    double devTemp = 0;
    double devWt = 0;
    double presDrop = 0; // PRES0 / ENDPRES
};

inline OdeComparison compareWithOde(const Case& c, int steps = ODE_STEPS,
                                    int stepsPerTau = ODE_STEPS_PER_TAU) {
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

// Deviation of the RK4 weight from STATEAT's at TDEPRESS with a given number of steps: shows
// the fourth-order convergence of the integration towards the closed form.
inline double weightDevWithSteps(const Case& c, int steps) {
    CALCSTATE s = programState(c);
    const Ode o = odeOf(s);
    STATEAT(s, s.TDEPRESS);
    return std::fabs(relDev(odeAt(o, s.TDEPRESS, steps).wt, s.WT));
}

// ---------------------------------------------------------------------------------------
// The closed form with exchangeable unit factors, from typed numbers: with the program's
// factors it gives the program's values (to rounding), with exact ones the physical values
// the same model gives. Outputs are in the user's units, formed as the program forms them.
struct Factors {
    double ft3PerM3;
    double psfPerKgfcm2; // input: kgf/cm2 -> lbf/ft2
    double kgfcm2PerPsf; // output: lbf/ft2 -> kgf/cm2
    double atmKgfcm2;    // the atmosphere added to and taken from gauge pressures
    double degR0;        // degR at 0 degC
    double kgPerLb;
    double pi;
    double r;            // ft lbf / (lbmol degR)
    double gc;           // lb ft / (lbf s2)
    bool singleDiameter; // the hole diameter held in single precision
};

inline Factors programFactors() {
    return {35.3147, 2048.16, 0.000488243, 1, 492, KGPERLB, 22.0 / 7.0, GASCONST, GC, true};
}

inline Factors exactFactors() {
    return {exactFt3PerM3(),
            exactPsfPerKgfcm2(),
            1 / exactPsfPerKgfcm2(),
            ATM_PA / KGFCM2_PA,
            491.67,
            LB_KG,
            PI,
            exactGasConstFps(),
            exactGc(),
            false};
}

struct Typed {
    double k, diameterIn, volumeM3, gaugeKgfcm2, tempC, molwt;
};

inline Typed typedOf(const Case& c) {
    return {std::stod(c.k),        std::stod(c.diameter),    std::stod(c.volume),
            std::stod(c.pressure), std::stod(c.temperature), std::stod(c.molwt)};
}

struct ModelOut {
    double wt0Kg;     // initial weight of gas, kg
    double rate0Kgs;  // initial leak rate, kg/s
    double tdepress;  // s
    double presShown; // pressure at t, kgf/cm2 g (as PRESKGF forms it)
    double tempShown; // temperature at t, degC (as TEMPDEGC forms it)
    double wtKg;      // weight left at t, kg
    double presPsf;   // pressure at t, lbf/ft2 abs
    double tempR;     // temperature at t, degR
};

inline ModelOut closedForm(const Typed& in, const Factors& f, double t) {
    const double k = in.k;
    double dft = in.diameterIn / 12;
    if (f.singleDiameter)
        dft = static_cast<float>(static_cast<float>(in.diameterIn) / 12.0f);
    const double area = (f.pi / 4) * dft * dft;
    const double volume = in.volumeM3 * f.ft3PerM3;
    const double p0 = (in.gaugeKgfcm2 + f.atmKgfcm2) * f.psfPerKgfcm2;
    const double t0 = in.tempC * 1.8 + f.degR0;
    const double m0 = p0 * volume * in.molwt / (f.r * t0);
    const double n = -(k - 1) / (2 * k);
    const double expt = (k - 1) / k;
    const double c = CD * (area / volume) * std::sqrt(f.gc * f.r / in.molwt) * ((k - 1) / (2 * k)) *
                     std::pow(k, 1.5) * std::pow(2 / (k + 1), (k + 1) / (2 * (k - 1))) *
                     std::sqrt(t0 / std::pow(p0, expt));
    ModelOut o{};
    o.wt0Kg = m0 * f.kgPerLb;
    // m = m0 (P/P0)^(1/k) and P^n = P0^n + c t give dm/dt(0) = m0 c / (n k P0^n).
    o.rate0Kgs = (2 * m0 * c / ((k - 1) * std::pow(p0, n))) * f.kgPerLb;
    o.tdepress = (std::pow(ENDPRES, n) - std::pow(p0, n)) / c;
    o.presPsf = std::pow(std::pow(p0, n) + c * t, 1 / n);
    o.tempR = t0 * std::pow(o.presPsf / p0, expt);
    const double wt = o.presPsf * volume * in.molwt / (f.r * o.tempR);
    o.presShown = o.presPsf * f.kgfcm2PerPsf - f.atmKgfcm2;
    o.tempShown = (o.tempR - f.degR0) / 1.8;
    o.wtKg = wt * f.kgPerLb;
    return o;
}

// The textbook choked mass flow of an ideal gas through a hole (e.g. Crowl and Louvar,
// Chemical Process Safety, flow of gases through holes), SI units, gc = 1:
//   Qm = Cd A P0 sqrt( k M / (R T0) (2/(k+1))^((k+1)/(k-1)) )     [kg/s]
inline double textbookChokedRate(double cd, double areaM2, double p0Pa, double k,
                                 double molwtKgPerMol, double t0K) {
    return cd * areaM2 * p0Pa *
           std::sqrt(k * molwtKgPerMol / (R_SI * t0K) * std::pow(2 / (k + 1), (k + 1) / (k - 1)));
}

// The program's state at time t with a discharge coefficient cd in place of 0.72: RELCOEF is
// proportional to the coefficient and enters STATEAT only as RELCOEF x t, so the state at t
// with cd is the program's state at t x cd / 0.72.
inline void stateWithCd(CALCSTATE& s, double t, double cd) {
    STATEAT(s, t * (cd / CD));
}

// The initial rate of loss of weight of the program, lb/s, with a discharge coefficient cd:
// -dWT/dt at t = 0 from STATEAT itself, by a one-sided difference quotient extrapolated
// (Richardson) over h, h/2, h/4.
inline double programInitialWeightRate(const CALCSTATE& s0, double cd = CD) {
    CALCSTATE s = s0;
    const auto quotient = [&s, cd](double h) {
        stateWithCd(s, 0, cd);
        const double w0 = s.WT;
        stateWithCd(s, h, cd);
        return (w0 - s.WT) / h;
    };
    const double h = 1e-3 * s0.TDEPRESS * (CD / cd);
    const double d1 = quotient(h), d2 = quotient(h / 2), d4 = quotient(h / 4);
    const double r1 = 2 * d2 - d1, r2 = 2 * d4 - d2; // first-order error removed
    return (4 * r2 - r1) / 3;                        // second-order error removed
}

// The initial leak rate of the program, kg/s, as it shows weights (0.454 kg/lb).
inline double programInitialRate(const CALCSTATE& s0) {
    return programInitialWeightRate(s0) * KGPERLB;
}

// ---------------------------------------------------------------------------------------
// Choked discharge of an ideal gas from a rigid vessel, written from the physics in SI units
// with exact constants, for the reference cases from the literature.
//
// While the flow is choked the hole passes dm/dt = -Cd A rho c C*, with rho and c the density
// and the speed of sound of the gas in the vessel and C* = (2/(k+1))^((k+1)/(2(k-1))) (the
// throat's density and velocity at Mach 1 relative to the stagnation state), and m = rho V.
//  - Held at T0 (isothermal, or the linearised start), c = c0 and dm/dt = -m / tau: the
//    pressure falls as exp(-t / tau) with the time constant tau = V / (Cd A c0 C*),
//    c0 = sqrt(k R T0 / M).
//  - Isentropic (the program's model): rho ~ p^(1/k) and c ~ rho^((k-1)/2), so
//    d(rho/rho0)/dt = -(1/tau) (rho/rho0)^((k+1)/2), whose solution is
//      p / p0 = (1 + ((k-1)/2) t / tau)^(-2k/(k-1)),
//    and the pressure falls from p0 to p in
//      t(p) = (2 tau / (k-1)) ((p0 / p)^((k-1)/(2k)) - 1).
// Both start with the same mass flow, m0 / tau: the isentropic solution shares the time
// constant at t = 0. The choked flow ends where p = pamb ((k+1)/2)^(k/(k-1)).

// Critical pressure ratio p / pamb below which the flow through the hole is no longer choked.
inline double criticalRatio(double k) {
    return std::pow((k + 1) / 2, k / (k - 1));
}

inline constexpr double FT2_M2 = FT_M * FT_M;
inline constexpr double FT3_M3 = FT_M * FT_M * FT_M;
inline constexpr double IN_M = 0.0254;
inline constexpr double PSI_PA = LBF_N / (IN_M * IN_M); // 6894.757 Pa per lbf/in2
inline constexpr double MOLWT_AIR = 28.97;              // R of air 53.34 ft lbf/(lb degR)

struct Vessel {
    double k;
    double volumeM3;
    double areaM2; // hole
    double p0Pa;   // absolute
    double t0K;
    double molwt; // kg/kmol
    double cd;
    double ambientPa;
};

inline double chokeFactor(double k) {
    return std::pow(2 / (k + 1), (k + 1) / (2 * (k - 1)));
}
inline double soundSpeed0(const Vessel& v) { // m/s
    return std::sqrt(v.k * R_SI * v.t0K / (v.molwt / 1000));
}
inline double timeConstant(const Vessel& v) { // s
    return v.volumeM3 / (v.cd * v.areaM2 * soundSpeed0(v) * chokeFactor(v.k));
}
inline double initialMass(const Vessel& v) { // kg
    return v.p0Pa * v.volumeM3 * (v.molwt / 1000) / (R_SI * v.t0K);
}
inline double isentropicTimeTo(const Vessel& v, double pPa) { // s
    return 2 * timeConstant(v) / (v.k - 1) * (std::pow(v.p0Pa / pPa, (v.k - 1) / (2 * v.k)) - 1);
}
inline double chokedLimitPa(const Vessel& v) {
    return v.ambientPa * criticalRatio(v.k);
}

// Bird, Stewart and Lightfoot, Transport Phenomena, 2nd ed., section 15.5, free batch
// expansion of a compressible fluid: 10 ft3 of air (k 1.4) at 300 K and 100 atm through a
// throat of 0.1 ft2, discharge coefficient 1. The end of choked flow is taken against 1 atm.
inline Vessel bslVessel() {
    return {1.4, 10 * FT3_M3, 0.1 * FT2_M2, 100 * ATM_PA, 300, MOLWT_AIR, 1, ATM_PA};
}

// The published choked-tank example: air (k 1.40) at 70 degF and 50 psia in 1.00 ft3 leaking
// through a valve-stem hole of 0.0938 in (printed; 3/32 in = 0.09375 in), discharge
// coefficient 1, ambient 14.7 psia. Printed: time constant 31.95 s, flow choked down to
// 27.8 psia.
inline constexpr double TANK_HOLE_PRINTED_IN = 0.0938;
inline constexpr double TANK_HOLE_IN = 3.0 / 32.0;
inline constexpr double TANK_TAU_PRINTED = 31.95;  // s
inline constexpr double TANK_CHOKE_PRINTED = 27.8; // psia
inline Vessel chokedTankVessel(double holeIn = TANK_HOLE_IN) {
    const double d = holeIn * IN_M;
    return {1.4, 1.00 * FT3_M3, PI / 4 * d * d, 50 * PSI_PA, (70 + 459.67) / 1.8, MOLWT_AIR, 1,
            14.7 * PSI_PA};
}

// The program's state for a vessel: its conditions converted exactly into the program's
// internal units (ft2, ft3, lbf/ft2 abs, degR), then CALFUN. The factors of the typed inputs
// (22/7, 35.3147, 2048.16, 492) are left out here; Section 4's table gives their effect.
inline CALCSTATE programStateOf(const Vessel& v) {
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

// The mass balance of the integration for a vessel, with exact constants in place of the
// program's R and gc: what the closed forms of the literature cases solve.
inline Ode exactOdeOf(const Vessel& v) {
    Ode o = odeOf(programStateOf(v), v.cd);
    o.r = exactGasConstFps();
    o.gc = exactGc();
    o.m0 = o.p0 * o.volume * o.molwt / (o.r * o.t0);
    return o;
}

// The program's time constant with the vessel's discharge coefficient: initial weight over the
// initial rate of STATEAT, s. By the closed form it is (k-1) PRES0^EXPP / (2 RELCOEF).
inline double programTimeConstant(const CALCSTATE& s, double cd) {
    return s.WT0 / programInitialWeightRate(s, cd);
}

// The time at which STATEAT, with discharge coefficient cd, gives the pressure p (lbf/ft2 abs,
// at most PRES0), s: bisection on STATEAT itself.
inline double programTimeTo(const CALCSTATE& s0, double p, double cd) {
    CALCSTATE s = s0;
    double lo = 0, hi = s0.TDEPRESS * (CD / cd);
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

// What separates the program's constants from exact ones, as relative effects on results:
// its gc R = 49702.65 (lb ft2/(s2 lbmol degR)) is below the exact product, so its speed of
// sound is low and every time long; its R = 1545 is low, so its weights are high.
inline double gcrEffectOnTimes() {
    return std::sqrt(exactGc() * exactGasConstFps() / GCR) - 1;
}
inline double rEffectOnWeights() {
    return exactGasConstFps() / GASCONST - 1;
}
// On a mass flow, weight over time: sqrt(gc / R) of the program against the exact.
inline double constantsEffectOnRates() {
    return (1 + rEffectOnWeights()) / (1 + gcrEffectOnTimes()) - 1;
}

// Half a unit of the last digit of a printed number, relative to it: how far the value behind
// it may lie.
inline double printedRounding(double printed, double lastDigit) {
    return 0.5 * lastDigit / printed;
}

// ---------------------------------------------------------------------------------------
// The reference table from the literature (tst_validation_literature, docs/validation.md).
//
// Each row compares a value of the program with a reference value in the same unit. Its
// deviation, program / reference - 1, is checked against `expected`, the deviation that the
// known differences alone give (the program's constants or unit factors, a rounded printed
// input), within `allowance`, what may lie behind the reference besides (the rounding of a
// printed result, or the difference quotients and double rounding, 1e-6). A fault in the
// release law (an exponent, a factor of k, the choke factor, the discharge coefficient)
// moves a result by far more than any allowance here.
struct LiteratureCheck {
    std::string name; // the test row
    std::string source;
    std::string quantity;
    std::string unit;
    std::string referenceIs; // "printed", or how it was computed
    int digits;              // significant digits shown
    double program;
    double reference;
    double expected;  // relative deviation the known differences give
    double allowance; // relative
    std::string expectedWhy;
    std::string allowanceWhy;
};

inline double deviation(const LiteratureCheck& c) {
    return c.program / c.reference - 1;
}

// Difference quotients of STATEAT, bisection and double rounding.
inline constexpr double NUMERIC_ALLOWANCE = 1e-6;

inline std::vector<LiteratureCheck> literatureChecks() {
    std::vector<LiteratureCheck> rows;

    // Crowl and Louvar, Chemical Process Safety, choked flow of gas through a hole:
    // Qm = Cd A P0 sqrt(k M / (R T0) (2/(k+1))^((k+1)/(k-1))), SI units, exact constants,
    // at the same absolute state (the gauge pressure plus the program's atmosphere of
    // 1 kgf/cm2). The program's initial leak rate is the slope of STATEAT at t = 0, shown in
    // kg with its 0.454 kg/lb. Expected: the effect of all the program's unit factors, the
    // closed form with them against the closed form with exact ones.
    for (const auto& [name, index, quantity] :
         {std::tuple{"Crowl and Louvar: initial leak rate, worked example", 6,
                     "initial leak rate, worked example, Cd 0.72"},
          std::tuple{"Crowl and Louvar: initial leak rate, nitrogen run", 7,
                     "initial leak rate, nitrogen run, Cd 0.72"}}) {
        const Case& c = odeCases()[static_cast<std::size_t>(index)];
        const Typed in = typedOf(c);
        const double dM = in.diameterIn * IN_M;
        Factors exact = exactFactors();
        exact.atmKgfcm2 = 1;
        rows.push_back({
            .name = name,
            .source = "Crowl and Louvar, *Chemical Process Safety*, flow of gases through holes",
            .quantity = quantity,
            .unit = "kg/s",
            .referenceIs = "its equation, exact constants",
            .digits = 6,
            .program = programInitialRate(programState(c)),
            .reference = textbookChokedRate(CD, PI / 4 * dM * dM,
                                            (in.gaugeKgfcm2 + 1) * KGFCM2_PA, in.k,
                                            in.molwt / 1000, in.tempC + KELVIN0),
            .expected = closedForm(in, programFactors(), 0).rate0Kgs /
                            closedForm(in, exact, 0).rate0Kgs -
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
        const auto row = [](const char* name, const char* quantity, const char* unit,
                            double program, double reference, double expected,
                            const char* expectedWhy) {
            return LiteratureCheck{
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
        rows.push_back(row("BSL 15.5: time constant", "time constant V / (A c0 C*)", "s",
                           programTimeConstant(s, v.cd), timeConstant(v), gcrEffectOnTimes(),
                           "the program's gc R"));
        rows.push_back(row("BSL 15.5: initial mass flow", "initial mass flow m0 / tau", "kg/s",
                           programInitialWeightRate(s, v.cd) * LB_KG,
                           initialMass(v) / timeConstant(v), constantsEffectOnRates(),
                           "the program's R and gc"));
        rows.push_back(row("BSL 15.5: time through the choked regime",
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
        const auto row = [](const char* name, const char* quantity, const char* unit,
                            const char* referenceIs, int digits, double program,
                            double reference, double expected, double allowance,
                            const char* expectedWhy, const char* allowanceWhy) {
            return LiteratureCheck{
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
        rows.push_back(row("choked tank: time constant, hole 3/32 in",
                           "time constant, hole 3/32 in", "s", "printed", 6,
                           programTimeConstant(s, v.cd), TANK_TAU_PRINTED, gcrEffectOnTimes(),
                           tauRounding, "the program's gc R", tauWhy));
        rows.push_back(row("choked tank: time constant, hole 0.0938 in as printed",
                           "time constant, hole 0.0938 in as printed", "s", "printed", 6,
                           programTimeConstant(programStateOf(printedHole), v.cd),
                           TANK_TAU_PRINTED,
                           (1 + gcrEffectOnTimes()) * (v.areaM2 / printedHole.areaM2) - 1,
                           tauRounding, "0.0938 in for 3/32 in, and the program's gc R",
                           tauWhy));
        rows.push_back(row("choked tank: initial mass flow is initial mass over time constant",
                           "initial mass flow = m0 / 31.95 s (m0 of the ideal gas, exact R)",
                           "lb/s", "m0 / printed time constant", 6,
                           programInitialWeightRate(s, v.cd),
                           initialMass(v) / LB_KG / TANK_TAU_PRINTED, constantsEffectOnRates(),
                           tauRounding, "the program's R and gc", tauWhy));
        // Not a result of the program: the pressure at which its choked law stops holding.
        // Allowance: the printed 27.8 psia has three digits.
        rows.push_back(row("choked tank: choked down to 27.8 psia",
                           "end of choked flow, 14.7 psia x ((k+1)/2)^(k/(k-1))", "psia",
                           "printed", 4, chokedLimitPa(v) / PSI_PA, TANK_CHOKE_PRINTED, 0,
                           printedRounding(TANK_CHOKE_PRINTED, 0.1), "",
                           "rounding of the printed 27.8 psia"));
    }
    return rows;
}

// ---------------------------------------------------------------------------------------
// The nitrogen blowdown of Haque et al. (1992), conditions from the data's README.
struct Haque {
    double p0Bar = 150; // bar abs
    double t0K = 288;
    double volumeM3 = 0.0892;
    double lengthM = 1.524;
    double innerDiameterM = 0.273;
    double wallM = 0.025;
    double holeMm = 6.35;
    double ambientBar = 1.013;
    double cdFit = 0.8; // discharge coefficient that fits the data, README
    double k = 1.4;     // nitrogen
    double molwt = 28.013;
};

// The run's conditions as the seven texts a user would type: 150 bar abs to kgf/cm2 g with
// the program's atmosphere of 1 kgf/cm2 (so that the program's absolute pressure is 150 bar),
// 288 K to degC, 6.35 mm to in.
struct HaqueTyped {
    std::string k, diameter, volume, pressure, temperature, molwt;
};

inline std::string fixedText(double x, int decimals) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, decimals);
    std::string s(buf, r.ptr);
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0')
            s.pop_back();
        if (s.back() == '.')
            s.pop_back();
    }
    return s;
}

inline HaqueTyped haqueTyped(const Haque& h = {}) {
    HaqueTyped t;
    t.k = fixedText(h.k, 3);
    t.diameter = fixedText(h.holeMm / 25.4, 4);
    t.volume = fixedText(h.volumeM3, 4);
    t.pressure = fixedText(h.p0Bar * BAR_PA / KGFCM2_PA - 1, 3);
    t.temperature = fixedText(h.t0K - KELVIN0, 2);
    t.molwt = fixedText(h.molwt, 3);
    return t;
}

inline CALCSTATE haqueState(const Haque& h = {}) {
    const HaqueTyped t = haqueTyped(h);
    const Case c{"nitrogen",         t.k.c_str(),           t.diameter.c_str(), t.volume.c_str(),
                 t.pressure.c_str(), t.temperature.c_str(), t.molwt.c_str()};
    return programState(c);
}

// The program's display values turned into the run's units: gauge kgf/cm2 plus the
// program's atmosphere of 1 kgf/cm2, exactly converted to bar; degC plus 273.15 to K.
inline double shownBarAbs(double presPsf) {
    return (PRESKGF(presPsf) + 1) * KGFCM2_PA / BAR_PA;
}
inline double shownKelvin(double tempR) {
    return TEMPDEGC(tempR) + KELVIN0;
}

struct Point {
    double t;     // s
    double value; // bar abs or K
};

inline std::vector<Point> readCsv(const std::string& path) {
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::vector<Point> pts;
    std::string line;
    std::getline(in, line); // header
    while (std::getline(in, line)) {
        if (line.empty() || line == "\r")
            continue;
        std::istringstream ls(line);
        ls.imbue(std::locale::classic());
        Point p{};
        char comma = 0;
        if (!(ls >> p.t >> comma >> p.value) || comma != ',')
            throw std::runtime_error("bad line in " + path + ": " + line);
        pts.push_back(p);
    }
    return pts;
}

// Linear interpolation in a series ordered by time (clamped at the ends).
inline double interpolate(const std::vector<Point>& pts, double t) {
    if (t <= pts.front().t)
        return pts.front().value;
    for (std::size_t i = 1; i < pts.size(); ++i)
        if (t <= pts[i].t) {
            const Point& a = pts[i - 1];
            const Point& b = pts[i];
            return a.value + (b.value - a.value) * (t - a.t) / (b.t - a.t);
        }
    return pts.back().value;
}

// ---------------------------------------------------------------------------------------
// Property helpers for the discussion of the departures.

// Nitrogen constants (Poling, Prausnitz and O'Connell, The Properties of Gases and Liquids).
inline constexpr double N2_TC = 126.2;   // K
inline constexpr double N2_PC = 33.98e5; // Pa
inline constexpr double N2_OMEGA = 0.037;
inline constexpr double N2_TB = 77.355; // K, normal boiling point

// Compressibility factor Z = P v / (R T) of the Peng-Robinson equation, gas root (Newton's
// method from Z = 1, which finds the largest root for the gas-like states used here).
inline double pengRobinsonZ(double tK, double pPa, double tc = N2_TC, double pc = N2_PC,
                            double omega = N2_OMEGA) {
    const double kappa = 0.37464 + 1.54226 * omega - 0.26992 * omega * omega;
    const double alpha = std::pow(1 + kappa * (1 - std::sqrt(tK / tc)), 2);
    const double a = 0.45724 * R_SI * R_SI * tc * tc / pc * alpha;
    const double b = 0.07780 * R_SI * tc / pc;
    const double A = a * pPa / (R_SI * R_SI * tK * tK);
    const double B = b * pPa / (R_SI * tK);
    const double c2 = -(1 - B), c1 = A - 3 * B * B - 2 * B, c0 = -(A * B - B * B - B * B * B);
    double z = 1;
    for (int i = 0; i < 100; ++i) {
        const double f = ((z + c2) * z + c1) * z + c0;
        const double df = (3 * z + 2 * c2) * z + c1;
        const double step = f / df;
        z -= step;
        if (std::fabs(step) < 1e-15)
            break;
    }
    return z;
}

// Typical carbon steel, for the heat capacity of the vessel wall.
inline constexpr double STEEL_DENSITY = 7850; // kg/m3
inline constexpr double STEEL_CP = 460;       // J/(kg K)

} // namespace zephran::validation
