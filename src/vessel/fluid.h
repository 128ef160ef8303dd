// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The gas of the vessel model: the component table, the ideal gas of k and molecular weight,
// the Peng-Robinson gas (pure or mixed with the one-fluid rules), the transport properties
// for the free-convection correlation, and the test for condensation. Internal to
// src/vessel; the tests use it too.
//
// Units: SI; specific quantities per kg (v in m3/kg, u and h in J/kg). The internal energy
// and the enthalpy have an arbitrary common reference (the ideal gas at 0 K), which cancels
// in the energy balance.

#include "vessel/vessel.h"

#include <array>
#include <string_view>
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
// Dry air as nitrogen, oxygen and argon.
const std::vector<Component>& airComposition();

// The state of the gas at (T, v).
struct FluidState {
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

class Fluid {
public:
    // The ideal gas of k and molar mass (kg/kmol), cv = R/(M (k-1)) constant; rGas is the
    // molar gas constant in J/(kmol K) (the fixed model's own for its check).
    static Fluid ideal(double k, double molarMass, double rGas = R_MOLAR * 1000);
    // The Peng-Robinson gas of the components (names of the table, "air" expanded; the
    // fractions are normalised). Throws std::invalid_argument for an unknown name.
    static Fluid pengRobinson(const std::vector<Component>& gas);

    bool isIdeal() const { return ideal_; }
    double molarMass() const { return molarMass_; } // kg/kmol
    // The temperatures the heat capacities are good for, K.
    double minTemperature() const { return ideal_ ? 0 : 50; }
    double maxTemperature() const { return ideal_ ? 1e30 : 1000; }

    FluidState state(double temperature, double volume) const;
    double pressure(double temperature, double volume) const;
    // Specific internal energy (J/kg) at (T, v) and its derivative cv.
    double internalEnergy(double temperature, double volume, double* cv = nullptr) const;
    // Specific entropy (J/(kg K)), reference arbitrary but fixed.
    double entropy(double temperature, double volume) const;
    // T from (u, v), by Newton from `guess` (u is monotonic in T at fixed v). NaN when it
    // does not converge or leaves (0, 10 x maxTemperature).
    double temperature(double u, double volume, double guess) const;
    // The specific volume at (T, P) of the vapour root; NaN where there is none.
    double volumeAt(double temperature, double pressure) const;

    // Transport properties at (T, rho) for the convection correlation (Chung et al. 1988
    // with its dense-gas terms; the ideal gas takes the table gas nearest in molar mass).
    double viscosity(double temperature, double density) const;                    // Pa s
    double conductivity(double temperature, double density, double cvIdeal) const; // W/(m K)

    // Whether a single gas phase cannot exist at (T, v): a pure gas below its critical
    // temperature at or above its saturation pressure (or liquid-like), a mixture that the
    // tangent-plane test finds unstable. Always false for the ideal gas.
    bool twoPhase(double temperature, double volume) const;

private:
    struct Mix {
        double b = 0;                 // m3/mol
        double s = 0, s1 = 0, s2 = 0; // sqrt(a) and its first two T-derivatives
    };
    Mix mix(double temperature) const;
    double idealCpR(double temperature) const; // cp/R of the ideal gas
    double idealHR(double temperature) const;  // h/R of the ideal gas from 0 K, K
    double idealSR(double temperature) const;  // integral of cp/(R T) dT, without ln T0
    void lnPhi(const std::vector<double>& x, double temperature, double pressure, double z,
               std::vector<double>& out) const;
    std::vector<double> roots(const std::vector<double>& x, double temperature,
                              double pressure) const;
    double mixtureA(const std::vector<double>& x, double temperature, double* sqrtAi) const;
    double mixtureB(const std::vector<double>& x) const;
    bool unstableMixture(double temperature, double pressure, double volume) const;

    bool ideal_ = true;
    double molarMass_ = 28; // kg/kmol
    double cvIdeal_ = 0;    // J/(kg K), ideal gas
    double rSpecific_ = 0;  // J/(kg K), ideal gas
    double k_ = 1.4;
    std::vector<const ComponentData*> comp_;
    std::vector<double> x_;                   // mole fractions
    std::vector<double> sqrtAc_, kappa_, bi_; // Peng-Robinson constants of the components
    std::array<double, 5> cp_{};              // mixture's cp/R coefficients
    double tcMax_ = 0;                        // highest critical temperature of the components
    double vcPure_ = 0;                       // m3/mol, PR critical volume (pure gas)
    // Transport: the pseudo-component of Chung's mixing rules.
    double tcT_ = 0, vcT_ = 0, omegaT_ = 0, mT_ = 0;
};

} // namespace zephran::vessel
