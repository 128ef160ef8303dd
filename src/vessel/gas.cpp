// SPDX-License-Identifier: GPL-3.0-or-later
// The gas table, the transport properties of Chung et al., the public questions about the
// table, and the gas of a case.

#include "vessel/gas.h"

#include "model/factors.h"
#include "vessel/adapter.h"
#include "vessel/fielderror.h"
#include "vessel/idealgas.h"
#include "vessel/pengrobinson.h"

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

double ChungTransport::viscosity(double t, double rho) const {
    // Chung et al. (1988), eq. 9-6.18 of Poling et al.: eta in micropoise,
    // rho in mol/cm3, Vc in cm3/mol, M in g/mol.
    const double tStar = 1.2593 * t / tc;
    const double w = omega;
    std::array<double, 10> e{};
    for (int i = 0; i < 10; ++i)
        e[i] = CHUNG_E[i][0] + CHUNG_E[i][1] * w;
    const double y = rho / molarMass * 1e-3 * vc / 6; // kg/m3 / (g/mol) = mol/L; 1e-3 mol/cm3
    const double g1 = (1 - 0.5 * y) / std::pow(1 - y, 3);
    const double g2 =
        y > 1e-12
            ? (e[0] * (1 - std::exp(-e[3] * y)) / y + e[1] * g1 * std::exp(e[4] * y) + e[2] * g1) /
                  (e[0] * e[3] + e[1] + e[2])
            : 1.0;
    const double etaSS = e[6] * y * y * g2 * std::exp(e[7] + e[8] / tStar + e[9] / (tStar * tStar));
    const double fc = 1 - 0.2756 * w;
    const double etaStar = std::sqrt(tStar) / omegaV(tStar) * (fc * (1 / g2 + e[5] * y)) + etaSS;
    const double eta = etaStar * 36.344 * std::sqrt(molarMass * tc) / std::pow(vc, 2.0 / 3);
    return eta * 1e-7; // micropoise to Pa s
}

double ChungTransport::conductivity(double t, double rho, double cvIdeal) const {
    // Chung et al. (1988), eq. 10-5.5 of Poling et al.: lambda in W/(m K), eta0 the dilute-gas
    // viscosity in Pa s, M' in kg/mol, Vc in cm3/mol, rho in mol/cm3.
    const double tStar = 1.2593 * t / tc;
    const double w = omega;
    const double mk = molarMass / 1000;
    const double eta0 = 40.785 * (1 - 0.2756 * w) * std::sqrt(molarMass * t) /
                        (std::pow(vc, 2.0 / 3) * omegaV(tStar)) * 1e-7;
    const double tr = t / tc;
    const double alpha = cvIdeal * mk / R_MOLAR - 1.5;
    const double beta = 0.7862 - 0.7109 * w + 1.3168 * w * w;
    const double zz = 2.0 + 10.5 * tr * tr;
    const double psi = 1 + alpha * ((0.215 + 0.28288 * alpha - 1.061 * beta + 0.26665 * zz) /
                                    (0.6366 + beta * zz + 1.061 * alpha * beta));
    std::array<double, 7> bcoef{};
    for (int i = 0; i < 7; ++i)
        bcoef[i] = CHUNG_B[i][0] + CHUNG_B[i][1] * w;
    const double y = rho / molarMass * 1e-3 * vc / 6;
    const double g1 = (1 - 0.5 * y) / std::pow(1 - y, 3);
    const double g2 = y > 1e-12 ? (bcoef[0] / y * (1 - std::exp(-bcoef[3] * y)) +
                                   bcoef[1] * g1 * std::exp(bcoef[4] * y) + bcoef[2] * g1) /
                                      (bcoef[0] * bcoef[3] + bcoef[1] + bcoef[2])
                                : 1.0;
    const double q = 3.586e-3 * std::sqrt(tc / mk) / std::pow(vc, 2.0 / 3);
    return 31.2 * eta0 * psi / mk * (1 / g2 + bcoef[5] * y) +
           q * bcoef[6] * y * y * std::sqrt(tr) * g2;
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
