// SPDX-License-Identifier: GPL-3.0-or-later
// One gas for both models (fixedgas.h).

#include "vessel/fixedgas.h"

#include "model/numval.h"
#include "model/siunits.h"
#include "vessel/options.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace zephran::vessel {

namespace {

std::string trimmed(std::string_view s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string_view::npos)
        return {};
    return std::string(s.substr(b, s.find_last_not_of(" \t") - b + 1));
}

// The text with the decimal separator as a point.
std::string withPoint(std::string_view text, std::string_view sep) {
    std::string t = trimmed(text);
    if (sep.size() == 1 && sep[0] != '.')
        std::replace(t.begin(), t.end(), sep[0], '.');
    return t;
}

// Whether the text is one number and nothing else (blanks around it aside).
bool readsInFull(std::string_view text, std::string_view sep) {
    std::string t = trimmed(text);
    if (sep != "." && t.find('.') != std::string::npos)
        return false;
    t = withPoint(t, sep);
    if (!t.empty() && t[0] == '+')
        t.erase(0, 1);
    double v = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    return !t.empty() && r.ec == std::errc() && r.ptr == t.data() + t.size() && std::isfinite(v);
}

std::string shortestText(double x, std::string_view sep) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, x);
    std::string t(buf, r.ptr);
    if (sep.size() == 1 && sep[0] != '.')
        std::replace(t.begin(), t.end(), '.', sep[0]);
    return t;
}

std::string fiveDigits(double x) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, 5);
    return std::string(buf, r.ptr);
}

} // namespace

bool agreesToItsDigits(std::string_view text, std::string_view sep, double value) {
    const std::string t = withPoint(text, sep);
    const std::size_t e = t.find_first_of("eE");
    const std::string mantissa = t.substr(0, e);
    int exponent = 0;
    if (e != std::string::npos) {
        std::string_view x = std::string_view(t).substr(e + 1);
        if (!x.empty() && x[0] == '+')
            x.remove_prefix(1);
        std::from_chars(x.data(), x.data() + x.size(), exponent);
    }
    const std::size_t point = mantissa.find('.');
    const int decimals = point == std::string::npos ? 0 : int(mantissa.size() - point - 1);
    const double typed = NUMVAL(t);
    const double half = 0.5 * std::pow(10.0, exponent - decimals);
    // A hair over half a unit: the typed number and the unit are both rounded to binary.
    return std::fabs(typed - value) <= half * (1 + 1e-9);
}

std::optional<FixedModelGas> putGasOnTyped(const std::vector<Component>& gas,
                                           std::string_view gasText, TypedInputs& typed) {
    const std::string& sep = typed.decimalSeparator;
    // The typed temperature converted exactly, as the vessel model starts from it.
    const double t0 = units::kelvinFromCelsius(NUMVAL(typed.temperature, sep));
    FixedModelGas out;
    // An unreadable temperature is refused by its own check: the k of 15 degC stands in.
    out.temperature = std::isnan(t0) ? units::kelvinFromCelsius(15) : t0;
    const auto f = idealGasFigures(gas, out.temperature);
    if (!f)
        return std::nullopt;
    out.figures = *f;
    const std::string name = echoedText(trimmed(gasText));
    std::string differs;
    const auto put = [&](std::string& text, double value, const char* what, const char* option,
                         const char* at) {
        if (text.find_first_not_of(" \t") != std::string::npos) {
            if (!readsInFull(text, sep)) {
                out.error = FieldError{option,
                                       std::string(what) + " (" + option +
                                           ") must be a number, or left empty with a gas (gas); "
                                           "it is " +
                                           echoedText(text),
                                       "a number, or empty with a gas"};
                return;
            }
            if (!agreesToItsDigits(text, sep, value))
                differs += (differs.empty() ? "the given " : "; the given ") + std::string(option) +
                           " " + trimmed(text) + " differs from " + name + "'s " +
                           fiveDigits(value) + at;
        }
        text = shortestText(value, sep);
    };
    const std::string at =
        " (ideal gas at " + fiveDigits(units::celsiusFromKelvin(out.temperature)) + " degC)";
    put(typed.k, out.figures.k, "the ratio of the specific heats", "k", at.c_str());
    put(typed.molwt, out.figures.molecularWeight, "the molecular weight", "molecular-weight", "");
    if (!differs.empty())
        out.note = differs + ": both models take the gas's";
    return out;
}

} // namespace zephran::vessel
