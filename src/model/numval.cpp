// SPDX-License-Identifier: GPL-3.0-or-later
#include "numval.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace zephran {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Whether an out-of-range decimal overflows (rather than underflows): the position of its
// first significant digit relative to the point, plus its exponent, is positive.
bool overflows(std::string_view mantissa, std::string_view exponent) {
    long long pos = 0; // decimal exponent of the first significant digit, plus one
    bool seenPoint = false, seenSignificant = false;
    long long beforePoint = 0, leadingFractionZeros = 0;
    for (char c : mantissa) {
        if (c == '.') {
            seenPoint = true;
        } else if (isDigit(c)) {
            if (c != '0')
                seenSignificant = true;
            if (!seenPoint && seenSignificant)
                ++beforePoint;
            else if (seenPoint && !seenSignificant)
                ++leadingFractionZeros;
            if (seenSignificant && seenPoint)
                break;
        }
    }
    pos = beforePoint > 0 ? beforePoint : -leadingFractionZeros;
    // The exponent's own digits may be far too long for an integer: saturate.
    long long e = 0;
    bool negative = false;
    std::size_t i = 0;
    if (i < exponent.size() && (exponent[i] == '+' || exponent[i] == '-'))
        negative = exponent[i++] == '-';
    for (; i < exponent.size(); ++i) {
        if (e < 100000000)
            e = e * 10 + (exponent[i] - '0');
    }
    if (negative)
        e = -e;
    return pos + e > 0;
}

} // namespace

double NUMVAL(std::string_view text, std::string_view decimalSeparator) {
    const bool commaMark = decimalSeparator == ",";
    std::string s;
    s.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n')
            s.push_back(c);

    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    const std::size_t mantStart = i;
    bool point = false, digits = false;
    for (; i < s.size(); ++i) {
        if (isDigit(s[i]))
            digits = true;
        else if ((s[i] == '.' || (commaMark && s[i] == ',')) && !point) {
            point = true;
            s[i] = '.'; // the form that from_chars reads
        } else
            break;
    }
    if (!digits)
        return 0.0;
    const std::size_t mantEnd = i;
    std::size_t expStart = i, expEnd = i;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            ++j;
        std::size_t k = j;
        while (k < s.size() && isDigit(s[k]))
            ++k;
        if (k > j) { // an exponent counts only with at least one digit
            expStart = i + 1;
            expEnd = k;
        }
    }
    const std::size_t end = expEnd > expStart ? expEnd : mantEnd;
    const char* first = s.data() + mantStart;
    const char* last = s.data() + end;

    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        const std::string_view mant(s.data() + mantStart, mantEnd - mantStart);
        const std::string_view exp(s.data() + expStart, expEnd - expStart);
        value = overflows(mant, exp) ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (ec != std::errc() || ptr != last) {
        value = 0.0; // cannot happen for the prefix formed above
    }
    return negative ? -value : value;
}

bool numberCutShort(std::string_view text, std::string_view decimalSeparator) {
    const bool commaMark = decimalSeparator == ",";
    std::string s;
    s.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n')
            s.push_back(c);
    // The same walk as NUMVAL's: sign, mantissa with at most one decimal mark, exponent.
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    bool point = false;
    for (; i < s.size(); ++i) {
        if (isDigit(s[i]))
            continue;
        if ((s[i] == '.' || (commaMark && s[i] == ',')) && !point)
            point = true;
        else
            break;
    }
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            ++j;
        std::size_t k = j;
        while (k < s.size() && isDigit(s[k]))
            ++k;
        if (k > j)
            i = k;
    }
    return i + 1 < s.size() && (s[i] == '.' || s[i] == ',') && isDigit(s[i + 1]);
}

} // namespace zephran
