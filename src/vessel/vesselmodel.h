// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The pieces of runVessel, internal to src/vessel (the tests look at them too): the
// vessel's geometry, the wall's material, and the right-hand side of the balances.

#include "vessel/fluid.h"
#include "vessel/vessel.h"

#include <array>
#include <optional>
#include <string>

namespace zephran::vessel {

struct Geometry {
    double diameter = 0;    // m, inside
    double length = 0;      // m, of the cylinder between the heads
    double height = 0;      // m, of the free-convection correlation (vertical: the gas space)
    double insideArea = 0;  // m2
    double outsideArea = 0; // m2
    double wallVolume = 0;  // m3 of metal
};

// The geometry of the case's vessel; a message when its diameter does not fit its volume.
std::optional<std::string> vesselGeometry(const VesselCase& c, Geometry& g);

struct WallProperties {
    double density;      // kg/m3
    double heatCapacity; // J/(kg K)
};
WallProperties wallProperties(const VesselCase& c);

// The integrated state, scaled to be of order 1: gas mass / m0, gas internal energy / E,
// wall temperature / T0, mass released / m0, enthalpy out / E, heat from the ambient / E,
// heat from the wall to the gas / E (E = m0 times a specific energy of the initial gas).
using State = std::array<double, 7>;

struct Rates {
    State dxdt{};
    FluidState gas;
    double massRate = 0;            // kg/s through the hole
    double insideCoefficient = 0;   // W/(m2 K)
    double gasTemperatureRate = 0;  // K/s
    double wallTemperatureRate = 0; // K/s
};

class Model {
public:
    Model(const VesselCase& c, const Fluid& f, const Geometry& g);

    // The rates at x, with the flow choked or subsonic; false where the state is outside the
    // model (no mass, no temperature for the energy).
    bool evaluate(const State& x, bool choked, Rates& out) const;

    double flowRate(const FluidState& g, bool choked) const; // kg/s
    double chokeMargin(const FluidState& g) const;           // > 0 while choked
    double insideCoefficientAt(const FluidState& g, double wallT) const;
    static double chokedFactor(double k);
    static double criticalRatio(double k);

    Fluid fluid;
    Geometry geom;
    double volume = 0, holeArea = 0, cd = 0, backPressure = 0;
    double outsideCoefficient = 0;
    std::optional<double> insideCoefficient;
    double ambient = 0;  // K
    double wallHeat = 0; // J/K, wall mass times heat capacity
    bool fixedLaw = false, horizontal = false;
    double flowGasConstant = 0; // J/(kg K), the fixed model's gc R / M
    double mass0 = 1, energyScale = 1, temperatureScale = 1;
    mutable double lastT = 300; // the last temperature found, the next Newton's start
    mutable long rhsCount = 0;

private:
    double exponent(const FluidState& g) const;
};

} // namespace zephran::vessel
