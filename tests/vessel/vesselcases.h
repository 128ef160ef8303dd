// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Vessel cases the tests share: the measured nitrogen run's vessel (150 bar in 89 litres of
// 25 mm steel) with an ideal or a Peng-Robinson gas, and variations of it.

#include "vessel/case.h"
#include "vessel/gas.h"
#include "vessel/measuredruns.h"
#include "vessel/pengrobinson.h"

#include <variant>
#include <vector>

namespace zephran::vessel::testcases {

// The measured run's own case, with the literature's discharge coefficient for its orifice.
inline VesselCase nitrogenRun(GasModel model = GasModel::PengRobinson) {
    VesselCase c = measuredRuns().front().vesselCase; // nitrogen I1
    c.gasModel = model;
    c.dischargeCoefficient = 0.8;
    return c;
}

// The Peng-Robinson gas of components the tests know to be in the table.
inline PengRobinsonGas pengRobinson(const std::vector<Component>& gas) {
    return std::get<PengRobinsonGas>(PengRobinsonGas::make(gas));
}

} // namespace zephran::vessel::testcases
