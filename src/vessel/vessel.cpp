// SPDX-License-Identifier: GPL-3.0-or-later
// runVessel: the checks of a case, the vessel's geometry, the balances of mass, energy and
// the wall, the flow through the hole, and their integration with events.

#include "vessel/vessel.h"

#include "model/factors.h"
#include "model/rate.h"
#include "model/release.h"
#include "vessel/fluid.h"
#include "vessel/inputlimits.h"
#include "vessel/vesselmodel.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <limits>

#include <boost/numeric/odeint.hpp>

namespace zephran::vessel {

namespace odeint = boost::numeric::odeint;

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double G = 9.80665; // m/s2, standard gravity
constexpr long MAX_STEPS = 200000;

std::string num(double x) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, x);
    return std::string(buf, r.ptr);
}

// A computed value in a message: 4 significant digits.
std::string num4(double x) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, 4);
    return std::string(buf, r.ptr);
}

std::string rangeText(const limits::Range& r, const char* unit) {
    const std::string u = *unit ? std::string(" ") + unit : std::string();
    return (r.loOpen ? "greater than " : "at least ") + num(r.lo) + u + " and at most " +
           num(r.hi) + u;
}

// A refusal naming the option and its allowed range.
struct Refusal {
    std::string input, message;
};

std::optional<Refusal> checkRange(const char* input, const char* what, double value,
                                  const limits::Range& r, const char* unit) {
    if (std::isfinite(value) && limits::inside(r, value))
        return std::nullopt;
    return Refusal{input, std::string(what) + " (" + input + ") must be " + rangeText(r, unit) +
                              "; it is " + num(value) + (*unit ? std::string(" ") + unit : "")};
}

} // namespace

// ---------------------------------------------------------------------------------------
// Geometry

namespace {

// Half the surface of an oblate spheroid of semi-axes a (equator) > c (pole).
double halfSpheroidArea(double a, double c) {
    const double e = std::sqrt(1 - (c * c) / (a * a));
    return PI * a * a + PI * c * c / (2 * e) * std::log((1 + e) / (1 - e));
}

} // namespace

std::optional<std::string> vesselGeometry(const VesselCase& c, Geometry& g) {
    const bool ell = c.heads == Heads::Elliptical;
    const double v = c.volume;
    // A 2:1 semi-ellipsoidal head holds pi D^3 / 24.
    if (c.insideDiameter > 0) {
        g.diameter = c.insideDiameter;
        const double heads = ell ? PI * std::pow(g.diameter, 3) / 12 : 0;
        g.length = (v - heads) / (PI / 4 * g.diameter * g.diameter);
        if (!(g.length >= 0)) {
            const double dMax = ell ? std::cbrt(12 * v / PI) : INFINITY;
            return "inside diameter (inside-diameter) must be at most " + num4(dMax) +
                   " m for a volume of " + num(v) + " m3 with elliptical heads; it is " +
                   num(g.diameter) + " m";
        }
    } else {
        const double r = c.lengthToDiameter;
        g.diameter = std::cbrt(v / (PI * r / 4 + (ell ? PI / 12 : 0)));
        g.length = r * g.diameter;
    }
    const double d = g.diameter, l = g.length, t = c.wallThickness;
    const double dOut = d + 2 * t;
    const double headDepth = ell ? d / 4 : 0;
    g.height = c.orientation == Orientation::Vertical ? l + 2 * headDepth : d;
    if (ell) {
        const double a = d / 2, cc = d / 4, ao = a + t, co = cc + t;
        g.insideArea = PI * d * l + 2 * halfSpheroidArea(a, cc);
        g.outsideArea = PI * dOut * l + 2 * halfSpheroidArea(ao, co);
        const double headMetal = 2.0 / 3 * PI * (ao * ao * co - a * a * cc);
        g.wallVolume = PI / 4 * (dOut * dOut - d * d) * l + 2 * headMetal;
    } else {
        g.insideArea = PI * d * l + 2 * (PI / 4 * d * d);
        g.outsideArea = PI * dOut * (l + 2 * t) + 2 * (PI / 4 * dOut * dOut);
        g.wallVolume = PI / 4 * (dOut * dOut - d * d) * l + 2 * (PI / 4 * dOut * dOut) * t;
    }
    return std::nullopt;
}

// Wall materials at 300 K: Incropera, DeWitt, Bergman and Lavine, Fundamentals of Heat and
// Mass Transfer, 6th ed., Table A.1 (plain carbon steel, AISI 304, pure aluminium).
WallProperties wallProperties(const VesselCase& c) {
    switch (c.wallMaterial) {
    case WallMaterial::CarbonSteel: return {7854, 434};
    case WallMaterial::StainlessSteel: return {7900, 477};
    case WallMaterial::Aluminium: return {2702, 903};
    case WallMaterial::Typed: break;
    }
    return {c.wallDensity, c.wallHeatCapacity};
}

// ---------------------------------------------------------------------------------------
// The checks

namespace {

std::optional<Refusal> checkCase(const VesselCase& c, Fluid& fluid) {
    using namespace limits;
    const double bar = 1e5;
    std::optional<Refusal> r;
    // The gas first: the seven inputs' k and molecular weight, then the table gas.
    if ((r = checkRange("k", "the ratio of the specific heats", c.k, K, "")))
        return r;
    if ((r = checkRange("molecular-weight", "the molecular weight", c.molecularWeight,
                        MOLECULAR_WEIGHT, "kg/kmol")))
        return r;
    if (c.gasModel == GasModel::PengRobinson) {
        if (c.fixedModelLaw)
            return Refusal{"gas", "the fixed model's law is an ideal gas's: no gas (gas) with it"};
        if (c.components.empty())
            return Refusal{"gas", "the gas (gas) names no component; the names are " + [] {
                               std::string s;
                               for (const auto& n : gasNames())
                                   s += (s.empty() ? "" : ", ") + n;
                               return s;
                           }()};
        double sum = 0;
        for (const Component& k : c.components) {
            if (k.name != "air" && !findComponent(k.name)) {
                std::string names;
                for (const auto& n : gasNames())
                    names += (names.empty() ? "" : ", ") + n;
                return Refusal{"gas", "the gas (gas) " + k.name +
                                          " is not in the table; the names are " + names};
            }
            if (!(k.moleFraction > 0 && k.moleFraction <= 1))
                return Refusal{"gas", "the mole fraction of " + k.name +
                                          " (gas) must be greater than 0 and at most 1; it is " +
                                          num(k.moleFraction)};
            sum += k.moleFraction;
        }
        if (!(std::fabs(sum - 1) <= FRACTION_SUM))
            return Refusal{"gas", "the mole fractions (gas) must add up to 1 within 1e-06; "
                                  "they add up to " +
                                      num(sum)};
        fluid = Fluid::pengRobinson(c.components);
    }
    if ((r = checkRange("volume", "the volume of the vessel", c.volume, VOLUME, "m3")))
        return r;
    if (c.insideDiameter != 0 && (r = checkRange("inside-diameter", "the inside diameter",
                                                 c.insideDiameter, INSIDE_DIAMETER, "m")))
        return r;
    if (c.insideDiameter == 0 &&
        (r = checkRange("length-to-diameter", "the length-to-diameter ratio", c.lengthToDiameter,
                        LENGTH_TO_DIAMETER, "")))
        return r;
    if ((r = checkRange("wall-thickness", "the wall thickness", c.wallThickness * 1000,
                        WALL_THICKNESS, "mm")))
        return r;
    if (c.wallMaterial == WallMaterial::Typed) {
        if ((r = checkRange("wall-density", "the wall's density", c.wallDensity, WALL_DENSITY,
                            "kg/m3")))
            return r;
        if ((r = checkRange("wall-heat-capacity", "the wall's heat capacity", c.wallHeatCapacity,
                            WALL_HEAT_CAPACITY, "J/(kg K)")))
            return r;
    }
    if ((r = checkRange("outside-coefficient", "the outside heat transfer coefficient",
                        c.outsideCoefficient, COEFFICIENT, "W/(m2 K)")))
        return r;
    if (c.insideCoefficient &&
        (r = checkRange("inside-coefficient", "the inside heat transfer coefficient",
                        *c.insideCoefficient, COEFFICIENT, "W/(m2 K)")))
        return r;
    if (c.ambientTemperature && (r = checkRange("ambient", "the ambient temperature",
                                                *c.ambientTemperature - 273.15, AMBIENT, "degC")))
        return r;
    if ((r = checkRange("back-pressure", "the back pressure", c.backPressure / bar, PRESSURE,
                        "bar abs")))
        return r;
    if ((r = checkRange("pressure", "the initial pressure", c.initialPressure / bar, PRESSURE,
                        "bar abs")))
        return r;
    if (!c.fixedModelLaw && !(c.initialPressure > c.backPressure))
        return Refusal{"pressure", "the initial pressure (pressure) must be above the back "
                                   "pressure of " +
                                       num(c.backPressure / bar) + " bar abs; it is " +
                                       num(c.initialPressure / bar) + " bar abs"};
    const limits::Range& tr = fluid.isIdeal() ? TEMPERATURE_IDEAL : TEMPERATURE_REAL;
    if ((r = checkRange("temperature", "the initial temperature", c.initialTemperature - 273.15, tr,
                        "degC")))
        return r;
    if ((r = checkRange("hole", "the hole diameter", c.holeDiameter * 1000, HOLE, "mm")))
        return r;
    if ((r = checkRange("discharge-coefficient", "the discharge coefficient",
                        c.dischargeCoefficient, DISCHARGE_COEFFICIENT, "")))
        return r;
    const double pb = c.backPressure, p0 = c.initialPressure;
    const auto between = [&](const char* input, const char* what,
                             double p) -> std::optional<Refusal> {
        if (p > pb && p < p0)
            return std::nullopt;
        return Refusal{input, std::string(what) + " (" + input +
                                  ") must be above the back pressure of " + num(pb / bar) +
                                  " bar abs and below the initial pressure of " + num(p0 / bar) +
                                  " bar abs; it is " + num(p / bar) + " bar abs"};
    };
    if (c.endPressure && !c.fixedModelLaw &&
        (r = between("end-pressure", "the end pressure", *c.endPressure)))
        return r;
    if (c.endTime && (r = checkRange("end-time", "the end time", *c.endTime, TIME, "s")))
        return r;
    if (c.targetPressure &&
        (r = between("target-pressure", "the target pressure", *c.targetPressure)))
        return r;
    if ((r = checkRange("tolerance", "the relative tolerance", c.relativeTolerance, TOLERANCE, "")))
        return r;
    if ((r = checkRange("samples", "the number of samples", c.samples, SAMPLES, "")))
        return r;
    return std::nullopt;
}

} // namespace

// ---------------------------------------------------------------------------------------
// The model's right-hand side

Model::Model(const VesselCase& c, const Fluid& f, const Geometry& g) : fluid(f), geom(g) {
    volume = c.volume;
    holeArea = PI / 4 * c.holeDiameter * c.holeDiameter;
    cd = c.dischargeCoefficient;
    backPressure = c.backPressure;
    fixedLaw = c.fixedModelLaw;
    horizontal = c.orientation == Orientation::Horizontal;
    outsideCoefficient = fixedLaw ? 0 : c.outsideCoefficient;
    insideCoefficient = fixedLaw ? std::optional<double>(0.0) : c.insideCoefficient;
    ambient = c.ambientTemperature.value_or(c.initialTemperature);
    const WallProperties w = wallProperties(c);
    wallHeat = g.wallVolume * w.density * w.heatCapacity;
    if (fixedLaw) {
        // The fixed model's ideal gas m = P V M / (R T) with R = 1545 ft lbf/(lbmol degR) and
        // its choked flow with gc R = 49702.65 (lb ft/(lbf s2)) (ft lbf/(lbmol degR)), both in SI.
        backPressure = ATMOSPHERE * PA_PER_PSF;
        flowGasConstant = GCR * M2_PER_FT2 * 1.8 / c.molecularWeight; // J/(kg K)
    }
    temperatureScale = c.initialTemperature;
    lastT = c.initialTemperature;
}

double Model::chokedFactor(double k) {
    // (2/(k+1))^((k+1)/(2(k-1))): the mass flux of choked flow over sqrt(k rho P).
    return std::pow(2 / (k + 1), (k + 1) / (2 * (k - 1)));
}

double Model::criticalRatio(double k) {
    // Back pressure over vessel pressure at which the flow stops being choked.
    return std::pow(2 / (k + 1), k / (k - 1));
}

double Model::exponent(const FluidState& g) const {
    // The nozzle equations below are an ideal gas's; a real gas enters through its density and
    // its isentropic exponent kappa = rho c^2 / P at the vessel's state, kept above 1.
    return std::clamp(g.kappa, 1.001, 3.0);
}

double Model::flowRate(const FluidState& g, bool choked) const {
    const double p = g.pressure;
    const double rho = g.density;
    if (fixedLaw) {
        // Choked down to the end: Cd A rho sqrt(k R T / M) (2/(k+1))^((k+1)/(2(k-1))).
        const double k = g.kappa;
        return cd * holeArea * rho * std::sqrt(k * flowGasConstant * g.temperature) *
               chokedFactor(k);
    }
    if (!(p > backPressure))
        return 0;
    const double k = exponent(g);
    if (choked) {
        // Isentropic flow of an ideal gas through the throat at Mach 1.
        return cd * holeArea * std::sqrt(k * rho * p) * chokedFactor(k);
    }
    // The subsonic orifice equation: isentropic expansion from the vessel to the back pressure.
    const double r = backPressure / p;
    const double f = std::pow(r, 2 / k) - std::pow(r, (k + 1) / k);
    return cd * holeArea * std::sqrt(std::max(0.0, 2 * rho * p * k / (k - 1) * f));
}

double Model::chokeMargin(const FluidState& g) const {
    // Positive while the flow is choked.
    return g.pressure * criticalRatio(fixedLaw ? g.kappa : exponent(g)) - backPressure;
}

double Model::insideCoefficientAt(const FluidState& g, double wallT) const {
    if (insideCoefficient)
        return *insideCoefficient;
    // Free convection between the wall and the gas, properties at the gas's state. Churchill
    // and Chu (1975), as Incropera, DeWitt, Bergman and Lavine give them (6th ed., eq. 9.26
    // and 9.34): a vertical vessel as a vertical surface of the height of the gas space,
    //   Nu_L = (0.825 + 0.387 Ra_L^(1/6) / (1 + (0.492/Pr)^(9/16))^(8/27))^2,
    // a horizontal one as a horizontal cylinder of the inside diameter,
    //   Nu_D = (0.60 + 0.387 Ra_D^(1/6) / (1 + (0.559/Pr)^(9/16))^(8/27))^2,
    // with Ra = g beta |Tw - T| L^3 / (nu alpha), beta = (1/v)(dv/dT)_P.
    const double t = g.temperature;
    const double mu = fluid.viscosity(t, g.density);
    const double lambda = fluid.conductivity(t, g.density, g.cvIdeal);
    const double beta = -g.dPdT / (g.volume * g.dPdv);
    const double l = horizontal ? geom.diameter : geom.height;
    const double nu = mu / g.density;
    const double alpha = lambda / (g.density * g.cp);
    const double pr = g.cp * mu / lambda;
    const double ra = std::max(0.0, G * beta * std::fabs(wallT - t) * l * l * l / (nu * alpha));
    const double c0 = horizontal ? 0.60 : 0.825;
    const double pc = horizontal ? 0.559 : 0.492;
    const double s =
        c0 + 0.387 * std::pow(ra, 1.0 / 6) / std::pow(1 + std::pow(pc / pr, 9.0 / 16), 8.0 / 27);
    return s * s * lambda / l;
}

bool Model::evaluate(const State& x, bool choked, Rates& out) const {
    ++rhsCount;
    const double m = x[0] * mass0;
    const double uTotal = x[1] * energyScale;
    const double tw = x[2] * temperatureScale;
    if (!(m > 0) || !std::isfinite(uTotal) || !std::isfinite(tw))
        return false;
    const double v = volume / m;
    const double t = fluid.temperature(uTotal / m, v, lastT);
    if (!(t > 0) || !std::isfinite(t))
        return false;
    lastT = t;
    const FluidState g = fluid.state(t, v);
    if (!(g.pressure > 0) || !std::isfinite(g.pressure) || !(g.cv > 0))
        return false;
    const double mdot = flowRate(g, choked);
    const double hin = insideCoefficientAt(g, tw);
    const double qGas = hin * geom.insideArea * (tw - t);
    const double qAmb = outsideCoefficient * geom.outsideArea * (ambient - tw);
    const double dU = -mdot * g.h + qGas;
    const double dTw = wallHeat > 0 ? (qAmb - qGas) / wallHeat : 0;
    out.gas = g;
    out.massRate = mdot;
    out.insideCoefficient = hin;
    out.dxdt[0] = -mdot / mass0;
    out.dxdt[1] = dU / energyScale;
    out.dxdt[2] = dTw / temperatureScale;
    out.dxdt[3] = mdot / mass0;
    out.dxdt[4] = mdot * g.h / energyScale;
    out.dxdt[5] = qAmb / energyScale;
    out.dxdt[6] = qGas / energyScale;
    // dT/dt from u(T, v): du = cv dT + (T (dP/dT)_v - P) dv, with u = U/m and v = V/m.
    const double du = (dU - (uTotal / m) * (-mdot)) / m;
    const double dv = volume * mdot / (m * m);
    out.gasTemperatureRate = (du - (t * g.dPdT - g.pressure) * dv) / g.cv;
    out.wallTemperatureRate = dTw;
    return std::isfinite(mdot) && std::isfinite(dU) && std::isfinite(dTw) &&
           std::isfinite(out.gasTemperatureRate);
}

// ---------------------------------------------------------------------------------------
// Integration

namespace {

using DenseStepper = odeint::dense_output_runge_kutta<
    odeint::controlled_runge_kutta<odeint::runge_kutta_dopri5<State>>>;

// The stored dense output of one step: the state at five equally spaced times, for the
// quartic through them (the series is sampled after the run, when its end is known).
struct Segment {
    double t0, t1;
    std::array<State, 5> x;
    bool choked;
};

State interpolate(const Segment& s, double t) {
    const double h = s.t1 - s.t0;
    const double u = h > 0 ? std::clamp((t - s.t0) / h, 0.0, 1.0) * 4 : 0; // nodes at 0..4
    State out{};
    std::array<double, 5> w{};
    for (int i = 0; i < 5; ++i) {
        double l = 1;
        for (int j = 0; j < 5; ++j)
            if (j != i)
                l *= (u - j) / (i - j);
        w[i] = l;
    }
    for (std::size_t k = 0; k < out.size(); ++k) {
        double v = 0;
        for (int i = 0; i < 5; ++i)
            v += w[i] * s.x[i][k];
        out[k] = v;
    }
    return out;
}

// Brent's method (Brent, Algorithms for Minimization without Derivatives, 1973, ch. 4) for a
// root of f in [a, b] with f(a) f(b) <= 0.
template <class F> double findRoot(F f, double a, double b, double fa, double fb) {
    if (fa == 0)
        return a;
    if (fb == 0)
        return b;
    double c = a, fc = fa, d = b - a, e = d;
    for (int it = 0; it < 200; ++it) {
        if ((fb > 0) == (fc > 0)) {
            c = a, fc = fa, d = b - a, e = d;
        }
        if (std::fabs(fc) < std::fabs(fb)) {
            a = b, b = c, c = a;
            fa = fb, fb = fc, fc = fa;
        }
        const double tol = 4 * std::numeric_limits<double>::epsilon() * std::fabs(b) + 1e-300;
        const double m = (c - b) / 2;
        if (std::fabs(m) <= tol || fb == 0)
            return b;
        if (std::fabs(e) < tol || std::fabs(fa) <= std::fabs(fb)) {
            d = m, e = m;
        } else {
            double p, q, r;
            const double s = fb / fa;
            if (a == c) {
                p = 2 * m * s;
                q = 1 - s;
            } else {
                q = fa / fc;
                r = fb / fc;
                p = s * (2 * m * q * (q - r) - (b - a) * (r - 1));
                q = (q - 1) * (r - 1) * (s - 1);
            }
            if (p > 0)
                q = -q;
            else
                p = -p;
            if (2 * p < std::min(3 * m * q - std::fabs(tol * q), std::fabs(e * q))) {
                e = d;
                d = p / q;
            } else {
                d = m, e = m;
            }
        }
        a = b, fa = fb;
        b += std::fabs(d) > tol ? d : (m > 0 ? tol : -tol);
        fb = f(b);
    }
    return b;
}

// The first time in [a, b] where pred turns true (pred(a) false, pred(b) true), by bisection.
template <class P> double firstTrue(P pred, double a, double b) {
    for (int i = 0; i < 200 && b - a > 4 * std::numeric_limits<double>::epsilon() * b; ++i) {
        const double m = a + (b - a) / 2;
        if (m <= a || m >= b)
            break;
        (pred(m) ? b : a) = m;
    }
    return b;
}

} // namespace

VesselResult runVessel(const VesselCase& c) {
    VesselResult res;
    Fluid fluid = Fluid::ideal(
        std::isfinite(c.k) && c.k > 1 ? c.k : 1.4,
        std::isfinite(c.molecularWeight) && c.molecularWeight > 0 ? c.molecularWeight : 28,
        c.fixedModelLaw ? GASCONST * (0.3048 * 4.4482216152605) * 1.8 / KG_PER_LB : R_MOLAR * 1000);
    try {
        if (const auto r = checkCase(c, fluid)) {
            res.status = VesselStatus::Refused;
            res.input = r->input;
            res.message = r->message;
            return res;
        }
    } catch (const std::exception& e) {
        res.status = VesselStatus::Refused;
        res.input = "gas";
        res.message = e.what();
        return res;
    }
    Geometry geom;
    if (const auto m = vesselGeometry(c, geom)) {
        res.status = VesselStatus::Refused;
        res.input = "inside-diameter";
        res.message = *m;
        return res;
    }
    // The fixed model has no vessel shape: its check takes any hole.
    if (!c.fixedModelLaw && !(c.holeDiameter < geom.diameter)) {
        res.status = VesselStatus::Refused;
        res.input = "hole";
        res.message = "the hole diameter (hole) must be less than the inside diameter of " +
                      num4(geom.diameter * 1000) + " mm; it is " + num(c.holeDiameter * 1000) +
                      " mm";
        return res;
    }
    res.insideDiameter = geom.diameter;
    res.cylinderLength = geom.length;
    res.insideArea = geom.insideArea;
    res.outsideArea = geom.outsideArea;
    const WallProperties wp = wallProperties(c);
    res.wallMass = geom.wallVolume * wp.density;

    Model model(c, fluid, geom);
    const double t0 = c.initialTemperature;
    const double v0 = fluid.volumeAt(t0, c.initialPressure);
    if (!(v0 > 0) || !std::isfinite(v0)) {
        res.status = VesselStatus::TwoPhase;
        res.message = "the gas has no vapour state at the initial pressure and temperature: it "
                      "is liquid or two-phase there";
        return res;
    }
    if (fluid.twoPhase(t0, v0)) {
        res.status = VesselStatus::TwoPhase;
        res.message = "the gas is two-phase or liquid at the initial pressure and temperature "
                      "(it would condense): the vessel model is for a single gas phase";
        return res;
    }
    const double m0 = c.volume / v0;
    const FluidState g0 = fluid.state(t0, v0);
    model.mass0 = m0;
    model.energyScale = m0 * std::max(std::fabs(g0.u), g0.cv * t0);
    State x{};
    x[0] = 1;
    x[1] = m0 * g0.u / model.energyScale;
    x[2] = 1;
    const double pEnd =
        c.fixedModelLaw
            ? ENDPRES * PA_PER_PSF
            : c.endPressure.value_or(c.backPressure + 0.01 * (c.initialPressure - c.backPressure));
    const bool toEndTime = c.endTime.has_value();
    if (!toEndTime && !(c.initialPressure > pEnd)) {
        res.status = VesselStatus::Refused;
        res.input = "pressure";
        res.message = "the initial pressure (pressure) must be above the end pressure of " +
                      num4(pEnd / 1e5) + " bar abs; it is " + num(c.initialPressure / 1e5) +
                      " bar abs";
        return res;
    }
    bool choked = model.chokeMargin(g0) > 0;
    res.events.chokedAtStart = choked;
    res.events.initialMass = m0;

    Rates r0;
    if (!model.evaluate(x, choked, r0)) {
        res.status = VesselStatus::Failed;
        res.message = "the initial state could not be evaluated";
        return res;
    }
    // The first step: a small part of the time in which the initial rate would empty the vessel.
    const double tau = m0 / std::max(r0.massRate, 1e-300);
    double dt = std::min(1e-4 * tau, toEndTime ? *c.endTime / 10 : 1e300);

    const double rtol = c.relativeTolerance;
    const double atol = rtol * 1e-3;
    DenseStepper stepper =
        odeint::make_dense_output(atol, rtol, odeint::runge_kutta_dopri5<State>());
    auto system = [&](const State& s, State& dxdt, double) {
        Rates rr;
        if (model.evaluate(s, choked, rr)) {
            dxdt = rr.dxdt;
        } else {
            // Out of the model's range: a derivative so large that the step is refused and
            // shortened.
            for (double& d : dxdt)
                d = 1e30;
        }
    };
    stepper.initialize(x, 0, dt);

    std::vector<Segment> segments;
    segments.reserve(256);
    std::vector<double> eventTimes;
    double lowGasT = t0, lowGasTime = 0, lowWallT = t0, lowWallTime = 0;
    double peak = r0.massRate;
    double tEnd = 0;
    bool finished = false;
    Rates prev = r0;
    State xPrev = x;
    double tPrevEnd = 0;

    const auto stateAt = [&](double t) {
        State s{};
        stepper.calc_state(t, s);
        return s;
    };
    const auto ratesAt = [&](double t, Rates& rr) {
        return model.evaluate(stateAt(t), choked, rr);
    };
    const auto recordSegment = [&](double a, double b) {
        Segment sg;
        sg.t0 = a, sg.t1 = b, sg.choked = choked;
        for (int i = 0; i < 5; ++i)
            sg.x[i] = stateAt(i == 4 ? b : a + (b - a) * i / 4);
        segments.push_back(sg);
    };

    try {
        while (!finished) {
            if (res.steps >= MAX_STEPS) {
                res.status = VesselStatus::Failed;
                res.stoppedAt = tPrevEnd;
                res.message = "the run needs more than " + std::to_string(MAX_STEPS) +
                              " steps (the heat exchange of the wall is much faster than the "
                              "release): stopped at " +
                              num4(tPrevEnd) + " s";
                break;
            }
            if (toEndTime && tPrevEnd >= *c.endTime)
                break;
            const auto [ta, tb] = stepper.do_step(std::ref(system));
            ++res.steps;
            (void)ta;
            Rates rb;
            const State xb = stepper.current_state();
            if (!model.evaluate(xb, choked, rb)) {
                res.status = VesselStatus::Failed;
                res.stoppedAt = ta;
                res.message = "the gas's state left the model's range at " + num4(tb) + " s";
                break;
            }
            // The earliest event that ends the step: end time, end pressure, two phases, the
            // temperature range of the heat capacities, the end of choked flow.
            enum class Ends {
                None,
                EndTime,
                EndPressure,
                TwoPhase,
                Range,
                Choke
            } ends = Ends::None;
            double te = tb;
            const auto consider = [&](Ends what, double t) {
                if (t < te || (t == te && ends == Ends::None)) {
                    te = t;
                    ends = what;
                }
            };
            if (toEndTime && tb >= *c.endTime)
                consider(Ends::EndTime, *c.endTime);
            if (!toEndTime && rb.gas.pressure <= pEnd) {
                const auto f = [&](double t) {
                    Rates rr;
                    return ratesAt(t, rr) ? rr.gas.pressure - pEnd : -1.0;
                };
                consider(Ends::EndPressure,
                         findRoot(f, ta, tb, prev.gas.pressure - pEnd, rb.gas.pressure - pEnd));
            }
            if (fluid.twoPhase(rb.gas.temperature, rb.gas.volume)) {
                const auto pred = [&](double t) {
                    Rates rr;
                    return !ratesAt(t, rr) || fluid.twoPhase(rr.gas.temperature, rr.gas.volume);
                };
                consider(Ends::TwoPhase, firstTrue(pred, ta, tb));
            }
            const double tLo = fluid.minTemperature(), tHi = fluid.maxTemperature();
            if (rb.gas.temperature < tLo || rb.gas.temperature > tHi) {
                const double lim = rb.gas.temperature < tLo ? tLo : tHi;
                const auto f = [&](double t) {
                    Rates rr;
                    return ratesAt(t, rr) ? rr.gas.temperature - lim : lim;
                };
                consider(Ends::Range,
                         findRoot(f, ta, tb, prev.gas.temperature - lim, rb.gas.temperature - lim));
            }
            // The end of choked flow ends the step: the flow law changes there. The fixed
            // model's law stays choked, and there the event is only recorded.
            if (choked && model.chokeMargin(rb.gas) <= 0) {
                const auto f = [&](double t) {
                    Rates rr;
                    return ratesAt(t, rr) ? model.chokeMargin(rr.gas) : -1.0;
                };
                const double tc =
                    findRoot(f, ta, tb, model.chokeMargin(prev.gas), model.chokeMargin(rb.gas));
                if (!c.fixedModelLaw) {
                    consider(Ends::Choke, tc);
                } else if (ends == Ends::None || tc <= te) {
                    choked = false;
                    res.events.chokedUntil = tc;
                    eventTimes.push_back(tc);
                }
            }
            Rates re = rb;
            if (te < tb && !ratesAt(te, re)) {
                res.status = VesselStatus::Failed;
                res.stoppedAt = ta;
                res.message = "the gas's state left the model's range at " + num4(te) + " s";
                break;
            }
            // Events that do not end the step, within [ta, te]: the target pressure, the lowest
            // temperatures (where their rates turn from falling to rising).
            if (c.targetPressure && !res.events.timeToTarget &&
                re.gas.pressure <= *c.targetPressure && prev.gas.pressure > *c.targetPressure) {
                const double pt = *c.targetPressure;
                const auto f = [&](double t) {
                    Rates rr;
                    return ratesAt(t, rr) ? rr.gas.pressure - pt : -1.0;
                };
                res.events.timeToTarget =
                    findRoot(f, ta, te, prev.gas.pressure - pt, re.gas.pressure - pt);
                eventTimes.push_back(*res.events.timeToTarget);
            }
            if (prev.gasTemperatureRate < 0 && re.gasTemperatureRate >= 0) {
                const auto f = [&](double t) {
                    Rates rr;
                    return ratesAt(t, rr) ? rr.gasTemperatureRate : 0.0;
                };
                const double tm =
                    findRoot(f, ta, te, prev.gasTemperatureRate, re.gasTemperatureRate);
                Rates rm;
                if (ratesAt(tm, rm) && rm.gas.temperature < lowGasT) {
                    lowGasT = rm.gas.temperature, lowGasTime = tm;
                    eventTimes.push_back(tm);
                }
            }
            if (prev.wallTemperatureRate < 0 && re.wallTemperatureRate >= 0) {
                const auto f = [&](double t) {
                    Rates rr;
                    return ratesAt(t, rr) ? rr.wallTemperatureRate : 0.0;
                };
                const double tm =
                    findRoot(f, ta, te, prev.wallTemperatureRate, re.wallTemperatureRate);
                const double tw = stateAt(tm)[2] * model.temperatureScale;
                if (tw < lowWallT) {
                    lowWallT = tw, lowWallTime = tm;
                    eventTimes.push_back(tm);
                }
            }
            recordSegment(ta, te);
            peak = std::max(peak, re.massRate);
            const State xe = segments.back().x[4];
            switch (ends) {
            case Ends::None: break;
            case Ends::EndTime:
            case Ends::EndPressure:
                finished = true;
                if (ends == Ends::EndPressure)
                    res.events.timeToEnd = te;
                break;
            case Ends::TwoPhase:
                finished = true;
                res.status = VesselStatus::TwoPhase;
                res.stoppedAt = te;
                res.message = "the gas enters the two-phase region at " + num4(te) + " s (" +
                              num4(re.gas.pressure / 1e5) + " bar abs, " +
                              num4(re.gas.temperature - 273.15) +
                              " degC): it would condense, and the vessel model is for a single "
                              "gas phase; the results stop there";
                break;
            case Ends::Range:
                finished = true;
                res.status = VesselStatus::Failed;
                res.stoppedAt = te;
                res.message = "the gas temperature leaves the range of the heat-capacity "
                              "correlation (50 to 1000 K) at " +
                              num4(te) + " s; the results stop there";
                break;
            case Ends::Choke:
                choked = false;
                stepper.initialize(xe, te, std::max(stepper.current_time_step(), 1e-12 * te));
                // The rates in the new regime: the same at te, the flow being continuous.
                model.evaluate(xe, choked, re);
                res.events.chokedUntil = te;
                eventTimes.push_back(te);
                break;
            }
            prev = re;
            xPrev = xe;
            tPrevEnd = te;
            tEnd = te;
        }
    } catch (const std::exception& e) {
        res.status = VesselStatus::Failed;
        res.stoppedAt = tPrevEnd;
        res.message =
            std::string("the integration failed at ") + num4(tPrevEnd) + " s: " + e.what();
    }
    if (res.status == VesselStatus::Failed && res.message.empty())
        res.message = "the integration failed";
    // Numbers up to the stop only, for a run that did not finish.
    tEnd = segments.empty() ? 0 : segments.back().t1;
    res.events.endTime = tEnd;
    if (res.events.chokedAtStart && res.events.chokedUntil == 0) {
        res.events.chokedUntil = tEnd;
        res.events.chokedToEnd = true;
    }
    // The lowest temperatures: the local minima found, or the ends of the run.
    const State xEnd = segments.empty() ? x : segments.back().x[4];
    Rates rEnd;
    model.lastT = prev.gas.temperature;
    if (!segments.empty() && model.evaluate(xEnd, segments.back().choked, rEnd)) {
        if (rEnd.gas.temperature < lowGasT)
            lowGasT = rEnd.gas.temperature, lowGasTime = tEnd;
        const double tw = xEnd[2] * model.temperatureScale;
        if (tw < lowWallT)
            lowWallT = tw, lowWallTime = tEnd;
    }
    res.events.lowestGasTemperature = {lowGasTime, lowGasT};
    res.events.lowestWallTemperature = {lowWallTime, lowWallT};
    res.events.massReleased = xEnd[3] * m0;
    res.events.peakRate = peak;
    res.rhsEvaluations = model.rhsCount;

    // The energy account.
    const double uEnd =
        segments.empty() ? g0.u : fluid.internalEnergy(rEnd.gas.temperature, rEnd.gas.volume);
    res.energy.gasStart = m0 * g0.u;
    res.energy.gasEnd = xEnd[0] * m0 * uEnd;
    res.energy.wallStart = model.wallHeat * t0;
    res.energy.wallEnd = model.wallHeat * xEnd[2] * model.temperatureScale;
    res.energy.enthalpyOut = xEnd[4] * model.energyScale;
    res.energy.heatFromAmbient = xEnd[5] * model.energyScale;
    res.energy.heatToGas = xEnd[6] * model.energyScale;

    // The series: evenly spaced samples and the event times.
    if (segments.empty())
        return res;
    std::vector<double> times;
    const int n = c.samples;
    times.reserve(n + eventTimes.size());
    for (int i = 0; i < n; ++i)
        times.push_back(i == n - 1 ? tEnd : tEnd * i / (n - 1));
    for (double t : eventTimes)
        if (t > 0 && t < tEnd)
            times.push_back(t);
    for (double t : c.sampleTimes)
        if (t > 0 && t < tEnd)
            times.push_back(t);
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    res.series.reserve(times.size());
    std::size_t seg = 0;
    model.lastT = t0;
    for (double t : times) {
        while (seg + 1 < segments.size() && segments[seg].t1 < t)
            ++seg;
        const Segment& sg = segments[seg];
        const State xs = t == sg.t1 ? sg.x[4] : interpolate(sg, t);
        Rates rs;
        if (!model.evaluate(xs, sg.choked, rs))
            continue;
        Sample s;
        s.time = t;
        s.pressure = rs.gas.pressure;
        s.gasTemperature = rs.gas.temperature;
        s.wallTemperature = xs[2] * model.temperatureScale;
        s.gasMass = xs[0] * m0;
        s.releaseRate = rs.massRate;
        s.choked = c.fixedModelLaw ? (res.events.chokedAtStart && t <= res.events.chokedUntil)
                                   : (sg.choked && rs.massRate > 0);
        res.series.push_back(s);
    }
    res.rhsEvaluations = model.rhsCount;
    return res;
}

const char* statusName(VesselStatus s) {
    switch (s) {
    case VesselStatus::Ok: return "ok";
    case VesselStatus::Refused: return "refused";
    case VesselStatus::TwoPhase: return "two-phase";
    case VesselStatus::Failed: return "failed";
    }
    return "failed";
}

} // namespace zephran::vessel
