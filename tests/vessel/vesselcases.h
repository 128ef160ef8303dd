// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Vessel cases the tests share: the measured nitrogen run's vessel (150 bar in 89 litres of
// 25 mm steel) with an ideal or a Peng-Robinson gas, and variations of it.

#include "vessel.h"

namespace zephran::vessel::testcases {

inline VesselCase nitrogenRun(GasModel model = GasModel::PengRobinson) {
    VesselCase c;
    c.gasModel = model;
    c.components = {{"nitrogen", 1}};
    c.k = 1.4;
    c.molecularWeight = 28.014;
    c.volume = 0.0892;
    c.insideDiameter = 0.273;
    c.wallThickness = 0.025;
    c.wallMaterial = WallMaterial::Typed;
    c.wallDensity = 7800;
    c.wallHeatCapacity = 500;
    c.outsideCoefficient = 5;
    c.ambientTemperature = 288;
    c.initialPressure = 150e5;
    c.initialTemperature = 288;
    c.holeDiameter = 6.35e-3;
    c.dischargeCoefficient = 0.8;
    c.backPressure = 1.013e5;
    return c;
}

} // namespace zephran::vessel::testcases
