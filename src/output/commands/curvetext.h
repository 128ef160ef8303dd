// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/calcstate.h"
#include "model/curves.h"
#include "model/outcome.h"
#include "output/commands/commandwindow.h"
#include "output/forms/significant.h"

#include <string>
#include <string_view>
#include <vector>

namespace zephran {

// RELEASE CURVES: the protocol of the commands before the curves window opens. Reads the
// boxes through READINPUTS (an empty elapsed time is taken, as for DEPRESS. RATE), runs
// CALFUN, shows the time for complete depressurisation in Text13 and refuses a typed elapsed
// time beyond it with elapsedCheck. Done when the curves may be drawn, `withElapsed` then
// saying whether an elapsed time above 0 was typed; otherwise refused with the message shown.
Outcome releaseCurves(CALCSTATE& s, CommandWindow& w, bool& withElapsed);

// One line of the readout beside the curves.
struct ReadoutLine {
    std::string key;     // stable name: "peakRate", "rateAtElapsed", ...
    std::string caption; // what the value is
    std::string value;   // the number(s) with units, 4 significant digits
};

// The readout for the summary, with the user's decimal separator. A rate where the flow is not
// choked is labelled as the choked-flow law extrapolated; for a vessel at or below the end
// pressure the figures of a release (the rates, the gas left at the end) are "none" with the
// reason.
std::vector<ReadoutLine> curveReadout(const CurveSummary& c, std::string_view decimalSeparator);

// The four values at one time, for the cursor: "at 1.234 min: 5.678 kgf/cm2 g, ...", the rate
// labelled as the readout labels it where the flow is not choked.
std::string curvePointText(const CurvePoint& p, std::string_view decimalSeparator);

// Captions of the four curves with their units, as on the plots.
inline constexpr const char* CURVE_PRESSURE = "Pressure (kgf/cm2 g)";
inline constexpr const char* CURVE_TEMPERATURE = "Temperature (degC)";
inline constexpr const char* CURVE_GASLEFT = "Gas left (kg)";
inline constexpr const char* CURVE_RATE = "Release rate (kg/s)";
inline constexpr const char* CURVE_TIME = "Time after the start of the leak (min)";

} // namespace zephran
