// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The measured blowdowns the vessel model is checked against (docs/validation/data/, the
// points copied here so that the program carries them): the conditions of each run as a
// vessel case, the measured series, and the agreement of the model with them. One number per
// run is fitted, the discharge coefficient, by least squares of ln P over the measured points
// above 2 bar absolute within 0.55 to 1.0; everything else is predicted. The criteria:
//   - pressure within 10 % of every measured point above 2 bar absolute;
//   - gas temperature within the band of the measured low and high gas temperatures widened
//     by 5 K, or within 10 K of the measured mean where only the mean was measured;
//   - wall temperature within 4 K of the measured wall (the mean of inside and outside where
//     both were measured).

#include "vessel/case.h"
#include "vessel/result.h"

#include <string>
#include <vector>

namespace zephran::vessel {

struct MeasuredPoint {
    double time;  // s
    double value; // bar abs or K
};

struct MeasuredRun {
    std::string name;       // "nitrogen I1"
    std::string source;     // the publication
    std::string conditions; // one line: gas, pressure, temperature, vessel, opening
    VesselCase vesselCase;  // the run's conditions; its discharge coefficient is fitted
    double literatureCd = 0;
    std::vector<MeasuredPoint> pressure; // bar abs
    // Gas temperature: the band of low and high readings, or the mean twice.
    std::vector<MeasuredPoint> gasLow, gasHigh; // K
    bool gasBand = true;                        // false: gasLow == gasHigh is the mean
    std::vector<MeasuredPoint> wall;            // K
    // The wall's inner and outer surfaces, where they were measured (empty otherwise).
    std::vector<MeasuredPoint> wallInner, wallOuter; // K
};

// Nitrogen run I1 of Haque et al. (1992) and hydrogen run 7 of Byrnes, Reid and Ruccia (1964).
const std::vector<MeasuredRun>& measuredRuns();

// The limits of the criteria.
inline constexpr double FIT_MIN_PRESSURE = 2e5; // Pa abs: points above it are fitted and judged
inline constexpr double FIT_CD_LOW = 0.55, FIT_CD_HIGH = 1.0;
inline constexpr double PRESSURE_LIMIT = 0.10; // relative
inline constexpr double GAS_BAND_WIDENING = 5; // K
inline constexpr double GAS_MEAN_LIMIT = 10;   // K
inline constexpr double WALL_LIMIT = 4;        // K

struct PointAgreement {
    double time = 0;      // s
    double measured = 0;  // bar abs or K (the gas band: its low reading)
    double high = 0;      // K, the band's high reading (the gas band only)
    double model = 0;     // bar abs or K
    double deviation = 0; // pressure: model / measured - 1; temperatures: K (the band: the
                          // distance outside it, 0 inside)
    bool within = false;
};

struct RunAgreement {
    VesselStatus status = VesselStatus::Ok;
    std::string message;
    double fittedCd = 0;
    int fitRuns = 0;
    VesselResult result; // the model with the fitted coefficient, sampled at the measured times
    std::vector<PointAgreement> pressure, gas, wall;       // pressure: the points above 2 bar abs
    double worstPressure = 0, worstGas = 0, worstWall = 0; // largest |deviation|
    bool pressureOk = false, gasOk = false, wallOk = false;
    // The conducting wall's inner and outer surfaces against the measured ones, within
    // WALL_LIMIT; reported beside the criteria above (true where nothing was measured).
    std::vector<PointAgreement> wallInner, wallOuter;
    double worstWallInner = 0, worstWallOuter = 0;
    bool wallInnerOk = true, wallOuterOk = true;
    bool ok() const { return status == VesselStatus::Ok && pressureOk && gasOk && wallOk; }
};

// The run's case with a discharge coefficient, to the last measured time, sampled there too.
VesselCase measuredRunCase(const MeasuredRun& run, double dischargeCoefficient);
// The fit and the criteria.
RunAgreement agreementWith(const MeasuredRun& run);

} // namespace zephran::vessel
