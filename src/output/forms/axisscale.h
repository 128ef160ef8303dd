// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How a plot's axis reads a range that ordinary labels cannot show: one so small that the
// chart drops the axis (a release rate of 1E-15 kg/s), or so narrow against its values that
// every label reads the same ("30" for a temperature that falls by 1E-8 degC). The axis then
// plots (value - offset) in units of 10^exponent, and its title says so.

#include <string>
#include <string_view>

namespace zephran {

struct AxisScale {
    double offset = 0; // a round number near the range, taken off every value
    int exponent = 0;  // the plotted value is (value - offset) / 10^exponent

    bool plain() const { return offset == 0 && exponent == 0; }
    double plotted(double value) const;
    double value(double plotted) const;
};

// Narrower than this, a range is plotted scaled: the chart does not lay out an axis of a
// range near 1E-12.
inline constexpr double SMALLESTPLAINSPAN = 1e-10;

// The scale for the range [lo, hi] (lo < hi, both finite): an offset when the range is narrow
// against its values (less than a thousandth of the larger magnitude), and the exponent of
// what is left, so that the plotted values lie between 1 and 10 in magnitude at the largest.
AxisScale axisScaleFor(double lo, double hi);

// The title's two lines under the scale: "Temperature - 30" and "1E-8 degC" for name
// "Temperature" and unit "degC"; the name and unit unchanged under a plain scale.
std::string scaledName(std::string_view name, const AxisScale& s,
                       std::string_view decimalSeparator = ".");
std::string scaledUnit(std::string_view unit, const AxisScale& s);

// The step of the ticks of an axis that runs over `span` from a tick at its start: 1, 2 or 5
// times a power of ten, the one nearest a quarter of the span, so that three to eight ticks fall
// inside the span and the axis ends where its values do, not at the next round number. 1 for a
// span that is not a positive finite number.
double tickStep(double span);

} // namespace zephran
