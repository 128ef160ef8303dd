// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The measured nitrogen blowdown of Haque et al. (1992) (docs/validation/data/): the run's
// conditions, the program's inputs and state for them, the measured series, and the property
// helpers of the discussion of the departures (Peng-Robinson compressibility, wall heat
// capacity).

#include "common.h"

#include <string>
#include <vector>

namespace zephran::validation {

// The nitrogen blowdown of Haque et al. (1992), conditions from the data's README.
struct Haque {
    double p0Bar = 150; // bar abs
    double t0K = 288;
    double volumeM3 = 0.0892;
    double lengthM = 1.524;
    double innerDiameterM = 0.273;
    double wallM = 0.025;
    double holeMm = 6.35;
    double ambientBar = 1.013;
    double cdFit = 0.8; // discharge coefficient that fits the data, README
    double k = 1.4;     // nitrogen
    double molwt = 28.013;
};

// The run's conditions as the texts a user would type: 150 bar abs to kgf/cm2 g with the
// program's atmosphere of 1 kgf/cm2 (so that the program's absolute pressure is 150 bar),
// 288 K to degC, 6.35 mm to in; no elapsed time.
TypedInputs haqueTyped(const Haque& h = {});
CALCSTATE haqueState(const Haque& h = {});

// The program's display values turned into the run's units: gauge kgf/cm2 plus the
// program's atmosphere of 1 kgf/cm2, exactly converted to bar; degC plus 273.15 to K.
double shownBarAbs(double presPsf);
double shownKelvin(double tempR);

struct Point {
    double t;     // s
    double value; // bar abs or K
};

// A measured series: a header line, then lines of time and value.
std::vector<Point> readCsv(const std::string& path);

// Linear interpolation in a series ordered by time (clamped at the ends).
double interpolate(const std::vector<Point>& pts, double t);

// The measured pressure and the gas temperature low in the vessel.
struct HaqueSeries {
    std::vector<Point> pres, temp;
};

struct Sources {
    std::string dataDir; // docs/validation/data
};

HaqueSeries haqueData(const Sources& src);

// ---------------------------------------------------------------------------------------
// Property helpers for the discussion of the departures.

// Nitrogen constants (Poling, Prausnitz and O'Connell, The Properties of Gases and Liquids).
inline constexpr double N2_TC = 126.2;   // K
inline constexpr double N2_PC = 33.98e5; // Pa
inline constexpr double N2_OMEGA = 0.037;
inline constexpr double N2_TB = 77.355; // K, normal boiling point

// Compressibility factor Z = P v / (R T) of the Peng-Robinson equation, gas root (Newton's
// method from Z = 1, which finds the largest root for the gas-like states used here).
double pengRobinsonZ(double tK, double pPa, double tc = N2_TC, double pc = N2_PC,
                     double omega = N2_OMEGA);

// Typical carbon steel, for the heat capacity of the vessel wall.
inline constexpr double STEEL_DENSITY = 7850; // kg/m3
inline constexpr double STEEL_CP = 460;       // J/(kg K)

} // namespace zephran::validation
