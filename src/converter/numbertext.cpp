// SPDX-License-Identifier: GPL-3.0-or-later
#include "converter/numbertext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace mezurix {

namespace {

constexpr std::string_view kMinusSign = "\u2212"; // − as some keyboards and locales type it

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Copies the digits at the front of `in` to `out`; returns how many there were.
std::size_t takeDigits(std::string_view& in, std::string& out) {
    std::size_t n = 0;
    while (n < in.size() && isDigit(in[n]))
        ++n;
    out.append(in.substr(0, n));
    in.remove_prefix(n);
    return n;
}

bool takePrefix(std::string_view& in, std::string_view prefix) {
    if (prefix.empty() || !in.starts_with(prefix))
        return false;
    in.remove_prefix(prefix.size());
    return true;
}

} // namespace

Parsed parseNumber(std::string_view text, std::string_view decimalSeparator) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    if (text.empty())
        return {Status::Empty, 0};

    const Parsed notANumber{Status::NotANumber, 0};
    std::string plain; // the same number in the form from_chars reads: -123.45e6
    if (takePrefix(text, "-") || takePrefix(text, kMinusSign))
        plain += '-';
    else
        takePrefix(text, "+");

    std::size_t mantissaDigits = takeDigits(text, plain);
    if (takePrefix(text, decimalSeparator) || takePrefix(text, ".")) {
        plain += '.';
        mantissaDigits += takeDigits(text, plain);
    }
    if (mantissaDigits == 0)
        return notANumber;

    if (!text.empty() && (text.front() == 'e' || text.front() == 'E')) {
        text.remove_prefix(1);
        plain += 'e';
        if (takePrefix(text, "-") || takePrefix(text, kMinusSign))
            plain += '-';
        else
            takePrefix(text, "+");
        if (takeDigits(text, plain) == 0)
            return notANumber;
    }
    if (!text.empty())
        return notANumber;

    double value = 0;
    const auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (ec == std::errc::result_out_of_range)
        return {Status::OutOfRange, 0};
    if (ec != std::errc() || end != plain.data() + plain.size())
        return notANumber;
    // from_chars gives no error for a result that is subnormal; its digits are not worth showing
    if (value != 0 && !std::isnormal(value))
        return {Status::OutOfRange, 0};
    return {Status::Ok, value};
}

std::string formatNumber(double value, std::string_view decimalSeparator, int significantDigits) {
    if (value == 0)
        return "0"; // no "-0"
    char buf[64];
    const int digits = std::clamp(significantDigits, kMinDigits, kMaxDigits);
    const auto [end, ec] =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, digits);
    if (ec != std::errc())
        return {};
    std::string out;
    for (const char* p = buf; p != end; ++p) {
        if (*p == '.')
            out += decimalSeparator;
        else if (*p == 'e')
            out += 'E';
        else
            out += *p;
    }
    return out;
}

} // namespace mezurix
