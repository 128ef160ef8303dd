// SPDX-License-Identifier: GPL-3.0-or-later
#include "vessel/fielderror.h"

#include <charconv>

namespace zephran::vessel {

std::string numberText(double x) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, x);
    return std::string(buf, r.ptr);
}

std::string fourDigits(double x) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, 4);
    return std::string(buf, r.ptr);
}

std::string rangeText(const limits::Range& r, std::string_view unit) {
    const std::string u = unit.empty() ? std::string() : " " + std::string(unit);
    return (r.loOpen ? "greater than " : "at least ") + numberText(r.lo) + u + " and at most " +
           numberText(r.hi) + u;
}

std::string optionRangeText(const limits::Range& r) {
    if (r.loOpen)
        return rangeText(r, "");
    return numberText(r.lo) + " to " + numberText(r.hi);
}

FieldError rangeError(const char* option, const char* what, const limits::Range& r,
                      std::string_view unit, std::string_view valueText) {
    FieldError e{option, {}, rangeText(r, unit)};
    e.message = std::string(what) + " (" + option + ") must be " + e.range + "; it is " +
                std::string(valueText) + (unit.empty() ? "" : " " + std::string(unit));
    return e;
}

} // namespace zephran::vessel
