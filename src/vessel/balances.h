// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The balances of the vessel model, its right-hand side: the mass and energy of the gas, the
// wall's temperature, the flow through the hole (choked or subsonic), the heat from the
// ambient to the wall and from the wall to the gas, and the integrals of the energy account.

#include "vessel/case.h"
#include "vessel/gas.h"
#include "vessel/geometry.h"

#include <array>
#include <optional>

namespace zephran::vessel {

// The integrated state, scaled to be of order 1: gas mass / m0, gas internal energy / E,
// wall temperature / T0, mass released / m0, enthalpy out / E, heat from the ambient / E,
// heat from the wall to the gas / E (E = m0 times a specific energy of the initial gas).
using State = std::array<double, 7>;

struct Rates {
    State dxdt{};
    GasProperties gas;
    double massRate = 0;            // kg/s through the hole
    double insideCoefficient = 0;   // W/(m2 K)
    double gasTemperatureRate = 0;  // K/s
    double wallTemperatureRate = 0; // K/s
};

class Balances {
public:
    // The gas is held by reference: it outlives the balances.
    Balances(const VesselCase& c, const Gas& gas, const Geometry& g);

    // The rates at x, with the flow choked or subsonic; false where the state is outside the
    // model (no mass, no temperature for the energy).
    bool evaluate(const State& x, bool choked, Rates& out) const;

    double flowRate(const GasProperties& g, bool choked) const; // kg/s
    double chokeMargin(const GasProperties& g) const;           // > 0 while choked
    double insideCoefficientAt(const GasProperties& g, double wallT) const;
    static double chokedFactor(double k);
    static double criticalRatio(double k);

    const Gas& gas;
    Geometry geom;
    double volume = 0, holeArea = 0, cd = 0, backPressure = 0;
    double outsideCoefficient = 0;
    std::optional<double> insideCoefficient;
    double ambient = 0;  // K
    double wallHeat = 0; // J/K, wall mass times heat capacity
    bool fixedLaw = false, horizontal = false;
    // No flow through the hole: set once the vessel has reached the back pressure.
    mutable bool flowStopped = false;
    double flowGasConstant = 0; // J/(kg K), the fixed model's gc R / M
    double mass0 = 1, energyScale = 1, temperatureScale = 1;
    mutable double lastT = 300; // the last temperature found, the next Newton's start
    mutable long rhsCount = 0;

private:
    double exponent(const GasProperties& g) const;
};

} // namespace zephran::vessel
