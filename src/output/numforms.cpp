#include "numforms.h"

#include <charconv>
#include <cmath>
#include <algorithm>
#include <cstdlib>

namespace zephran {

namespace {

// Significant digits (trailing zeros removed) and decimal exponent of |x| rounded to P digits.
struct Digits {
    bool negative = false;
    std::string digits; // "0" for zero
    int exponent = 0;
};

template <typename T> Digits digitsOf(T x, int P) {
    Digits d;
    d.negative = std::signbit(x) && x != 0;
    if (x == 0) {
        d.digits = "0";
        return d;
    }
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific,
                                 P - 1);
    const std::string_view text(buf, static_cast<std::size_t>(r.ptr - buf));
    const std::size_t e = text.find('e');
    for (std::size_t i = 0; i < e; ++i)
        if (text[i] != '.')
            d.digits.push_back(text[i]);
    while (d.digits.size() > 1 && d.digits.back() == '0')
        d.digits.pop_back();
    d.exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    return d;
}

template <typename T>
std::string format(T x, int P, bool signPosition, std::string_view separator) {
    if (std::isnan(x))
        return signPosition ? " NAN" : "NAN";
    if (std::isinf(x))
        return x < 0 ? "-INF" : (signPosition ? " INF" : "INF");
    const Digits d = digitsOf(x, P);
    std::string body;
    if (d.digits == "0") {
        body = "0";
    } else if (d.exponent >= -4 && d.exponent < P) {
        if (d.exponent >= 0) {
            const auto intLen = static_cast<std::size_t>(d.exponent) + 1;
            std::string intPart = d.digits.substr(0, std::min(intLen, d.digits.size()));
            intPart.append(intLen - intPart.size(), '0');
            body = intPart;
            if (d.digits.size() > intLen) {
                body += separator;
                body += d.digits.substr(intLen);
            }
        } else {
            if (!signPosition)
                body = "0";
            body += separator;
            body.append(static_cast<std::size_t>(-d.exponent - 1), '0');
            body += d.digits;
        }
    } else {
        body = d.digits.substr(0, 1);
        if (d.digits.size() > 1) {
            body += separator;
            body += d.digits.substr(1);
        }
        body += 'E';
        body += d.exponent < 0 ? '-' : '+';
        const int mag = std::abs(d.exponent);
        if (mag < 10)
            body += '0';
        body += std::to_string(mag);
    }
    if (d.negative)
        return "-" + body;
    return signPosition ? " " + body : body;
}

} // namespace

std::string NUMSTR(double x) { return format(x, 15, true, "."); }
std::string NUMSTR(float x) { return format(x, 7, true, "."); }
std::string NUMPLAIN(double x, std::string_view sep) { return format(x, 15, false, sep); }
std::string NUMPLAIN(float x, std::string_view sep) { return format(x, 7, false, sep); }

std::string LEFTN(std::string_view s, int n) {
    if (n <= 0)
        return {};
    return std::string(s.substr(0, static_cast<std::size_t>(n)));
}

std::string NUMCUT(std::string_view s, int n) {
    if (static_cast<int>(s.size()) <= n)
        return std::string(s);
    const std::size_t e = s.find('E');
    const std::string_view mantissa = s.substr(0, e);
    const std::string_view exponent = e == std::string_view::npos ? std::string_view() : s.substr(e);
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const auto room = static_cast<std::size_t>(std::max(0, n - static_cast<int>(exponent.size())));
    std::string kept(mantissa.substr(0, std::max(room, point)));
    if (!exponent.empty() && !kept.empty() && kept.back() == '.')
        kept.pop_back(); // "8." before an exponent reads as a typo; "8E-06" does not
    kept += exponent;
    return kept;
}

std::string withoutControls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f)
            out.push_back(c);
    return out;
}

} // namespace zephran
