// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/forms/digits15.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstring>

namespace zephran {

namespace {

__extension__ typedef unsigned __int128 Wide; // 64 x 64 -> 128-bit products

// ---- Powers of ten as 128-bit binary mantissas, built by the compiler ----
//
// 10^k = (hi * 2^64 + lo) * 2^(floorLog2Pow10(k) - 127), the mantissa in [2^127, 2^128) and
// rounded down: exact for 0 <= k <= 55, less than one unit of its last bit below 10^k for the
// others.

struct Mantissa {
    std::uint64_t hi, lo;
};

// The scalings the formatter needs: 10^(14 - e) for every decimal exponent e of a double's
// binade, from the smallest subnormal (4.9e-324, e = -324) to the largest (1.8e308, e = 307).
constexpr int KMIN = 14 - 307;
constexpr int KMAX = 14 + 324;

// floor(j * log10(2)) for every binade j of a double (-1074 <= j <= 1023), and
// floor(k * log2(10)) for KMIN <= k <= KMAX: each constant is the logarithm times 2^32 rounded
// down, and no product there lies within 1e-4 of an integer, far more than the constants' error.
constexpr int floorLog10Pow2(int j) {
    return static_cast<int>((static_cast<std::int64_t>(j) * 1292913986) >> 32);
}
constexpr int floorLog2Pow10(int k) {
    return static_cast<int>((static_cast<std::int64_t>(k) * 14267572527) >> 32);
}

static_assert(floorLog10Pow2(-1074) == -324 && floorLog10Pow2(-1) == -1 && floorLog10Pow2(0) == 0 &&
              floorLog10Pow2(3) == 0 && floorLog10Pow2(4) == 1 && floorLog10Pow2(1023) == 307);

// A non-negative integer of 16 words, least significant first.
struct Big {
    static constexpr std::size_t WORDS = 16;
    std::array<std::uint64_t, WORDS> w{};

    constexpr int bits() const {
        for (std::size_t i = WORDS; i-- > 0;)
            if (w[i] != 0)
                return static_cast<int>(64 * i + 64) - std::countl_zero(w[i]);
        return 0;
    }
    constexpr bool bit(int n) const {
        return n >= 0 && (w[static_cast<std::size_t>(n / 64)] >> (n % 64)) & 1;
    }
    constexpr void times5() {
        std::uint64_t carry = 0;
        for (auto& x : w) {
            const Wide p = static_cast<Wide>(x) * 5 + carry;
            x = static_cast<std::uint64_t>(p);
            carry = static_cast<std::uint64_t>(p >> 64);
        }
    }
    constexpr void over5() { // rounded down
        std::uint64_t rem = 0;
        for (std::size_t i = WORDS; i-- > 0;) {
            const Wide a = (static_cast<Wide>(rem) << 64) | w[i];
            w[i] = static_cast<std::uint64_t>(a / 5);
            rem = static_cast<std::uint64_t>(a % 5);
        }
    }
    // The top 128 bits, the highest set; the value is about them times 2^(bits() - 128).
    constexpr Mantissa top() const {
        std::uint64_t hi = 0, lo = 0;
        const int n = bits();
        for (int i = n - 1; i >= n - 128; --i) {
            hi = (hi << 1) | (lo >> 63);
            lo = (lo << 1) | (bit(i) ? 1 : 0);
        }
        return {hi, lo};
    }
};

// 10^k = 5^k * 2^k. For k >= 0 the mantissa is the top 128 bits of 5^k (5^338 < 2^785).
// For k < 0 it is the top 128 bits of floor(2^B / 5^-k), B = 1000, which is exactly the
// mantissa rounded down since floor(floor(a / b) / c) = floor(a / (b c)) for integers: the
// quotient is kept as such, one division by 5 for each further power. `exponentsAgree` says
// whether every binary exponent is floorLog2Pow10(k) - 127.
constexpr int B = 1000;

constexpr std::array<Mantissa, KMAX - KMIN + 1> makePowers(bool* exponentsAgree = nullptr) {
    std::array<Mantissa, KMAX - KMIN + 1> t{};
    bool agree = true;
    Big five;
    five.w[0] = 1;
    for (int k = 0; k <= KMAX; ++k, five.times5()) {
        t[static_cast<std::size_t>(k - KMIN)] = five.top();
        agree = agree && k + five.bits() - 128 == floorLog2Pow10(k) - 127;
    }
    Big inverse;
    inverse.w[B / 64] = std::uint64_t{1} << (B % 64);
    for (int n = 1; n <= -KMIN; ++n) {
        inverse.over5();
        t[static_cast<std::size_t>(-n - KMIN)] = inverse.top();
        agree = agree && -B - n + inverse.bits() - 128 == floorLog2Pow10(-n) - 127;
    }
    if (exponentsAgree)
        *exponentsAgree = agree;
    return t;
}

constexpr bool exponentsAgree() {
    bool agree = false;
    makePowers(&agree);
    return agree;
}

constexpr std::array<Mantissa, KMAX - KMIN + 1> POWERS = makePowers();

static_assert(exponentsAgree(), "a mantissa's exponent differs from floorLog2Pow10(k) - 127");
static_assert(POWERS[14 - KMIN].hi == 0x5AF3107A4000ull << 17 && POWERS[14 - KMIN].lo == 0,
              "10^14 = 0x5AF3107A4000, 47 bits");
static_assert(POWERS[-1 - KMIN].hi == 0xCCCCCCCCCCCCCCCCull &&
                  POWERS[-1 - KMIN].lo == 0xCCCCCCCCCCCCCCCCull,
              "0.1 = 0.000110011001100...b");

constexpr std::uint64_t E14 = 100000000000000;
constexpr std::uint64_t E15 = 1000000000000000;

// The scaled value's computed fraction lies at most 2 units of 2^-64 below the exact one;
// rounding decisions closer than this to a half are left to the exact conversion.
constexpr std::uint64_t MARGIN = 1024;

constexpr char PAIRS[] = "00010203040506070809"
                         "10111213141516171819"
                         "20212223242526272829"
                         "30313233343536373839"
                         "40414243444546474849"
                         "50515253545556575859"
                         "60616263646566676869"
                         "70717273747576777879"
                         "80818283848586878889"
                         "90919293949596979899";

inline char* putPair(char* p, unsigned n) {
    std::memcpy(p, PAIRS + 2 * n, 2);
    return p + 2;
}

// The eight digits of n < 10^8 as eight characters in one word, the first digit in the
// lowest byte (the first in memory on a little-endian machine). n is split into two halves
// of four digits in 32-bit lanes, each into two of two digits in 16-bit lanes, each into two
// digits in bytes; no lane's products reach the next lane, so one multiplication serves all
// lanes. x / 100 = x * 10486 >> 20 for x < 10^4, x / 10 = x * 103 >> 10 for x < 100.
constexpr std::uint64_t eightDigits(std::uint32_t n) {
    const std::uint64_t fours = n / 10000 | std::uint64_t{n % 10000} << 32;
    const std::uint64_t hundreds = (fours * 10486 >> 20) & 0x0000007F0000007F;
    const std::uint64_t twos = hundreds | (fours - 100 * hundreds) << 16;
    const std::uint64_t tens = (twos * 103 >> 10) & 0x000F000F000F000F;
    const std::uint64_t ones = tens | (twos - 10 * tens) << 8;
    return ones | 0x3030303030303030;
}

static_assert(eightDigits(12345678) == 0x3837363534333231 && eightDigits(0) == 0x3030303030303030 &&
              eightDigits(99999999) == 0x3939393939393939 &&
              eightDigits(90807060) == 0x3036303730383039);

// The fifteen digits of 10^14 <= d < 10^15 as "d.dddddddddddddd", sixteen characters.
inline char* putDigits(char* p, std::uint64_t d) {
    const auto head = static_cast<std::uint32_t>(d / 100000000); // 7 digits
    const auto tail = static_cast<std::uint32_t>(d % 100000000); // 8 digits
    if constexpr (std::endian::native == std::endian::little) {
        // "0abcdefg" becomes "a.bcdefg": the first digit moved down onto the 0, then the point.
        std::uint64_t first = eightDigits(head);
        first = (first & ~std::uint64_t{0xFFFF}) | (first >> 8 & 0xFF) | std::uint64_t{'.'} << 8;
        const std::uint64_t second = eightDigits(tail);
        std::memcpy(p, &first, 8);
        std::memcpy(p + 8, &second, 8);
        return p + 16;
    } else {
        const std::uint32_t rest = head % 1000000;
        *p++ = static_cast<char>('0' + head / 1000000);
        *p++ = '.';
        p = putPair(p, rest / 10000);
        p = putPair(p, rest / 100 % 100);
        p = putPair(p, rest % 100);
        p = putPair(p, tail / 1000000);
        p = putPair(p, tail / 10000 % 100);
        p = putPair(p, tail / 100 % 100);
        return putPair(p, tail % 100);
    }
}

// decimal15Fast, inlined into scientific15 as well.
[[gnu::always_inline]] inline bool fastDigits(std::uint64_t bits, Decimal15& out) {
    const auto biased = static_cast<int>((bits >> 52) & 0x7ff);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased == 0x7ff || (biased == 0 && fraction == 0))
        return false;
    // |x| = m * 2^q exactly, then m shifted up to fill 64 bits: |x| = mn * 2^(q - s),
    // in the binade [2^j, 2^(j+1)).
    const std::uint64_t m = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
    const int q = biased == 0 ? -1074 : biased - 1075;
    const int s = std::countl_zero(m);
    const std::uint64_t mn = m << s;
    const int j = q - s + 63;

    // v = |x| * 10^(14 - e) with e = floor(log10(2^j)) <= floor(log10 |x|) <= e + 1, so that
    // 1e14 <= v < 2e15: 15 or 16 digits before the point.
    const int e = floorLog10Pow2(j);
    const int k = 14 - e;
    const Mantissa& p = POWERS[static_cast<std::size_t>(k - KMIN)];
    const Wide low = static_cast<Wide>(mn) * p.lo;
    const Wide high = static_cast<Wide>(mn) * p.hi + static_cast<Wide>(low >> 64);
    // v = mn * mantissa * 2^(j - 63 + floorLog2Pow10(k) - 127). The 192-bit product has 136 to
    // 146 bits after v's binary point, so v's integer part lies in its top word, and the 64
    // bits of fraction below the point in the top two.
    const int shift = 62 - j - floorLog2Pow10(k);
    const auto top = static_cast<std::uint64_t>(high >> 64);
    const auto next = static_cast<std::uint64_t>(high);
    const std::uint64_t whole = top >> shift;
    const std::uint64_t frac = (top << (64 - shift)) | (next >> shift);

    // 15 digits kept, or 16 of which the last is dropped, in one path for both. What is
    // dropped, a digit (or none) and the fraction, is compared with half a unit of the last
    // digit kept, both in units of 2^-64.
    const bool sixteen = whole >= E15;
    const std::uint64_t kept = sixteen ? whole / 10 : whole;
    const std::uint64_t dropped = whole - kept * (sixteen ? 10 : 1);
    const Wide below = (static_cast<Wide>(dropped) << 64) | frac;
    const Wide half = sixteen ? static_cast<Wide>(5) << 64 : static_cast<Wide>(1) << 63;
    if (below - (half - MARGIN) <= 2 * MARGIN)
        return false;
    std::uint64_t digits = kept + (below > half ? 1 : 0);
    int exponent = e + (sixteen ? 1 : 0);
    if (digits == E15) { // 9.99999999999999|5 and above carry into the next power
        digits = E14;
        ++exponent;
    }
    out.digits = digits;
    out.exponent = exponent;
    return true;
}

} // namespace

Digits15Words digits15Words(std::uint64_t digits) {
    const auto head = static_cast<std::uint32_t>(digits / 100000000); // 7 digits
    const auto tail = static_cast<std::uint32_t>(digits % 100000000); // 8 digits
    // "0abcdefg" moved down a byte is "abcdefg" and a zero byte; the tail's eight digits
    // follow. A byte of a word xor '0' is zero where the digit is 0: the trailing zeros are
    // the zero bytes at the top of the words.
    const std::uint64_t first = eightDigits(head) >> 8;
    const std::uint64_t second = eightDigits(tail);
    Digits15Words w;
    w.low = first | second << 56;
    w.high = second >> 8;
    const int tailZeros = std::countl_zero(second ^ 0x3030303030303030) / 8;
    // The head's top byte is the zero byte, counted as well; its first digit is no 0.
    w.count =
        tailZeros < 8 ? 15 - tailZeros : 7 - (std::countl_zero(first ^ 0x0030303030303030) / 8 - 1);
    return w;
}

Digits15Words digits15First8(std::uint64_t digits) {
    const auto first = static_cast<std::uint32_t>(digits / 10000000); // 8 digits
    const bool restZero = digits - std::uint64_t{first} * 10000000 == 0;
    Digits15Words w;
    w.low = eightDigits(first);
    w.count = restZero ? 8 - std::countl_zero(w.low ^ 0x3030303030303030) / 8 : 15;
    return w;
}

int digits15Text(char* p, std::uint64_t digits) {
    if constexpr (std::endian::native == std::endian::little) {
        const Digits15Words w = digits15Words(digits);
        std::memcpy(p, &w.low, 8);
        std::memcpy(p + 8, &w.high, 7);
        return w.count;
    } else {
        std::uint64_t n = digits;
        for (int i = 14; i >= 0; --i, n /= 10)
            p[i] = static_cast<char>('0' + n % 10);
        int count = 15;
        while (count > 1 && p[count - 1] == '0')
            --count;
        return count;
    }
}

bool decimal15Fast(double x, Decimal15& out) {
    return fastDigits(std::bit_cast<std::uint64_t>(x), out);
}

char* scientific15(char* first, double x) {
    const auto bits = std::bit_cast<std::uint64_t>(x);
    Decimal15 d;
    if (!fastDigits(bits, d)) {
        if (x != 0)
            return std::to_chars(first, first + SCIENTIFIC15CHARS, x, std::chars_format::scientific,
                                 14)
                .ptr;
        d.digits = 0;
        d.exponent = 0;
    }
    // Written without branches on the sign and the exponent's length.
    char* p = first;
    *p = '-';
    p += bits >> 63;
    p = putDigits(p, d.digits);
    *p++ = 'e';
    const int exponent = d.exponent;
    *p++ = exponent < 0 ? '-' : '+';
    const auto u = static_cast<unsigned>(exponent < 0 ? -exponent : exponent);
    const unsigned hundreds = u / 100;
    *p = static_cast<char>('0' + hundreds);
    p += u >= 100 ? 1 : 0;
    return putPair(p, u - 100 * hundreds);
}

} // namespace zephran
