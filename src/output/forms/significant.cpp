// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/forms/significant.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zephran {

namespace {

// The digits and the decimal exponent of x rounded to `digits` significant digits.
struct Rounded {
    bool negative;
    std::string digits;
    int exponent;
};

Rounded roundTo(double x, int digits) {
    char buf[64];
    const auto r =
        std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, digits - 1);
    std::string text(buf, r.ptr);
    Rounded out{};
    std::size_t i = 0;
    if (text[0] == '-') {
        out.negative = true;
        i = 1;
    }
    const std::size_t e = text.find('e');
    for (std::size_t j = i; j < e; ++j)
        if (text[j] != '.')
            out.digits += text[j];
    out.exponent = std::atoi(text.c_str() + e + 1);
    return out;
}

std::string trimmed(std::string text, std::string_view sep) {
    const std::size_t at = text.find(sep);
    if (at == std::string::npos || text.find('E') != std::string::npos)
        return text;
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (text.size() >= sep.size() && text.compare(text.size() - sep.size(), sep.size(), sep) == 0)
        text.erase(text.size() - sep.size());
    return text;
}

std::string shortest(double x) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, x);
    return std::string(buf, r.ptr);
}

} // namespace

std::string significantDigits(double x, int digits, std::string_view sep) {
    if (x == 0)
        return "0";
    if (!std::isfinite(x))
        return shortest(x);
    if (digits < 1)
        digits = 1;
    const Rounded r = roundTo(x, digits);
    std::string text = r.negative ? "-" : "";
    const int n = static_cast<int>(r.digits.size());
    if (r.exponent >= -4 && r.exponent < 6) {
        if (r.exponent < 0) {
            text += '0';
            text += sep;
            text.append(static_cast<std::size_t>(-r.exponent - 1), '0');
            text += r.digits;
        } else if (r.exponent + 1 >= n) {
            text += r.digits;
            text.append(static_cast<std::size_t>(r.exponent + 1 - n), '0');
        } else {
            text += r.digits.substr(0, static_cast<std::size_t>(r.exponent + 1));
            text += sep;
            text += r.digits.substr(static_cast<std::size_t>(r.exponent + 1));
        }
        return text;
    }
    text += r.digits.substr(0, 1);
    if (n > 1) {
        text += sep;
        text += r.digits.substr(1);
    }
    char e[16];
    const int a = std::abs(r.exponent);
    std::snprintf(e, sizeof e, "E%c%02d", r.exponent < 0 ? '-' : '+', a);
    return text + e;
}

std::string significantDigitsTrimmed(double x, int digits, std::string_view sep) {
    return trimmed(significantDigits(x, digits, sep), sep);
}

} // namespace zephran
