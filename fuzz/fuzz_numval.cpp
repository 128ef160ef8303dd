// SPDX-License-Identifier: GPL-3.0-or-later
// NUMVAL on arbitrary bytes: never NaN, never a crash; blanks anywhere change nothing;
// a text without a leading number reads as 0. Under a decimal-comma setting a comma reads
// as the point does.

#include "model/numval.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const double v = zephran::NUMVAL(text);
    if (std::isnan(v))
        std::abort();

    std::string squeezed;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n')
            squeezed.push_back(c);
    const double w = zephran::NUMVAL(squeezed);
    if (!(v == w || (std::isinf(v) && v == w)))
        std::abort();

    std::size_t i = 0;
    if (i < squeezed.size() && (squeezed[i] == '+' || squeezed[i] == '-'))
        ++i;
    if (i < squeezed.size() && squeezed[i] == '.')
        ++i;
    const bool startsWithDigit = i < squeezed.size() && squeezed[i] >= '0' && squeezed[i] <= '9';
    if (!startsWithDigit && v != 0)
        std::abort();

    // With the comma as the regional separator, every comma may stand for a point: the text
    // with its commas made points reads the same as it does with the point setting.
    std::string pointed = text;
    for (char& c : pointed)
        if (c == ',')
            c = '.';
    const double commaRead = zephran::NUMVAL(text, ",");
    const double pointRead = zephran::NUMVAL(pointed, ".");
    if (!(commaRead == pointRead) && !(std::isnan(commaRead) && std::isnan(pointRead)))
        std::abort();
    return 0;
}
