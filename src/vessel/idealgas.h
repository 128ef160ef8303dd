// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The ideal gas of k and molar mass: cv = R/(M (k-1)) constant, no condensation, and the
// transport properties of the table gas nearest in molar mass (its dilute-gas values, with
// its dense-gas terms at the ideal gas's density).

#include "vessel/gas.h"

namespace zephran::vessel {

// The lowest temperature at which the ideal gas of k and molar mass is taken to stand for a
// real gas, K: the lower limit of the table's heat capacities. Below it every gas of the table
// but hydrogen and helium is liquid or solid at any pressure, and hydrogen's and helium's own
// properties (their table entries) differ from a constant cv: a gas that cold is not one an
// ideal gas of k and M describes.
inline constexpr double IDEAL_GAS_FLOOR = 50;

class IdealGas final : public Gas {
public:
    // rGas is the molar gas constant in J/(kmol K) (the fixed model's own for its check).
    // minTemperature: where a run stops (0 for the check against the fixed model, which has
    // no floor).
    IdealGas(double k, double molarMass, double rGas = R_MOLAR * 1000,
             double minTemperature = IDEAL_GAS_FLOOR);

    double molarMass() const override { return molarMass_; }
    double minTemperature() const override { return minTemperature_; }
    double maxTemperature() const override { return 1e30; }

    GasProperties state(double temperature, double volume) const override;
    double pressure(double temperature, double volume) const override;
    double internalEnergy(double temperature, double volume, double* cv = nullptr) const override;
    double entropy(double temperature, double volume) const override;
    double temperature(double u, double volume, double guess) const override;
    double volumeAt(double temperature, double pressure) const override;
    double viscosity(double temperature, double density) const override;
    double conductivity(double temperature, double density, double cvIdeal) const override;
    bool twoPhase(double, double) const override { return false; }
    double idealHeatRatio(double) const override { return k_; }

private:
    double k_;
    double molarMass_;      // kg/kmol
    double rSpecific_;      // J/(kg K)
    double cvIdeal_;        // J/(kg K)
    double minTemperature_; // K
    GasTransport transport_;
};

} // namespace zephran::vessel
