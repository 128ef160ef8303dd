// SPDX-License-Identifier: GPL-3.0-or-later
#include "vessel/fluid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace zephran::vessel {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double SQRT2 = 1.41421356237309504880;

// The gas table. Molar mass, critical temperature and pressure, acentric factor and
// critical volume: Poling, Prausnitz and O'Connell, The Properties of Gases and Liquids, 5th
// ed. (2001), Appendix A, Section A. Ideal-gas heat capacities cp/R = a0 + a1 T + a2 T^2 +
// a3 T^3 + a4 T^4 (T in K, 50 to 1000 K; the monatomic gases 5/2): the same Appendix,
// Section C (there tabulated as a0, a1 x 10^3, a2 x 10^5, a3 x 10^8, a4 x 10^11).
constexpr std::array<ComponentData, 10> TABLE{{
    {"hydrogen",
     2.016,
     33.19,
     13.13e5,
     -0.216,
     64.14,
     {2.883, 3.681e-3, -0.772e-5, 0.692e-8, -0.213e-11}},
    {"helium", 4.003, 5.19, 2.27e5, -0.390, 57.30, {2.5, 0, 0, 0, 0}},
    {"nitrogen",
     28.014,
     126.20,
     33.98e5,
     0.037,
     90.10,
     {3.539, -0.261e-3, 0.007e-5, 0.157e-8, -0.099e-11}},
    {"oxygen",
     31.999,
     154.58,
     50.43e5,
     0.022,
     73.37,
     {3.630, -1.794e-3, 0.658e-5, -0.601e-8, 0.179e-11}},
    {"argon", 39.948, 150.86, 48.98e5, -0.002, 74.57, {2.5, 0, 0, 0, 0}},
    {"methane",
     16.043,
     190.56,
     45.99e5,
     0.011,
     98.60,
     {4.568, -8.975e-3, 3.631e-5, -3.407e-8, 1.091e-11}},
    {"ethane",
     30.070,
     305.32,
     48.72e5,
     0.099,
     145.50,
     {4.178, -4.427e-3, 5.660e-5, -6.651e-8, 2.487e-11}},
    {"propane",
     44.097,
     369.83,
     42.48e5,
     0.152,
     200.00,
     {3.847, 5.131e-3, 6.011e-5, -7.893e-8, 3.079e-11}},
    {"n-butane",
     58.123,
     425.12,
     37.96e5,
     0.200,
     255.00,
     {5.547, 5.536e-3, 8.057e-5, -10.571e-8, 4.134e-11}},
    {"carbon-dioxide",
     44.010,
     304.12,
     73.74e5,
     0.225,
     94.07,
     {3.259, 1.356e-3, 1.502e-5, -2.374e-8, 1.056e-11}},
}};

// Peng and Robinson, "A new two-constant equation of state", Ind. Eng. Chem. Fundam. 15
// (1976) 59-64: a_c = 0.45724 R^2 Tc^2 / Pc, b = 0.07780 R Tc / Pc,
// alpha = (1 + kappa (1 - sqrt(T/Tc)))^2, kappa = 0.37464 + 1.54226 w - 0.26992 w^2.
constexpr double PR_OMEGA_A = 0.45724;
constexpr double PR_OMEGA_B = 0.07780;
constexpr double PR_ZC = 0.3074; // the equation's critical compressibility

double prKappa(double w) { return 0.37464 + 1.54226 * w - 0.26992 * w * w; }

// The quantum gases hydrogen and helium enter the equation with an acentric factor of 0, not
// their tabulated negative ones, as Gunn, Chueh and Prausnitz recommend for them ("Prediction
// of thermodynamic properties of dense gas mixtures containing one or more of the quantum
// gases", AIChE J. 12 (1966) 937-941). With the tabulated -0.216 the equation's hydrogen is
// 2.5 % too compressible at 300 K and 100 bar; with 0 its second virial coefficient follows
// the measured one from 100 to 300 K.
double eosOmega(const ComponentData& d) {
    const std::string_view n = d.name;
    return n == "hydrogen" || n == "helium" ? 0.0 : d.omega;
}

// Chung, Ajlan, Lee and Starling, "Generalized multiparameter correlation for nonpolar and
// polar fluid transport properties", Ind. Eng. Chem. Res. 27 (1988) 671-679, as given by
// Poling, Prausnitz and O'Connell (5th ed.), eq. 9-4.10 and 9-6.18 (viscosity, Table 9-6)
// and eq. 10-3.14 and 10-5.5 (conductivity, Table 10-5); the gases here are non-polar and
// not associating, so only the a_i + b_i w part of each coefficient remains.
constexpr std::array<std::array<double, 2>, 10> CHUNG_E{{
    {6.324, 50.412},
    {1.210e-3, -1.154e-3},
    {5.283, 254.209},
    {6.623, 38.096},
    {19.745, 7.630},
    {-1.900, -12.537},
    {24.275, 3.450},
    {0.7972, 1.117},
    {-0.2382, 0.06770},
    {0.06863, 0.3479},
}};
constexpr std::array<std::array<double, 2>, 7> CHUNG_B{{
    {2.4166, 0.74824},
    {-0.50924, -1.5094},
    {6.6107, 5.6207},
    {14.543, -8.9139},
    {0.79274, 0.82019},
    {-5.8634, 12.801},
    {91.089, 128.11},
}};

// Neufeld, Janzen and Aziz (1972), the collision integral of Chung's viscosity.
double omegaV(double tStar) {
    return 1.16145 * std::pow(tStar, -0.14874) + 0.52487 * std::exp(-0.77320 * tStar) +
           2.16178 * std::exp(-2.43787 * tStar);
}

// The real roots of z^3 + c2 z^2 + c1 z + c0 = 0, ascending (trigonometric or Cardano form,
// each polished by Newton).
std::vector<double> cubicRoots(double c2, double c1, double c0) {
    const double q = (3 * c1 - c2 * c2) / 9;
    const double r = (9 * c2 * c1 - 27 * c0 - 2 * c2 * c2 * c2) / 54;
    const double disc = q * q * q + r * r;
    std::vector<double> z;
    if (disc > 0) {
        const double sd = std::sqrt(disc);
        z.push_back(std::cbrt(r + sd) + std::cbrt(r - sd) - c2 / 3);
    } else if (q == 0) {
        z.push_back(-c2 / 3);
    } else {
        const double th = std::acos(std::clamp(r / std::sqrt(-q * q * q), -1.0, 1.0));
        const double m = 2 * std::sqrt(-q);
        for (int i = 0; i < 3; ++i)
            z.push_back(m * std::cos((th + 2 * M_PI * i) / 3) - c2 / 3);
    }
    for (double& x : z)
        for (int i = 0; i < 3; ++i) {
            const double f = ((x + c2) * x + c1) * x + c0;
            const double d = (3 * x + 2 * c2) * x + c1;
            if (d == 0)
                break;
            x -= f / d;
        }
    std::sort(z.begin(), z.end());
    return z;
}

} // namespace

const ComponentData* findComponent(std::string_view name) {
    for (const ComponentData& c : TABLE)
        if (name == c.name)
            return &c;
    return nullptr;
}

const std::vector<Component>& airComposition() {
    // Dry air as nitrogen, oxygen and argon (carbon dioxide and the rare gases added to argon):
    // Lemmon, Jacobsen, Penoncello and Friend, J. Phys. Chem. Ref. Data 29 (2000) 331-385.
    static const std::vector<Component> air{
        {"nitrogen", 0.7812}, {"oxygen", 0.2096}, {"argon", 0.0092}};
    return air;
}

// ---------------------------------------------------------------------------------------

Fluid Fluid::ideal(double k, double molarMass, double rGas) {
    Fluid f;
    f.ideal_ = true;
    f.k_ = k;
    f.molarMass_ = molarMass;
    f.rSpecific_ = rGas / molarMass;
    f.cvIdeal_ = f.rSpecific_ / (k - 1);
    // Transport: the table gas nearest in molar mass, as a dilute gas and with its dense terms
    // at the ideal gas's density.
    const ComponentData* best = &TABLE[0];
    for (const ComponentData& c : TABLE)
        if (std::fabs(c.molarMass - molarMass) < std::fabs(best->molarMass - molarMass))
            best = &c;
    f.tcT_ = best->tc, f.vcT_ = best->vc, f.omegaT_ = best->omega, f.mT_ = best->molarMass;
    return f;
}

Fluid Fluid::pengRobinson(const std::vector<Component>& gas) {
    Fluid f;
    f.ideal_ = false;
    std::vector<std::pair<const ComponentData*, double>> parts;
    double total = 0;
    for (const Component& c : gas) {
        if (c.name == "air") {
            for (const Component& a : airComposition())
                parts.emplace_back(findComponent(a.name), a.moleFraction * c.moleFraction);
        } else {
            const ComponentData* d = findComponent(c.name);
            if (!d)
                throw std::invalid_argument("unknown gas " + c.name);
            parts.emplace_back(d, c.moleFraction);
        }
        total += c.moleFraction;
    }
    if (!(total > 0))
        throw std::invalid_argument("no gas");
    // One entry per table gas.
    for (const auto& [d, y] : parts) {
        const auto it = std::find(f.comp_.begin(), f.comp_.end(), d);
        if (it == f.comp_.end()) {
            f.comp_.push_back(d);
            f.x_.push_back(y / total);
        } else {
            f.x_[it - f.comp_.begin()] += y / total;
        }
    }
    f.molarMass_ = 0;
    for (std::size_t i = 0; i < f.comp_.size(); ++i) {
        const ComponentData& d = *f.comp_[i];
        f.molarMass_ += f.x_[i] * d.molarMass;
        f.sqrtAc_.push_back(std::sqrt(PR_OMEGA_A * R_MOLAR * R_MOLAR * d.tc * d.tc / d.pc));
        f.kappa_.push_back(prKappa(eosOmega(d)));
        f.bi_.push_back(PR_OMEGA_B * R_MOLAR * d.tc / d.pc);
        for (int j = 0; j < 5; ++j)
            f.cp_[j] += f.x_[i] * d.cp[j];
        if (f.x_[i] > 0)
            f.tcMax_ = std::max(f.tcMax_, d.tc);
    }
    if (f.comp_.size() == 1)
        f.vcPure_ = PR_ZC * R_MOLAR * f.comp_[0]->tc / f.comp_[0]->pc;

    // Chung's mixing rules for the transport properties (Poling et al., eq. 9-5.40 to
    // 9-5.47, with the binary parameters xi = zeta = 1): sigma = 0.809 Vc^(1/3),
    // eps/k = Tc / 1.2593, combined pairwise, then Tc and Vc of the pseudo-component.
    const std::size_t n = f.comp_.size();
    double s3 = 0, e = 0, w = 0, mm = 0;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j) {
            const ComponentData& a = *f.comp_[i];
            const ComponentData& b = *f.comp_[j];
            const double sij = std::sqrt(0.809 * std::cbrt(a.vc) * 0.809 * std::cbrt(b.vc));
            const double eij = std::sqrt(a.tc / 1.2593 * b.tc / 1.2593);
            const double mij = 2 * a.molarMass * b.molarMass / (a.molarMass + b.molarMass);
            const double yy = f.x_[i] * f.x_[j];
            s3 += yy * sij * sij * sij;
            e += yy * eij * sij * sij * sij;
            w += yy * (a.omega + b.omega) / 2 * sij * sij * sij;
            mm += yy * eij * sij * sij * std::sqrt(mij);
        }
    const double sm = std::cbrt(s3);
    const double em = e / s3;
    f.omegaT_ = w / s3;
    f.mT_ = std::pow(mm / (em * sm * sm), 2);
    f.tcT_ = 1.2593 * em;
    f.vcT_ = std::pow(sm / 0.809, 3);
    return f;
}

// ---------------------------------------------------------------------------------------
// Peng-Robinson pieces. With every binary parameter 0 (no cited set covers the whole table,
// so none is used) the one-fluid van der Waals rules a = sum_i sum_j x_i x_j sqrt(a_i a_j),
// b = sum_i x_i b_i give sqrt(a) = sum_i x_i sqrt(a_i).

Fluid::Mix Fluid::mix(double t) const {
    Mix m;
    const double st = std::sqrt(t);
    for (std::size_t i = 0; i < comp_.size(); ++i) {
        const double tc = comp_[i]->tc;
        const double stc = std::sqrt(tc);
        const double ka = kappa_[i];
        const double xa = x_[i] * sqrtAc_[i];
        m.b += x_[i] * bi_[i];
        // Far above the critical temperature (a quantum gas taken with an acentric factor of
        // 0) the factor 1 + kappa (1 - sqrt(T/Tc)) would pass through 0 and turn negative: the
        // attraction is then taken as none.
        const double f = 1 + ka * (1 - st / stc);
        if (f <= 0)
            continue;
        m.s += xa * f;
        m.s1 += xa * (-ka / (2 * st * stc));
        m.s2 += xa * (ka / (4 * t * st * stc));
    }
    return m;
}

double Fluid::idealCpR(double t) const {
    return cp_[0] + t * (cp_[1] + t * (cp_[2] + t * (cp_[3] + t * cp_[4])));
}

double Fluid::idealHR(double t) const {
    return t * (cp_[0] + t * (cp_[1] / 2 + t * (cp_[2] / 3 + t * (cp_[3] / 4 + t * cp_[4] / 5))));
}

double Fluid::idealSR(double t) const {
    return cp_[0] * std::log(t) +
           t * (cp_[1] + t * (cp_[2] / 2 + t * (cp_[3] / 3 + t * cp_[4] / 4)));
}

FluidState Fluid::state(double t, double v) const {
    FluidState g;
    g.temperature = t;
    g.volume = v;
    g.density = 1 / v;
    if (ideal_) {
        g.pressure = rSpecific_ * t / v;
        g.cv = g.cvIdeal = cvIdeal_;
        g.cp = k_ * cvIdeal_;
        g.u = cvIdeal_ * t;
        g.h = g.cp * t;
        g.dPdT = rSpecific_ / v;
        g.dPdv = -g.pressure / v;
        g.kappa = k_;
        return g;
    }
    const double mw = molarMass_ / 1000; // kg/mol
    const double vm = v * mw;            // m3/mol
    const Mix m = mix(t);
    const double a = m.s * m.s, a1 = 2 * m.s * m.s1, a2 = 2 * (m.s1 * m.s1 + m.s * m.s2);
    const double b = m.b;
    const double den = vm * vm + 2 * b * vm - b * b;
    const double d = std::log((vm + (1 + SQRT2) * b) / (vm + (1 - SQRT2) * b));
    const double c = 1 / (2 * SQRT2 * b);
    const double p = R_MOLAR * t / (vm - b) - a / den;
    const double dPdT = R_MOLAR / (vm - b) - a1 / den;
    const double dPdvm = -R_MOLAR * t / ((vm - b) * (vm - b)) + 2 * a * (vm + b) / (den * den);
    const double cvIg = (idealCpR(t) - 1) * R_MOLAR;
    const double cvm = cvIg + t * a2 * c * d;
    const double um = (idealHR(t) - t) * R_MOLAR + (t * a1 - a) * c * d;
    const double cpm = cvm - t * dPdT * dPdT / dPdvm;
    g.pressure = p;
    g.u = um / mw;
    g.h = (um + p * vm) / mw;
    g.cv = cvm / mw;
    g.cvIdeal = cvIg / mw;
    g.cp = cpm / mw;
    g.dPdT = dPdT;
    g.dPdv = dPdvm * mw;
    g.kappa = -(vm / p) * (cpm / cvm) * dPdvm;
    return g;
}

double Fluid::pressure(double t, double v) const {
    if (ideal_)
        return rSpecific_ * t / v;
    const double vm = v * molarMass_ / 1000;
    const Mix m = mix(t);
    return R_MOLAR * t / (vm - m.b) - m.s * m.s / (vm * vm + 2 * m.b * vm - m.b * m.b);
}

double Fluid::internalEnergy(double t, double v, double* cv) const {
    if (ideal_) {
        if (cv)
            *cv = cvIdeal_;
        return cvIdeal_ * t;
    }
    const double mw = molarMass_ / 1000;
    const double vm = v * mw;
    const Mix m = mix(t);
    const double a = m.s * m.s, a1 = 2 * m.s * m.s1, a2 = 2 * (m.s1 * m.s1 + m.s * m.s2);
    const double d = std::log((vm + (1 + SQRT2) * m.b) / (vm + (1 - SQRT2) * m.b));
    const double c = 1 / (2 * SQRT2 * m.b);
    if (cv)
        *cv = ((idealCpR(t) - 1) * R_MOLAR + t * a2 * c * d) / mw;
    return ((idealHR(t) - t) * R_MOLAR + (t * a1 - a) * c * d) / mw;
}

double Fluid::entropy(double t, double v) const {
    if (ideal_)
        return cvIdeal_ * std::log(t) + rSpecific_ * std::log(v);
    // s(T, v) = s_ig(T, v) + R ln((v - b)/v) + (da/dT) D / (2 sqrt2 b), the ideal gas at
    // (T, v) being s_ig = integral of cv_ig / T dT + R ln v.
    const double mw = molarMass_ / 1000;
    const double vm = v * mw;
    const Mix m = mix(t);
    const double a1 = 2 * m.s * m.s1;
    const double d = std::log((vm + (1 + SQRT2) * m.b) / (vm + (1 - SQRT2) * m.b));
    const double sig = (idealSR(t) - std::log(t)) * R_MOLAR + R_MOLAR * std::log(vm);
    return (sig + R_MOLAR * std::log((vm - m.b) / vm) + a1 * d / (2 * SQRT2 * m.b)) / mw;
}

double Fluid::temperature(double u, double v, double guess) const {
    if (ideal_)
        return u / cvIdeal_;
    if (!(v * molarMass_ / 1000 > mix(guess > 0 ? guess : 300).b))
        return NaN;
    double t = (guess > 0 && std::isfinite(guess)) ? guess : 300;
    const double hi = 10 * maxTemperature();
    for (int i = 0; i < 60; ++i) {
        double cv = 0;
        const double f = internalEnergy(t, v, &cv) - u;
        if (!(cv > 0) || !std::isfinite(f))
            return NaN;
        double step = f / cv;
        // u is increasing in T (cv > 0): keep the iterate in (0, hi).
        double next = t - step;
        if (next <= 0)
            next = t / 2;
        if (next > hi)
            next = (t + hi) / 2;
        step = t - next;
        t = next;
        if (std::fabs(step) <= 1e-13 * t)
            return t;
    }
    return NaN;
}

// ---- the cubic and the fugacities, for the vapour root and the phase test -----------------

double Fluid::mixtureB(const std::vector<double>& x) const {
    double b = 0;
    for (std::size_t i = 0; i < x.size(); ++i)
        b += x[i] * bi_[i];
    return b;
}

double Fluid::mixtureA(const std::vector<double>& x, double t, double* sqrtAi) const {
    double s = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double sa =
            sqrtAc_[i] * std::max(0.0, 1 + kappa_[i] * (1 - std::sqrt(t / comp_[i]->tc)));
        if (sqrtAi)
            sqrtAi[i] = sa;
        s += x[i] * sa;
    }
    return s * s;
}

std::vector<double> Fluid::roots(const std::vector<double>& x, double t, double p) const {
    const double aa = mixtureA(x, t, nullptr) * p / (R_MOLAR * R_MOLAR * t * t);
    const double bb = mixtureB(x) * p / (R_MOLAR * t);
    std::vector<double> z =
        cubicRoots(-(1 - bb), aa - 3 * bb * bb - 2 * bb, -(aa * bb - bb * bb - bb * bb * bb));
    z.erase(std::remove_if(z.begin(), z.end(), [bb](double r) { return !(r > bb); }), z.end());
    return z;
}

void Fluid::lnPhi(const std::vector<double>& x, double t, double p, double z,
                  std::vector<double>& out) const {
    // ln phi_i = b_i/b (Z - 1) - ln(Z - B)
    //            - A/(2 sqrt2 B) (2 sqrt(a_i)/sqrt(a) - b_i/b) ln((Z + (1+sqrt2)B)/(Z +
    //            (1-sqrt2)B))
    const std::size_t n = x.size();
    std::vector<double> sai(n);
    const double a = mixtureA(x, t, sai.data());
    const double b = mixtureB(x);
    const double aa = a * p / (R_MOLAR * R_MOLAR * t * t);
    const double bb = b * p / (R_MOLAR * t);
    const double sqa = a > 0 ? std::sqrt(a) : 1; // no attraction: the term below is 0
    const double l = std::log((z + (1 + SQRT2) * bb) / (z + (1 - SQRT2) * bb));
    out.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        out[i] = bi_[i] / b * (z - 1) - std::log(z - bb) -
                 aa / (2 * SQRT2 * bb) * (2 * sai[i] / sqa - bi_[i] / b) * l;
}

double Fluid::volumeAt(double t, double p) const {
    if (ideal_)
        return rSpecific_ * t / p;
    const std::vector<double> z = roots(x_, t, p);
    if (z.empty())
        return NaN;
    return z.back() * R_MOLAR * t / p / (molarMass_ / 1000);
}

bool Fluid::unstableMixture(double t, double p, double v) const {
    // Michelsen's tangent-plane test ("The isothermal flash problem. Part I. Stability",
    // Fluid Phase Equilibria 9 (1982) 1-19) by successive substitution from Wilson's
    // K-values, a liquid-like and a vapour-like trial phase: the gas is unstable (it
    // condenses) when a trial phase has sum W_i > 1.
    const std::size_t n = x_.size();
    const double zFeed = p * v * (molarMass_ / 1000) / (R_MOLAR * t);
    std::vector<double> phiZ, d(n), lw(n), w(n), phiW;
    lnPhi(x_, t, p, zFeed, phiZ);
    for (std::size_t i = 0; i < n; ++i)
        d[i] = x_[i] > 0 ? std::log(x_[i]) + phiZ[i] : -1e300;
    for (int trial = 0; trial < 2; ++trial) {
        for (std::size_t i = 0; i < n; ++i) {
            const ComponentData& c = *comp_[i];
            // Wilson's K = Pc/P exp(5.373 (1 + w)(1 - Tc/T)).
            const double lk = std::log(c.pc / p) + 5.373 * (1 + c.omega) * (1 - c.tc / t);
            lw[i] = x_[i] > 0 ? std::log(x_[i]) + (trial == 0 ? -lk : lk) : -1e300;
        }
        for (int it = 0; it < 200; ++it) {
            double sum = 0;
            for (std::size_t i = 0; i < n; ++i)
                sum += (w[i] = std::exp(lw[i]));
            if (!(sum > 0) || !std::isfinite(sum))
                break;
            std::vector<double> y(n);
            for (std::size_t i = 0; i < n; ++i)
                y[i] = w[i] / sum;
            // The trial phase's root of lowest Gibbs energy.
            const std::vector<double> zr = roots(y, t, p);
            if (zr.empty())
                break;
            double best = 0, gBest = 1e300;
            for (double zz : zr) {
                lnPhi(y, t, p, zz, phiW);
                double g = 0;
                for (std::size_t i = 0; i < n; ++i)
                    g += y[i] * phiW[i];
                if (g < gBest)
                    gBest = g, best = zz;
            }
            lnPhi(y, t, p, best, phiW);
            double change = 0, trivial = 0;
            for (std::size_t i = 0; i < n; ++i) {
                if (x_[i] <= 0)
                    continue;
                const double next = d[i] - phiW[i];
                change = std::max(change, std::fabs(next - lw[i]));
                lw[i] = next;
                trivial += (y[i] - x_[i]) * (y[i] - x_[i]);
            }
            if (trivial < 1e-10 && it > 2)
                break; // the feed itself: stable in this direction
            if (change < 1e-10) {
                double s = 0;
                for (std::size_t i = 0; i < n; ++i)
                    s += std::exp(lw[i]);
                if (s > 1 + 1e-9)
                    return true;
                break;
            }
        }
    }
    return false;
}

bool Fluid::twoPhase(double t, double v) const {
    if (ideal_)
        return false;
    if (comp_.size() == 1) {
        const double tc = comp_[0]->tc;
        if (t >= tc)
            return false;
        const double vm = v * molarMass_ / 1000;
        if (vm < vcPure_)
            return true; // liquid-like: above the saturation pressure
        const FluidState g = state(t, v);
        if (!(g.dPdv < 0) || !(g.pressure > 0))
            return true; // mechanically unstable, or no gas pressure: not a single gas phase
        const std::vector<double> z = roots(x_, t, g.pressure);
        if (z.size() < 2)
            return false;
        // Two phases possible: the liquid root wins when its fugacity is the lower.
        std::vector<double> lv, ll;
        lnPhi(x_, t, g.pressure, z.back(), lv);
        lnPhi(x_, t, g.pressure, z.front(), ll);
        return ll[0] < lv[0];
    }
    // A mixture whose every component is well above its critical temperature cannot condense.
    if (t > 1.25 * tcMax_)
        return false;
    const double p = pressure(t, v);
    if (!(p > 0))
        return false;
    return unstableMixture(t, p, v);
}

// ---- transport ---------------------------------------------------------------------------

double Fluid::viscosity(double t, double rho) const {
    // Chung et al. (1988), eq. 9-6.18 of Poling et al.: eta in micropoise,
    // rho in mol/cm3, Vc in cm3/mol, M in g/mol.
    const double tStar = 1.2593 * t / tcT_;
    const double w = omegaT_;
    std::array<double, 10> e{};
    for (int i = 0; i < 10; ++i)
        e[i] = CHUNG_E[i][0] + CHUNG_E[i][1] * w;
    const double y = rho / mT_ * 1e-3 * vcT_ / 6; // kg/m3 / (g/mol) = mol/L; 1e-3 mol/cm3
    const double g1 = (1 - 0.5 * y) / std::pow(1 - y, 3);
    const double g2 =
        y > 1e-12
            ? (e[0] * (1 - std::exp(-e[3] * y)) / y + e[1] * g1 * std::exp(e[4] * y) + e[2] * g1) /
                  (e[0] * e[3] + e[1] + e[2])
            : 1.0;
    const double etaSS = e[6] * y * y * g2 * std::exp(e[7] + e[8] / tStar + e[9] / (tStar * tStar));
    const double fc = 1 - 0.2756 * w;
    const double etaStar = std::sqrt(tStar) / omegaV(tStar) * (fc * (1 / g2 + e[5] * y)) + etaSS;
    const double eta = etaStar * 36.344 * std::sqrt(mT_ * tcT_) / std::pow(vcT_, 2.0 / 3);
    return eta * 1e-7; // micropoise to Pa s
}

double Fluid::conductivity(double t, double rho, double cvIdeal) const {
    // Chung et al. (1988), eq. 10-5.5 of Poling et al.: lambda in W/(m K), eta0 the dilute-gas
    // viscosity in Pa s, M' in kg/mol, Vc in cm3/mol, rho in mol/cm3.
    const double tStar = 1.2593 * t / tcT_;
    const double w = omegaT_;
    const double mk = mT_ / 1000;
    const double eta0 = 40.785 * (1 - 0.2756 * w) * std::sqrt(mT_ * t) /
                        (std::pow(vcT_, 2.0 / 3) * omegaV(tStar)) * 1e-7;
    const double tr = t / tcT_;
    const double alpha = cvIdeal * mk / R_MOLAR - 1.5;
    const double beta = 0.7862 - 0.7109 * w + 1.3168 * w * w;
    const double zz = 2.0 + 10.5 * tr * tr;
    const double psi = 1 + alpha * ((0.215 + 0.28288 * alpha - 1.061 * beta + 0.26665 * zz) /
                                    (0.6366 + beta * zz + 1.061 * alpha * beta));
    std::array<double, 7> bcoef{};
    for (int i = 0; i < 7; ++i)
        bcoef[i] = CHUNG_B[i][0] + CHUNG_B[i][1] * w;
    const double y = rho / mT_ * 1e-3 * vcT_ / 6;
    const double g1 = (1 - 0.5 * y) / std::pow(1 - y, 3);
    const double g2 = y > 1e-12 ? (bcoef[0] / y * (1 - std::exp(-bcoef[3] * y)) +
                                   bcoef[1] * g1 * std::exp(bcoef[4] * y) + bcoef[2] * g1) /
                                      (bcoef[0] * bcoef[3] + bcoef[1] + bcoef[2])
                                : 1.0;
    const double q = 3.586e-3 * std::sqrt(tcT_ / mk) / std::pow(vcT_, 2.0 / 3);
    return 31.2 * eta0 * psi / mk * (1 / g2 + bcoef[5] * y) +
           q * bcoef[6] * y * y * std::sqrt(tr) * g2;
}

} // namespace zephran::vessel

namespace zephran::vessel {

const std::vector<std::string>& gasNames() {
    static const std::vector<std::string> names{"hydrogen", "helium",   "nitrogen",      "oxygen",
                                                "air",      "argon",    "methane",       "ethane",
                                                "propane",  "n-butane", "carbon-dioxide"};
    return names;
}

double mixtureMolecularWeight(const std::vector<Component>& gas) {
    double m = 0, sum = 0;
    for (const Component& c : gas) {
        if (c.name == "air") {
            for (const Component& a : airComposition())
                m += c.moleFraction * a.moleFraction * findComponent(a.name)->molarMass;
        } else if (const ComponentData* d = findComponent(c.name)) {
            m += c.moleFraction * d->molarMass;
        } else {
            return 0;
        }
        sum += c.moleFraction;
    }
    return sum > 0 ? m / sum : 0;
}

double compressibility(const std::vector<Component>& gas, double temperature, double pressure) {
    double sum = 0;
    for (const Component& c : gas)
        sum += c.moleFraction;
    if (gas.empty() || !(std::fabs(sum - 1) <= 1e-6) || mixtureMolecularWeight(gas) == 0)
        return NaN;
    const Fluid f = Fluid::pengRobinson(gas);
    const double v = f.volumeAt(temperature, pressure);
    return pressure * v * (f.molarMass() / 1000) / (R_MOLAR * temperature);
}

} // namespace zephran::vessel
