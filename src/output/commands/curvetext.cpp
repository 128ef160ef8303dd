// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/commands/curvetext.h"

#include "model/release.h"
#include "model/state.h"
#include "output/commands/commandprotocol.h"

#include <algorithm>
#include <cmath>

namespace zephran {

Outcome releaseCurves(CALCSTATE& s, CommandWindow& w, bool& withElapsed) {
    withElapsed = false;
    const bool noElapsed = w.boxText(Box::Text8).empty();
    if (Outcome read = inputsAccepted(s, w, noElapsed); !read)
        return read;
    CALFUN(s);
    w.setBoxText(Box::Text13, depressurisationMinutesText(s));
    // An empty elapsed time is no time to check, as for DEPRESS. RATE.
    if (!noElapsed) {
        if (Outcome elapsed = elapsedCheck(s, w); !elapsed)
            return elapsed;
    }
    withElapsed = !noElapsed && s.ELAPSED > 0;
    return Outcome::done();
}

namespace {

// What a rate of the choked-flow law is called where the flow is not choked.
constexpr const char* UNCHOKED = " kg/s (flow not choked: the choked-flow law extrapolated)";

// What the readout gives for a figure of a release that does not take place.
constexpr const char* NOTHINGRELEASED =
    "none: nothing is released from a vessel at or below the end pressure";

// Above this relative error of the release law's figures the readout says how many digits
// are left: its own four then have no margin left, and the exported curves no more digits.
constexpr double LAWERRORSHOWN = 1e-6;

} // namespace

std::vector<ReadoutLine> curveReadout(const CurveSummary& c, std::string_view sep) {
    const auto n = [sep](double x) { return significantDigits(x, 4, sep); };
    const auto rate = [&](double x, bool choked) {
        return c.released ? n(x) + (choked ? " kg/s" : UNCHOKED) : std::string(NOTHINGRELEASED);
    };
    std::vector<ReadoutLine> lines;
    if (c.released && c.lawError > LAWERRORSHOWN) {
        const int digits = static_cast<int>(std::max(0.0, std::floor(-std::log10(c.lawError))));
        const std::string cause = c.lawErrorFromK
                                      ? "k is so close to 1"
                                      : "the initial pressure is so close to the end pressure";
        std::string value =
            digits == 0
                ? "none: " + cause + " that the closed form of the release loses every digit"
                : "about " + std::to_string(digits) + " significant digit" +
                      (digits == 1 ? "" : "s") + ": " + cause +
                      " that the closed form of the release loses the rest";
        lines.push_back({"precision", "Precision of the figures below", std::move(value)});
    }
    lines.push_back(
        {"peakRate", "Peak release rate, at the start", rate(c.peakRate, c.chokedAtStart)});
    if (c.hasElapsed) {
        const std::string at = significantDigitsTrimmed(c.elapsedMinutes, 6, sep) + " min";
        lines.push_back(
            {"rateAtElapsed", "Release rate at " + at, rate(c.rateAtElapsed, c.chokedAtElapsed)});
        lines.push_back({"averageAtElapsed", "Average release rate over the first " + at,
                         c.released ? n(c.averageAtElapsed) + " kg/s" : NOTHINGRELEASED});
    }
    if (c.tdepressMinutes > 0)
        lines.push_back(
            {"tdepress", "Time for complete depressurisation", n(c.tdepressMinutes) + " min"});
    else
        lines.push_back({"tdepress", "Time for complete depressurisation",
                         "none: the vessel is already at or below the end pressure of " +
                             n(PRESKGF(ENDPRES)) + " kgf/cm2 g"});
    if (c.chokedAtStart)
        lines.push_back(
            {"chokedEnd", "End of choked flow",
             n(c.chokedEndMinutes) + " min, at " + n(c.chokedEndPressure) + " kgf/cm2 g"});
    else
        lines.push_back({"chokedEnd", "End of choked flow",
                         "not choked at the start: the initial pressure lies below the critical "
                         "pressure of " +
                             n(c.chokedEndPressure) + " kgf/cm2 g"});
    lines.push_back({"initialGas", "Gas in the vessel at the start", n(c.initialGas) + " kg"});
    lines.push_back({"gasLeftAtEnd", "Gas left at the end",
                     c.released ? n(c.gasLeftAtEnd) + " kg" : NOTHINGRELEASED});
    return lines;
}

std::string curvePointText(const CurvePoint& p, std::string_view sep) {
    const auto n = [sep](double x) { return significantDigits(x, 4, sep); };
    return "at " + n(p.minutes) + " min: " + n(p.pressure) + " kgf/cm2 g, " + n(p.temperature) +
           " degC, " + n(p.gasLeft) + " kg left, " + n(p.rate) + (p.unchoked ? UNCHOKED : " kg/s");
}

} // namespace zephran
