// SPDX-License-Identifier: GPL-3.0-or-later
// scientific15 against its floor, the call whose bytes it writes:
//   std::to_chars(first, first + 22, x, std::chars_format::scientific, 14).
// Each batch of doubles is formatted by both into buffers of their own, timed apart, then
// the two texts are compared byte for byte: every value of the run is checked, not a sample.
// Two kinds of doubles: random bit patterns of finite doubles (every exponent alike) and
// random values of the magnitudes a report's columns hold (1e-8 .. 1e6, either sign).
// Usage: bench_digits15 [--count N] (default 1e8 of each kind; the ratio is of the totals).
// Exits 1 when a text differs.

#include "output/forms/digits15.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace zephran;

namespace {

double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

constexpr std::size_t BATCH = 1 << 20;

// Writes each text at a fixed stride of the buffer and its length beside it.
struct Texts {
    std::vector<char> bytes = std::vector<char>(BATCH * SCIENTIFIC15CHARS);
    std::vector<std::uint8_t> size = std::vector<std::uint8_t>(BATCH);
};

struct Totals {
    double toChars = 0, ours = 0;
    std::uint64_t values = 0, differ = 0;
};

void runBatch(const std::vector<double>& v, Texts& a, Texts& b, Totals& t) {
    double t0 = now();
    for (std::size_t i = 0; i < v.size(); ++i) {
        char* first = a.bytes.data() + i * SCIENTIFIC15CHARS;
        const auto r = std::to_chars(first, first + SCIENTIFIC15CHARS, v[i],
                                     std::chars_format::scientific, 14);
        a.size[i] = static_cast<std::uint8_t>(r.ptr - first);
    }
    double t1 = now();
    for (std::size_t i = 0; i < v.size(); ++i) {
        char* first = b.bytes.data() + i * SCIENTIFIC15CHARS;
        b.size[i] = static_cast<std::uint8_t>(scientific15(first, v[i]) - first);
    }
    double t2 = now();
    t.toChars += t1 - t0;
    t.ours += t2 - t1;
    t.values += v.size();
    for (std::size_t i = 0; i < v.size(); ++i) {
        const char* x = a.bytes.data() + i * SCIENTIFIC15CHARS;
        const char* y = b.bytes.data() + i * SCIENTIFIC15CHARS;
        if (a.size[i] != b.size[i] || std::memcmp(x, y, a.size[i]) != 0) {
            if (t.differ++ < 10)
                std::fprintf(stderr, "%a: %.*s instead of %.*s\n", v[i], int{b.size[i]}, y,
                             int{a.size[i]}, x);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    double count = 1e8;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--count") == 0 && i + 1 < argc)
            count = std::atof(argv[++i]);
    const auto n = static_cast<std::uint64_t>(count);

    Texts a, b;
    std::vector<double> v;
    v.reserve(BATCH);
    std::uint64_t differ = 0;
    double toChars = 0, ours = 0;
    for (int kind = 0; kind < 2; ++kind) {
        std::mt19937_64 rng(kind == 0 ? 15 : 1015);
        std::uniform_real_distribution<double> magnitude(-8, 6);
        Totals t;
        while (t.values < n) {
            v.clear();
            const std::uint64_t want = std::min<std::uint64_t>(BATCH, n - t.values);
            while (v.size() < want) {
                if (kind == 0) {
                    const double x = std::bit_cast<double>(rng());
                    if (std::isfinite(x))
                        v.push_back(x);
                } else {
                    const double x = std::pow(10.0, magnitude(rng));
                    v.push_back(rng() & 1 ? -x : x);
                }
            }
            runBatch(v, a, b, t);
        }
        const double per = 1e9 / static_cast<double>(t.values);
        std::printf("   %s: %llu values, scientific15 %.1f ns, to_chars %.1f ns a value, "
                    "%llu texts differ\n",
                    kind == 0 ? "random bit patterns" : "report magnitudes 1e-8..1e6",
                    static_cast<unsigned long long>(t.values), t.ours * per, t.toChars * per,
                    static_cast<unsigned long long>(t.differ));
        differ += t.differ;
        toChars += t.toChars;
        ours += t.ours;
    }
    std::printf("ratio scientific15 / its to_chars call         %.2f (%.1f times as fast; %llu "
                "texts differ)\n",
                ours / toChars, toChars / ours, static_cast<unsigned long long>(differ));
    return differ == 0 ? 0 : 1;
}
