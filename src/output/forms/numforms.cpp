// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/forms/numforms.h"

#include "output/forms/digits15.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

namespace zephran {

void NumText::append(const char* s, std::size_t n) {
    n = std::min(n, CAPACITY - len_);
    std::memcpy(buf_ + len_, s, n);
    len_ = static_cast<std::uint8_t>(len_ + n);
}

void NumText::append(std::size_t count, char c) {
    count = std::min(count, CAPACITY - len_);
    std::memset(buf_ + len_, c, count);
    len_ = static_cast<std::uint8_t>(len_ + count);
}

namespace {

// |x| in scientific notation with P significant digits, "d.ddd...e+dd", as to_chars writes
// it: scientific15 for a double's 15 digits (the same bytes in a fraction of the time).
char* scientificOf(char* sci, double x, int) { return scientific15(sci, x); }
char* scientificOf(char* sci, float x, int P) {
    return std::to_chars(sci, sci + 24, x, std::chars_format::scientific, P - 1).ptr;
}

// One conversion of |x| in scientific notation with P significant digits, "d.ddd...e+dd",
// then a fixed rearrangement of its characters: no heap, no second conversion.
template <typename T>
void format(T x, int P, bool signPosition, std::string_view separator, NumText& out) {
    if (!std::isfinite(x)) {
        out.clear();
        if (std::isnan(x))
            out.append(signPosition ? std::string_view(" NAN") : std::string_view("NAN"));
        else
            out.append(x < 0 ? std::string_view("-INF")
                             : (signPosition ? std::string_view(" INF") : std::string_view("INF")));
        return;
    }
    if (x == 0) { // negative zero too: no sign
        out.clear();
        out.append(signPosition ? std::string_view(" 0") : std::string_view("0"));
        return;
    }
    // Room beyond the longest text (22 characters) for the fixed-size copies below.
    char sci[48];
    char* const end = scientificOf(sci, std::fabs(x), P);
    // sci: digit, '.', P - 1 digits, 'e', sign, two or three exponent digits. Moving the
    // first digit onto the point makes the P digits contiguous at sci + 1.
    sci[1] = sci[0];
    const char* digits = sci + 1;
    std::size_t n = static_cast<std::size_t>(P);
    while (n > 1 && digits[n - 1] == '0')
        --n;
    const char expSign = sci[P + 2];
    const char* expDigits = sci + P + 3;
    const auto expLen = static_cast<std::size_t>(end - expDigits);
    int exponent = 0;
    for (std::size_t i = 0; i < expLen; ++i)
        exponent = exponent * 10 + (expDigits[i] - '0');
    if (expSign == '-')
        exponent = -exponent;
    const bool negative = std::signbit(x);

    if (separator.size() == 1) {
        // The common case, written straight into the buffer with copies of a fixed size (at
        // most 16 bytes past the text's end, well inside the capacity).
        const char sep = separator[0];
        char* const start = out.buffer();
        char* p = start;
        *p = negative ? '-' : ' ';
        p += negative || signPosition;
        if (exponent >= 0 && exponent < P) {
            const auto intLen = static_cast<std::size_t>(exponent) + 1;
            std::memcpy(p, digits, 16);
            if (n > intLen) {
                p += intLen;
                *p++ = sep;
                std::memcpy(p, digits + intLen, 16);
                p += n - intLen;
            } else {
                std::memset(p + n, '0', 16);
                p += intLen;
            }
        } else if (exponent < 0 && exponent >= -4) {
            if (!signPosition)
                *p++ = '0';
            *p++ = sep;
            std::memset(p, '0', 4);
            p += -exponent - 1;
            std::memcpy(p, digits, 16);
            p += n;
        } else {
            *p++ = digits[0];
            if (n > 1) {
                *p++ = sep;
                std::memcpy(p, digits + 1, 16);
                p += n - 1;
            }
            *p++ = 'E';
            *p++ = expSign;
            std::memcpy(p, expDigits, 4);
            p += expLen; // to_chars writes at least two digits, as wanted
        }
        out.setSize(static_cast<std::size_t>(p - start));
        return;
    }

    out.clear();
    if (negative)
        out.push_back('-');
    else if (signPosition)
        out.push_back(' ');
    if (exponent >= 0 && exponent < P) {
        const auto intLen = static_cast<std::size_t>(exponent) + 1;
        if (n > intLen) {
            out.append(digits, intLen);
            out.append(separator);
            out.append(digits + intLen, n - intLen);
        } else {
            out.append(digits, n);
            out.append(intLen - n, '0');
        }
    } else if (exponent < 0 && exponent >= -4) {
        if (!signPosition)
            out.push_back('0');
        out.append(separator);
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out.append(digits, n);
    } else {
        out.push_back(digits[0]);
        if (n > 1) {
            out.append(separator);
            out.append(digits + 1, n - 1);
        }
        out.push_back('E');
        out.push_back(expSign);
        out.append(expDigits, expLen);
    }
}

// A separator too long for the buffer forms: format with the point, then put it in.
template <typename T> std::string plain(T x, int P, std::string_view separator) {
    NumText t;
    if (separator.size() <= NumText::MAXSEPARATOR) {
        format(x, P, false, separator, t);
        return t.str();
    }
    format(x, P, false, ".", t);
    std::string s = t.str();
    const std::size_t point = s.find('.');
    if (point != std::string::npos)
        s.replace(point, 1, separator);
    return s;
}

// What cutKeepingMagnitude keeps of s: the first `keep` characters, then s from `from` on.
struct Cut {
    std::size_t keep, from;
};

Cut cutOf(std::string_view s, int n) {
    if (static_cast<int>(s.size()) <= n)
        return {s.size(), s.size()};
    const std::size_t e = std::min(s.find('E'), s.size());
    const std::size_t point = std::min(s.find('.'), e);
    const auto room = static_cast<std::size_t>(std::max(0, n - static_cast<int>(s.size() - e)));
    std::size_t keep = std::min(std::max(room, point), e);
    if (e < s.size() && keep > 0 && s[keep - 1] == '.')
        --keep; // "8." before an exponent reads as a typo; "8E-06" does not
    return {keep, e};
}

} // namespace

void NUMSTR(double x, NumText& out) { format(x, 15, true, ".", out); }
void NUMSTR(float x, NumText& out) { format(x, 7, true, ".", out); }
void NUMPLAIN(double x, NumText& out, std::string_view sep) {
    format(x, 15, false, sep.substr(0, NumText::MAXSEPARATOR), out);
}
void NUMPLAIN(float x, NumText& out, std::string_view sep) {
    format(x, 7, false, sep.substr(0, NumText::MAXSEPARATOR), out);
}

std::string NUMSTR(double x) {
    NumText t;
    NUMSTR(x, t);
    return t.str();
}
std::string NUMSTR(float x) {
    NumText t;
    NUMSTR(x, t);
    return t.str();
}
std::string NUMPLAIN(double x, std::string_view sep) { return plain(x, 15, sep); }
std::string NUMPLAIN(float x, std::string_view sep) { return plain(x, 7, sep); }

namespace {

// The 15 digits of a Decimal15 as text, copied 16 bytes at a time from any digit on (the
// digits after the 15th are zero bytes, or anything on a big-endian machine). On a
// little-endian one the text stays in registers: a copy out of a buffer just written in two
// words would wait for both writes to land.
class DigitText {
public:
    // With firstEight, only the first eight digits are good for copying (see
    // digits15First8); count() is right all the same where it is 8 or less.
    DigitText(std::uint64_t digits, bool firstEight) {
        if constexpr (std::endian::native == std::endian::little) {
            const Digits15Words w = firstEight ? digits15First8(digits) : digits15Words(digits);
            text_ = w.low | static_cast<Wide>(w.high) << 64;
            count_ = static_cast<std::size_t>(w.count);
        } else {
            std::memset(buf_, 0, sizeof buf_);
            count_ = static_cast<std::size_t>(digits15Text(buf_, digits));
        }
    }
    std::size_t count() const { return count_; } // without the trailing zeros
    // Digits `from` (< 15) onwards: 16 bytes at p.
    void copy(char* p, std::size_t from) const {
        if constexpr (std::endian::native == std::endian::little) {
            const Wide t = text_ >> (8 * from);
            std::memcpy(p, &t, 16);
        } else {
            std::memcpy(p, buf_ + from, 16);
        }
    }

private:
    __extension__ typedef unsigned __int128 Wide;
    Wide text_ = 0;
    char buf_[32];
    std::size_t count_ = 0;
};

} // namespace

char* putNumstrCut(char* p, double x, int n) {
    Decimal15 d;
    if (!decimal15Fast(x, d)) { // zero, inf, nan and the exact ties: the two steps
        NumText t;
        NUMSTR(x, t);
        cutKeepingMagnitude(t, n);
        std::memcpy(p, t.data(), t.size());
        return p + t.size();
    }
    const int exponent = d.exponent;
    const std::size_t wanted = n < 0 ? 0 : static_cast<std::size_t>(n);
    // A cut to 9 characters or less shows at most 8 digits, and so does the whole part of a
    // value below 10^8: beyond the 8th digit only whether there are more counts, and where
    // there are, the text is longer than what is kept of it in every form.
    const bool firstEight = wanted <= 9 && exponent < 8;
    const DigitText digits(d.digits, firstEight);
    const std::size_t count = digits.count();
    char* const start = p;
    *p++ = x < 0 ? '-' : ' ';
    if (exponent >= 0 && exponent < 15) {
        // The digits before the point always stay, and the point after them too when there is
        // one and the cut falls on it: only fraction digits go. Where the digits end before
        // the point, the zeros up to it are the digits' own trailing zeros.
        const auto intLen = static_cast<std::size_t>(exponent) + 1;
        digits.copy(p, 0);
        if (count <= intLen)
            return p + intLen;
        p += intLen;
        *p++ = '.';
        digits.copy(p, intLen);
        p += count - intLen;
        const auto size = static_cast<std::size_t>(p - start);
        return start + std::min(size, std::max(wanted, 1 + intLen));
    }
    if (exponent < 0 && exponent >= -4) {
        *p++ = '.';
        std::memset(p, '0', 4);
        p += -exponent - 1;
        digits.copy(p, 0);
        p += count;
        const auto size = static_cast<std::size_t>(p - start);
        return start + std::min(size, std::max<std::size_t>(wanted, 1));
    }
    // d.dddE+dd: the exponent always stays whole, the first digit too, the point only with a
    // fraction digit after it.
    digits.copy(p, 0);
    p[1] = '.';
    digits.copy(p + 2, 1);
    const std::size_t mantissa = count > 1 ? count + 2 : 2; // with the sign position
    const auto magnitude = static_cast<unsigned>(exponent < 0 ? -exponent : exponent);
    const std::size_t tail = magnitude >= 100 ? 5 : 4; // "E+dd" or "E+ddd"
    std::size_t keep = mantissa;
    if (mantissa + tail > wanted) {
        const std::size_t room = wanted > tail ? wanted - tail : 0;
        keep = std::min(std::max<std::size_t>(room, 2), mantissa);
        if (keep == 3)
            keep = 2; // "8." before an exponent reads as a typo
    }
    p = start + keep;
    *p++ = 'E';
    *p++ = exponent < 0 ? '-' : '+';
    if (magnitude >= 100)
        *p++ = static_cast<char>('0' + magnitude / 100);
    *p++ = static_cast<char>('0' + magnitude / 10 % 10);
    *p++ = static_cast<char>('0' + magnitude % 10);
    return p;
}

void cutKeepingMagnitude(NumText& s, int n) {
    const Cut c = cutOf(s.view(), n);
    if (c.from == s.size()) {
        s.shrink(c.keep);
        return;
    }
    // Move the exponent down onto the cut; the buffer holds both parts already.
    NumText t;
    t.append(s.data(), c.keep);
    t.append(s.data() + c.from, s.size() - c.from);
    s = t;
}

std::string cutKeepingMagnitude(std::string_view s, int n) {
    const Cut c = cutOf(s, n);
    std::string kept(s.substr(0, c.keep));
    kept += s.substr(c.from);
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
