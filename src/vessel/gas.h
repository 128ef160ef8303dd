// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The gas of the vessel model behind one interface: Gas, with the ideal gas of k and molecular
// weight (vessel/idealgas.h) and the Peng-Robinson gas, pure or mixed (vessel/pengrobinson.h),
// as its implementations. A further model of the gas is a further class; the balances and
// the blowdown see only Gas. Also here: the table of common gases, the transport properties
// both models share, and the public questions about the table (its names, a mixture's molar
// mass, the compressibility).
//
// Units: SI; specific quantities per kg (v in m3/kg, u and h in J/kg). The internal energy
// and the enthalpy have an arbitrary common reference (the ideal gas at 0 K), which cancels
// in the energy balance.

#include "vessel/case.h"
#include "vessel/fielderror.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zephran::vessel {

// CODATA 2018 (exact since the 2019 redefinition of the SI), J/(mol K).
inline constexpr double R_MOLAR = 8.314462618;

// One gas of the table.
struct ComponentData {
    const char* name;
    double molarMass;         // g/mol = kg/kmol
    double tc;                // K, critical temperature
    double pc;                // Pa, critical pressure
    double omega;             // acentric factor
    double vc;                // cm3/mol, critical volume (for the transport correlations)
    std::array<double, 5> cp; // ideal-gas cp/R = a0 + a1 T + a2 T^2 + a3 T^3 + a4 T^4, T in K
};

// The table entry of a name, or nullptr. "air" is not an entry: it is the mixture of
// airComposition().
const ComponentData* findComponent(std::string_view name);
// The entry nearest in molar mass.
const ComponentData& nearestComponent(double molarMass);
// Dry air as nitrogen, oxygen and argon.
const std::vector<Component>& airComposition();

// The names of the table, in this order: hydrogen, helium, nitrogen, oxygen, air, argon,
// methane, ethane, propane, n-butane, carbon-dioxide.
const std::vector<std::string>& gasNames();
// The names joined by ", ", as the messages list them.
std::string gasNameList();

// Molar mass (kg/kmol) of a component mixture; 0 when a name is unknown.
double mixtureMolecularWeight(const std::vector<Component>& gas);

// Compressibility Z = P v / (R T) of the Peng-Robinson gas at (T, P), the vapour root; NaN
// for an unknown name or fractions that do not add up to 1. For the tests and the docs.
double compressibility(const std::vector<Component>& gas, double temperature, double pressure);

// The state of the gas at (T, v).
struct GasProperties {
    double temperature = 0; // K
    double volume = 0;      // m3/kg
    double density = 0;     // kg/m3
    double pressure = 0;    // Pa
    double u = 0, h = 0;    // J/kg
    double cv = 0, cp = 0;  // J/(kg K)
    double dPdT = 0;        // Pa/K at constant v
    double dPdv = 0;        // Pa kg/m3 at constant T
    double kappa = 0;       // isentropic exponent -(v/P)(dP/dv)_s = rho c^2 / P
    double cvIdeal = 0;     // J/(kg K), ideal-gas part of cv
};

// The viscosity and the thermal conductivity of a gas of the table's components, for the
// free-convection correlation. Each component's dilute-gas values are the tables' (see
// gas.cpp), interpolated as a power of T between the tabulated temperatures; a mixture's by
// Wilke's rule (viscosity) and Wassiljewa's equation with Mason and Saxena's coefficients
// (conductivity); the dense gas adds the excess of Jossi, Stiel and Thodos (viscosity) and of
// Stiel and Thodos (conductivity), functions of the reduced density at the (pseudo-)critical
// point of the gas.
struct GasTransport {
    std::vector<const ComponentData*> components;
    std::vector<double> fractions; // mole fractions, adding up to 1
    double tc = 0, pc = 0, vc = 0; // K, Pa, cm3/mol: the critical point, or Kay's rule's
    double molarMass = 0;          // g/mol

    // A tabulated dilute-gas property of one component: the tabulated values at 100, 200, ...,
    // 600 K from lo to hi (0 outside them) and the exponent of T on each interval.
    struct PowerFit {
        std::array<double, 6> y{};
        std::array<double, 5> n{};
        std::size_t lo = 0, hi = 0;
        double at(double temperature) const;
    };
    // What does not change with the state, worked out once by of(): each component's fits,
    // the factors of Wilke's phi of each pair (i, j) at i n + j, (M_j / M_i)^(1/4) and
    // sqrt(8 (1 + M_i / M_j)), the viscosity's xi and the conductivity's Gamma Zc^5.
    std::vector<PowerFit> viscosityFits, conductivityFits;
    std::vector<double> massPowers, massRoots;
    double xi = 0, gammaZc5 = 0;

    // The transport of one component, or of a mixture.
    static GasTransport of(const std::vector<const ComponentData*>& components,
                           const std::vector<double>& fractions);

    double diluteViscosity(double temperature) const;              // Pa s
    double diluteConductivity(double temperature) const;           // W/(m K)
    double viscosity(double temperature, double density) const;    // Pa s, density in kg/m3
    double conductivity(double temperature, double density) const; // W/(m K)
};

class Gas {
public:
    virtual ~Gas() = default;

    virtual double molarMass() const = 0; // kg/kmol
    // The temperatures the heat capacities are good for, K.
    virtual double minTemperature() const = 0;
    virtual double maxTemperature() const = 0;

    // Every property at (T, v) at once.
    virtual GasProperties state(double temperature, double volume) const = 0;
    virtual double pressure(double temperature, double volume) const = 0;
    // Specific internal energy (J/kg) at (T, v) and its derivative cv.
    virtual double internalEnergy(double temperature, double volume,
                                  double* cv = nullptr) const = 0;
    // Specific entropy (J/(kg K)), reference arbitrary but fixed.
    virtual double entropy(double temperature, double volume) const = 0;
    // T from (u, v), from `guess` (u is monotonic in T at fixed v). NaN when it does not
    // converge or leaves (0, 10 x maxTemperature).
    virtual double temperature(double u, double volume, double guess) const = 0;
    // The specific volume at (T, P) of the vapour root; NaN where there is none.
    virtual double volumeAt(double temperature, double pressure) const = 0;

    // Transport properties at (T, rho) for the convection correlation.
    virtual double viscosity(double temperature, double density) const = 0; // Pa s
    virtual double conductivity(double temperature, double density,
                                double cvIdeal) const = 0; // W/(m K)

    // Whether a single gas phase cannot exist at (T, v).
    virtual bool twoPhase(double temperature, double volume) const = 0;

    // The ratio of the ideal gas's heat capacities cp0 / cv0 at T (the dilute gas, whatever
    // the pressure): what a model of a constant k takes for this gas.
    virtual double idealHeatRatio(double temperature) const = 0;
};

// The gas of a table name or a mixture as a model of an ideal gas of constant k takes it: its
// molar mass (kg/kmol) and its ideal-gas k = cp0 / cv0 at the temperature (K), held within the
// temperatures of its heat capacities. Empty for a gas the table cannot make (an unknown name,
// no component).
struct IdealGasFigures {
    double k = 0;
    double molecularWeight = 0;
};
std::optional<IdealGasFigures> idealGasFigures(const std::vector<Component>& gas,
                                               double temperature);

// The gas of a case: the ideal gas of its k and molecular weight (with the fixed model's gas
// constant for its law), or the Peng-Robinson gas of its components; the error naming the
// gas option when the components cannot make one.
std::variant<std::unique_ptr<Gas>, FieldError> makeGas(const VesselCase& c);

} // namespace zephran::vessel
