// SPDX-License-Identifier: GPL-3.0-or-later
// A vessel case from the fixed model's converted inputs (the fixed model's start), or from the
// typed texts converted exactly (the vessel model's own).

#include "vessel/adapter.h"

#include "model/factors.h"
#include "model/numval.h"
#include "model/siunits.h"

#include <cmath>
#include <string>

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

VesselCase caseFromTypedExactly(const TypedInputs& in) {
    const std::string& sep = in.decimalSeparator;
    VesselCase c;
    c.gasModel = GasModel::Ideal;
    c.k = NUMVAL(in.k, sep);
    c.molecularWeight = NUMVAL(in.molwt, sep);
    c.initialPressure = units::paFromKgfCm2Gauge(NUMVAL(in.pressure, sep), ATMOSPHEREKGF);
    c.initialTemperature = units::kelvinFromCelsius(NUMVAL(in.temperature, sep));
    c.volume = NUMVAL(in.volume, sep);
    c.holeDiameter = units::mFromIn(NUMVAL(in.diameter, sep));
    return c;
}

} // namespace zephran::vessel
