// SPDX-License-Identifier: GPL-3.0-or-later
// The gas table, its transport properties, the public questions about the table, and the gas
// of a case.

#include "vessel/gas.h"

#include "model/factors.h"
#include "vessel/adapter.h"
#include "vessel/fielderror.h"
#include "vessel/idealgas.h"
#include "vessel/pengrobinson.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zephran::vessel {

namespace {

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

// The dilute-gas viscosity and thermal conductivity of each gas of TABLE, in its order, at
// 100, 200, ..., 600 K and 1 bar (0 where a table gives none: the gas is liquid there, or
// the table stops), from the CRC Handbook of Chemistry and Physics: "Viscosity of gases"
// (Huber and Harvey; uPa s; methane at 500 and 600 K, ethane, propane and n-butane from the
// earlier edition of the same table) and "Thermal conductivity of gases" (mW/(m K)).
// Between the tabulated temperatures a property goes as a power of T; beyond them, as the
// power of the nearest interval.
constexpr std::array<double, 6> NODE_T{100, 200, 300, 400, 500, 600};
struct DiluteTable {
    std::array<double, 6> viscosity;    // uPa s
    std::array<double, 6> conductivity; // mW/(m K)
};
constexpr std::array<DiluteTable, 10> DILUTE{{
    {{4.1, 6.8, 8.9, 10.9, 12.8, 14.5}, {68.6, 131.7, 186.9, 230.4, 0, 0}},           // hydrogen
    {{9.6, 15.1, 19.9, 24.3, 28.3, 32.2}, {75.5, 119.3, 156.7, 190.6, 222.3, 252.4}}, // helium
    {{7.0, 12.9, 17.9, 22.2, 26.1, 29.6}, {9.8, 18.7, 26.0, 32.3, 38.3, 44.0}},       // nitrogen
    {{7.7, 14.7, 20.7, 25.8, 30.5, 34.7}, {9.3, 18.4, 26.3, 33.7, 41.0, 48.1}},       // oxygen
    {{8.1, 15.9, 22.7, 28.6, 33.9, 38.8}, {6.2, 12.4, 17.9, 22.6, 26.8, 30.6}},       // argon
    {{3.9, 7.7, 11.1, 14.2, 17.0, 19.4}, {0, 22.5, 34.1, 49.1, 66.5, 84.1}},          // methane
    {{0, 6.4, 9.5, 12.3, 14.9, 17.3}, {0, 11.0, 21.3, 35.4, 52.2, 70.5}},             // ethane
    {{0, 0, 8.3, 10.9, 13.4, 15.8}, {0, 0, 18.0, 30.6, 45.5, 61.9}},                  // propane
    {{0, 0, 7.5, 10.0, 12.3, 14.6}, {0, 0, 16.4, 28.4, 43.0, 59.1}},                  // n-butane
    {{0, 10.1, 15.0, 19.7, 24.0, 28.0}, {0, 9.6, 16.8, 25.1, 33.5, 41.6}}, // carbon dioxide
}};

// The tabulated property: a power of T through the two nearest tabulated values.
GasTransport::PowerFit powerFit(const std::array<double, 6>& y) {
    GasTransport::PowerFit f;
    f.y = y;
    std::size_t lo = 0, hi = y.size() - 1;
    while (y[lo] == 0)
        ++lo;
    while (y[hi] == 0)
        --hi;
    f.lo = lo, f.hi = hi;
    for (std::size_t a = lo; a < hi; ++a) {
        const std::size_t b = a + 1;
        f.n[a] = std::log(y[b] / y[a]) / std::log(NODE_T[b] / NODE_T[a]);
    }
    return f;
}

const DiluteTable& diluteOf(const ComponentData& c) {
    return DILUTE[static_cast<std::size_t>(&c - TABLE.data())];
}

// Wilke's phi_ij (Poling, Prausnitz and O'Connell, 5th ed., eq. 9-5.14), also the A_ij of
// Wassiljewa's equation with Mason and Saxena's coefficients (eq. 10-6.4, epsilon = 1):
// [1 + (mu_i/mu_j)^(1/2) (M_j/M_i)^(1/4)]^2 / (8 (1 + M_i/M_j))^(1/2), given the two factors
// of the molar masses.
double phi(double mui, double muj, double massPower, double massRoot) {
    const double r = 1 + std::sqrt(mui / muj) * massPower;
    return r * r / massRoot;
}

} // namespace

const ComponentData* findComponent(std::string_view name) {
    for (const ComponentData& c : TABLE)
        if (name == c.name)
            return &c;
    return nullptr;
}

const ComponentData& nearestComponent(double molarMass) {
    const ComponentData* best = &TABLE[0];
    for (const ComponentData& c : TABLE)
        if (std::fabs(c.molarMass - molarMass) < std::fabs(best->molarMass - molarMass))
            best = &c;
    return *best;
}

const std::vector<Component>& airComposition() {
    // Dry air as nitrogen, oxygen and argon (carbon dioxide and the rare gases added to argon):
    // Lemmon, Jacobsen, Penoncello and Friend, J. Phys. Chem. Ref. Data 29 (2000) 331-385.
    static const std::vector<Component> air{
        {"nitrogen", 0.7812}, {"oxygen", 0.2096}, {"argon", 0.0092}};
    return air;
}

// ---- transport ---------------------------------------------------------------------------

double GasTransport::PowerFit::at(double t) const {
    std::size_t a = lo;
    while (a + 2 <= hi && t > NODE_T[a + 1])
        ++a;
    return y[a] * std::pow(t / NODE_T[a], n[a]);
}

GasTransport GasTransport::of(const std::vector<const ComponentData*>& components,
                              const std::vector<double>& fractions) {
    GasTransport g;
    g.components = components;
    g.fractions = fractions;
    if (components.size() == 1) {
        const ComponentData& c = *components[0];
        g.tc = c.tc, g.pc = c.pc, g.vc = c.vc, g.molarMass = c.molarMass;
    } else {
        // Kay's rule for the pseudo-critical temperature and volume, the pressure from the
        // critical compressibility 0.291 - 0.080 omega (Poling et al., eq. 9-5.18 to 9-5.21).
        double omega = 0;
        for (std::size_t i = 0; i < components.size(); ++i) {
            g.tc += fractions[i] * components[i]->tc;
            g.vc += fractions[i] * components[i]->vc;
            g.molarMass += fractions[i] * components[i]->molarMass;
            omega += fractions[i] * components[i]->omega;
        }
        g.pc = (0.291 - 0.080 * omega) * R_MOLAR * g.tc / (g.vc * 1e-6);
    }
    const std::size_t n = components.size();
    for (const ComponentData* c : components) {
        g.viscosityFits.push_back(powerFit(diluteOf(*c).viscosity));
        g.conductivityFits.push_back(powerFit(diluteOf(*c).conductivity));
    }
    g.massPowers.resize(n * n);
    g.massRoots.resize(n * n);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j) {
            const double mi = components[i]->molarMass, mj = components[j]->molarMass;
            g.massPowers[i * n + j] = std::pow(mj / mi, 0.25);
            g.massRoots[i * n + j] = std::sqrt(8 * (1 + mi / mj));
        }
    // Jossi, Stiel and Thodos's xi = Tc^(1/6) M^(-1/2) Pc^(-2/3), Pc in atm.
    g.xi = std::pow(g.tc, 1.0 / 6) / (std::sqrt(g.molarMass) * std::pow(g.pc / 101325, 2.0 / 3));
    // Stiel and Thodos's Gamma = 210 (Tc M^3 / Pc^4)^(1/6), Pc in bar, times Zc^5.
    const double pcBar = g.pc / 1e5;
    const double gamma =
        210 *
        std::pow(g.tc * g.molarMass * g.molarMass * g.molarMass / std::pow(pcBar, 4), 1.0 / 6);
    const double zc = g.pc * g.vc * 1e-6 / (R_MOLAR * g.tc);
    g.gammaZc5 = gamma * std::pow(zc, 5);
    return g;
}

double GasTransport::diluteViscosity(double t) const {
    const std::size_t n = components.size();
    if (n == 1)
        return viscosityFits[0].at(t) * 1e-6;
    std::vector<double> mu(n);
    for (std::size_t i = 0; i < n; ++i)
        mu[i] = viscosityFits[i].at(t) * 1e-6;
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        double d = 0;
        for (std::size_t j = 0; j < n; ++j)
            d += fractions[j] * phi(mu[i], mu[j], massPowers[i * n + j], massRoots[i * n + j]);
        sum += fractions[i] * mu[i] / d;
    }
    return sum;
}

double GasTransport::diluteConductivity(double t) const {
    const std::size_t n = components.size();
    if (n == 1)
        return conductivityFits[0].at(t) * 1e-3;
    std::vector<double> mu(n), k(n);
    for (std::size_t i = 0; i < n; ++i) {
        k[i] = conductivityFits[i].at(t) * 1e-3;
        mu[i] = viscosityFits[i].at(t);
    }
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        double d = 0;
        for (std::size_t j = 0; j < n; ++j)
            d += fractions[j] * phi(mu[i], mu[j], massPowers[i * n + j], massRoots[i * n + j]);
        sum += fractions[i] * k[i] / d;
    }
    return sum;
}

double GasTransport::viscosity(double t, double rho) const {
    // The dense-gas excess of Jossi, Stiel and Thodos, AIChE J. 8 (1962) 59-63, as Reid,
    // Prausnitz and Poling give it (The Properties of Gases and Liquids, 4th ed., 1987,
    // eq. 9-10.3): [(eta - eta0) xi + 1e-4]^(1/4) = 0.10230 + 0.023364 rr + 0.058533 rr^2
    // - 0.040758 rr^3 + 0.0093324 rr^4, eta in cP, rr = rho / rho_c, xi = Tc^(1/6) M^(-1/2)
    // Pc^(-2/3) with Pc in atm; less its value at rr = 0, so that the excess vanishes with the
    // density.
    const double rr = rho / molarMass * vc * 1e-3; // kg/m3 / (g/mol) = mol/L; x cm3/mol
    const auto q = [](double r) {
        const double s =
            0.10230 + r * (0.023364 + r * (0.058533 + r * (-0.040758 + r * 0.0093324)));
        return s * s * s * s;
    };
    const double excess = (q(rr) - q(0)) / xi * 1e-3; // cP to Pa s
    return diluteViscosity(t) + excess;
}

double GasTransport::conductivity(double t, double rho) const {
    // The dense-gas excess of Stiel and Thodos, AIChE J. 10 (1964) 26-30, as Reid, Prausnitz
    // and Poling give it (4th ed., eq. 10-5.1 to 10-5.3): (lambda - lambda0) Gamma Zc^5 =
    // 1.22e-2 (exp(0.535 rr) - 1) below rr = 0.5, 1.14e-2 (exp(0.67 rr) - 1.069) to 2,
    // 2.60e-3 (exp(1.155 rr) + 2.016) above (the last taken on past its 2.8), lambda in
    // W/(m K), Gamma = 210 (Tc M^3 / Pc^4)^(1/6) with Pc in bar.
    const double rr = rho / molarMass * vc * 1e-3;
    double y;
    if (rr < 0.5)
        y = 1.22e-2 * (std::exp(0.535 * rr) - 1);
    else if (rr < 2)
        y = 1.14e-2 * (std::exp(0.67 * rr) - 1.069);
    else
        y = 2.60e-3 * (std::exp(1.155 * rr) + 2.016);
    return diluteConductivity(t) + y / gammaZc5;
}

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

std::string gasNameList() {
    std::string s;
    for (const auto& n : gasNames())
        s += (s.empty() ? "" : ", ") + n;
    return s;
}

double compressibility(const std::vector<Component>& gas, double temperature, double pressure) {
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    double sum = 0;
    for (const Component& c : gas)
        sum += c.moleFraction;
    if (gas.empty() || !(std::fabs(sum - 1) <= 1e-6) || mixtureMolecularWeight(gas) == 0)
        return NaN;
    auto made = PengRobinsonGas::make(gas);
    const PengRobinsonGas* f = std::get_if<PengRobinsonGas>(&made);
    if (!f)
        return NaN;
    const double v = f->volumeAt(temperature, pressure);
    return pressure * v * (f->molarMass() / 1000) / (R_MOLAR * temperature);
}

std::optional<IdealGasFigures> idealGasFigures(const std::vector<Component>& gas,
                                               double temperature) {
    if (gas.empty())
        return std::nullopt;
    auto made = PengRobinsonGas::make(gas);
    const PengRobinsonGas* f = std::get_if<PengRobinsonGas>(&made);
    if (!f)
        return std::nullopt;
    const double t = std::clamp(temperature, f->minTemperature(), f->maxTemperature());
    return IdealGasFigures{f->idealHeatRatio(t), f->molarMass()};
}

std::variant<std::unique_ptr<Gas>, FieldError> makeGas(const VesselCase& c) {
    if (c.gasModel == GasModel::PengRobinson) {
        auto made = PengRobinsonGas::make(c.components);
        if (auto* e = std::get_if<FieldError>(&made))
            return *e;
        return std::make_unique<PengRobinsonGas>(std::move(std::get<PengRobinsonGas>(made)));
    }
    // The fixed model's law: its gas constant of 1545 ft lbf/(lbmol degR) in J/(kmol K).
    const double rGas =
        c.fixedModelLaw ? GASCONST * (0.3048 * 4.4482216152605) * 1.8 / KG_PER_LB : R_MOLAR * 1000;
    return std::make_unique<IdealGas>(c.k, c.molecularWeight, rGas,
                                      c.fixedModelLaw ? 0.0 : IDEAL_GAS_FLOOR);
}

} // namespace zephran::vessel
