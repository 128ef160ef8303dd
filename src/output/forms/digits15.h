// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

namespace zephran {

// A double in scientific notation with 15 significant digits, byte for byte what
//   std::to_chars(first, first + SCIENTIFIC15CHARS, x, std::chars_format::scientific, 14)
// writes ("-1.23456789012345e-308", "2.50000000000000e+00", "0.00000000000000e+00", "inf",
// "-nan"), in a fraction of its time. The digits are those of the exact binary value
// rounded to nearest, an exact tie to the even digit. Writes at most SCIENTIFIC15CHARS
// bytes at first and returns the end of the text.
inline constexpr std::size_t SCIENTIFIC15CHARS = 22;
char* scientific15(char* first, double x);

// The 15 digits of |x| as one integer in [1e14, 1e15) and the decimal exponent of the
// first: |x| rounded to 15 digits is digits * 10^(exponent - 14).
struct Decimal15 {
    std::uint64_t digits = 0;
    int exponent = 0;
};

// The quick way of scientific15, without the sign: |x| scaled by a power of ten in 192-bit
// integer arithmetic. False, with `out` untouched, where it decides nothing: zero, inf, nan
// and a value whose 16th digit onwards lies so close to a half (within 2^-54 of a unit of
// the 15th digit) that the scaling's error could turn the rounding; an exact tie
// is always such a value. scientific15 leaves those to std::to_chars.
bool decimal15Fast(double x, Decimal15& out);

// The 15 digits of 10^14 <= digits < 10^15 as text at p[0] .. p[14] (exactly 15 bytes
// written), and how many of them are left without the trailing zeros (1 to 15).
int digits15Text(char* p, std::uint64_t digits);

// The same text in two words, for a little-endian machine: `low` then `high` in memory are the
// 15 digits and a zero byte. Kept in registers, the text can be copied from any digit on
// without reading back what was just written.
struct Digits15Words {
    std::uint64_t low = 0, high = 0;
    int count = 0; // as digits15Text's
};
Digits15Words digits15Words(std::uint64_t digits);

// Only the first eight of the digits, for a text that shows no more of them, in half the
// time: `low` holds them and `high` is zero. `count` is digits15Words' where the last seven
// digits are zeros, and 15 otherwise (more than eight digits are left then).
Digits15Words digits15First8(std::uint64_t digits);

} // namespace zephran
