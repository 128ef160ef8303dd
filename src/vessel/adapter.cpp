// SPDX-License-Identifier: GPL-3.0-or-later
// A vessel case from the fixed model's converted inputs: both models start from the same gas.

#include "vessel/adapter.h"

#include <cmath>

namespace zephran::vessel {

VesselCase caseFromRecord(const CALCSTATE& s) {
    VesselCase c;
    c.gasModel = GasModel::Ideal;
    c.k = s.KRATIO;
    c.molecularWeight = s.MOLWT;
    c.initialPressure = s.PRES0 * PA_PER_PSF;
    c.initialTemperature = s.TEMP0 * K_PER_DEGR;
    c.volume = s.VOLUME * M3_PER_FT3;
    // The hole of the record's area (the fixed model's pi of 22/7 is in HOLEAREA already).
    c.holeDiameter = std::sqrt(4 * (s.HOLEAREA * M2_PER_FT2) / 3.14159265358979323846);
    return c;
}

VesselCase caseFromTyped(const TypedInputs& in) {
    CALCSTATE s;
    convertInputs(s, in);
    return caseFromRecord(s);
}

} // namespace zephran::vessel
