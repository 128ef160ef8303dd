// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace zephran {

// The one calculation record. Internal units: ft, ft2, ft3, lbf/ft2 absolute, degR, lb, s.
// Fields stand in their declared order; all numeric fields start at zero.
struct CALCSTATE {
    double KRATIO = 0;   // ratio of specific heats k = Cp/Cv
    double HOLEAREA = 0; // ft2, area of the leak hole
    double VOLUME = 0;   // ft3, gas held in the vessel or line
    double PRES0 = 0;    // lbf/ft2 abs, initial pressure
    double MOLWT = 0;    // lb/lbmol
    double TEMP0 = 0;    // degR, initial temperature
    double WT = 0;       // lb, gas left at the time last evaluated
    double PRES = 0;     // lbf/ft2 abs, at the time last evaluated
    double TEMP = 0;     // degR, at the time last evaluated
    double WT0 = 0; // lb, initial weight; the report's walk reuses it as the previous step's weight
    double ELAPSED = 0;   // s, elapsed time as entered
    double EXPA = 0;      // (k + 1) / (2k - 2)
    double EXPT = 0;      // (k - 1) / k, isentropic exponent
    double EXPP = 0;      // -(k - 1) / (2k), pressure exponent of the release law
    double AREARATIO = 0; // 1/ft, HOLEAREA / VOLUME
    double GASFACT = 0;   // ft/(s degR^0.5), (GCR / MOLWT)^0.5, GCR = 49702.65
    double KFACT = 0;     // k-dependent factor of the release rate
    double CHOKEFACT = 0; // (2 / (k + 1))^EXPA
    double PRES0EXP = 0;  // PRES0^EXPT
    double TEMPFACT = 0;  // (TEMP0 / PRES0EXP)^0.5
    float AVGRATE = 0;    // kg/s, average leak rate from time 0 to ELAPSED
    float WT0S = 0; // lb, initial weight in single precision; survives the report's reuse of WT0
    std::int16_t INPUTOK = 0; // -1 while inputs are accepted (or not read yet), 0 after a rejection
    double TDEPRESS = 0;      // s, time for complete depressurisation
    std::int32_t DELAYCOUNT = 0; // pacing counter of the depressurisation display
    double WTEND = 0;            // lb, weight left when the release is complete
    double TEMPEND = 0;          // degR, temperature when the release is complete
};

// Flags are 16-bit integers, true = -1.
inline constexpr std::int16_t TRUEFLAG = -1;
inline constexpr std::int16_t FALSEFLAG = 0;

} // namespace zephran
