// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/forms/digits15.h"

#include <QtTest>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace zephran;

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

std::string toChars(double x) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 14);
    return std::string(buf, r.ptr);
}

// The text scientific15 writes, in a buffer of exactly the room it claims: AddressSanitizer
// sees a byte written past it.
std::string formatted(double x) {
    std::vector<char> buf(SCIENTIFIC15CHARS);
    char* end = scientific15(buf.data(), x);
    return std::string(buf.data(), end);
}

// "d.dddddddddddddde+XX" of a finite non-zero |x| as one integer of 15 digits and the exponent.
Decimal15 decimalOf(const std::string& text) {
    Decimal15 d;
    std::size_t i = text[0] == '-' ? 1 : 0;
    for (; text[i] != 'e'; ++i)
        if (text[i] != '.')
            d.digits = d.digits * 10 + static_cast<std::uint64_t>(text[i] - '0');
    std::from_chars(text.data() + i + (text[i + 1] == '+' ? 2 : 1), text.data() + text.size(),
                    d.exponent);
    return d;
}

// Whether |x| is exactly halfway between two 15-digit decimals: its exact expansion (no
// double has more than 767 significant digits) ends in a 5 at the 16th digit.
bool isExactTie(double x) {
    static char buf[900];
    const auto r =
        std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific, 800);
    const std::string_view t(buf, static_cast<std::size_t>(r.ptr - buf));
    const std::string_view fraction = t.substr(2, t.find('e') - 2); // the digits after the 1st
    return fraction[14] == '5' && fraction.find_first_not_of('0', 15) == std::string_view::npos;
}

double fromText(const std::string& s) {
    double x = 0;
    std::from_chars(s.data(), s.data() + s.size(), x);
    return x;
}

// The doubles the number-form tests check NUMSTR on: random bit patterns, short decimals,
// values around the edges of the fixed range and the extremes, built the same way.
std::vector<double> numberFormValues() {
    std::mt19937_64 rng(20261222);
    std::vector<double> v;
    for (int i = 0; i < 200000; ++i)
        v.push_back(std::bit_cast<double>(rng()));
    std::uniform_int_distribution<int> exp10(-12, 18), mant(0, 99999);
    for (int i = 0; i < 200000; ++i)
        v.push_back((i % 2 ? -1 : 1) * mant(rng) * std::pow(10.0, exp10(rng)));
    for (int e = -330; e <= 310; ++e)
        for (double m : {1.0, 9.99999999999999, 9.999999999999999, 9.9999999999999999, 5.5})
            v.push_back(m * std::pow(10.0, e));
    for (double x : {0.0,
                     -0.0,
                     1e-4,
                     9.99999999999999e-5,
                     99999999999999.9,
                     1e15,
                     4.9e-324,
                     std::numeric_limits<double>::max(),
                     std::numeric_limits<double>::min(),
                     459.0,
                     -45.5,
                     0.5,
                     -0.25,
                     1.0 / 3,
                     2.0 / 3,
                     0.0001,
                     0.00001234,
                     1.23e-5,
                     1e14,
                     1e100,
                     -8.33e-6,
                     0.1 + 0.2,
                     999999999999999.9,
                     12300.0,
                     100.05,
                     1.0322764865122676e-15,
                     255.37108221512455 / 60,
                     -0.184})
        v.push_back(x);
    for (std::size_t i = 0, n = v.size(); i < n; ++i)
        v.push_back(static_cast<float>(v[i])); // the single forms' values, widened
    return v;
}

// A million random bit patterns of finite doubles: every exponent equally likely.
std::vector<double> randomBits() {
    std::mt19937_64 rng(15);
    std::vector<double> v;
    while (v.size() < 1000000) {
        const double x = std::bit_cast<double>(rng());
        if (std::isfinite(x))
            v.push_back(x);
    }
    return v;
}

std::vector<double> withNeighbours(double x, int ulps) {
    std::vector<double> v{x};
    double up = x, down = x;
    for (int i = 0; i < ulps; ++i) {
        up = std::nextafter(up, INF);
        down = std::nextafter(down, -INF);
        v.push_back(up);
        v.push_back(down);
    }
    return v;
}

// The doubles nearest to each power of ten and to 10^n - 1 unit of the 15th and 16th
// digits, a few units of the last place either side: where the exponent is decided.
std::vector<double> nearPowersOfTen() {
    std::vector<double> v;
    for (int e = -324; e <= 308; ++e)
        for (const char* m : {"1", "9.99999999999999", "9.999999999999999", "9.999999999999995",
                              "9.9999999999999949", "9.9999999999999951"})
            for (double x : withNeighbours(fromText(std::string(m) + "e" + std::to_string(e)), 4))
                if (std::isfinite(x) && x != 0)
                    v.push_back(x);
    return v;
}

// The first and last double of every binade, normal and subnormal: the scaling's largest
// and smallest products for each power of ten it uses.
std::vector<double> binadeEnds() {
    std::vector<double> v;
    for (int j = -1074; j <= 1023; ++j) {
        const double first = std::ldexp(1.0, j);
        v.push_back(first);
        v.push_back(std::nextafter(j == 1023 ? INF : 2 * first, 0.0));
        v.push_back(-first);
    }
    return v;
}

// Doubles nearest to decimals of 16 digits ending in 5 (and to their neighbours 0.49 and
// 0.51 of a unit of the 15th digit away), and their neighbours in the last place.
std::vector<double> nearTies() {
    std::mt19937_64 rng(5);
    std::uniform_int_distribution<std::uint64_t> digits(100000000000000, 999999999999999);
    std::uniform_int_distribution<int> exponent(-320, 300);
    std::vector<double> v;
    for (int i = 0; i < 40000; ++i) {
        const std::string d = std::to_string(digits(rng));
        const std::string e = "e" + std::to_string(exponent(rng));
        for (const char* tail : {"5", "49", "51", "4999999", "5000001"})
            for (double x : withNeighbours(fromText(d + tail + e), 1))
                v.push_back(x);
    }
    return v;
}

// Doubles that are exact ties: 16-digit integers ending in 5 below 2^53, a 15-digit integer
// plus one half, 14 digits plus a quarter, 13 plus an eighth, and m * 2^-n of 16 digits
// (m odd, m * 5^n having 16 digits) for each n up to 22.
std::vector<double> exactTies() {
    std::mt19937_64 rng(22);
    std::vector<double> v;
    const auto between = [&](std::uint64_t lo, std::uint64_t hi) {
        return std::uniform_int_distribution<std::uint64_t>(lo, hi - 1)(rng);
    };
    for (int i = 0; i < 2000; ++i) {
        v.push_back(static_cast<double>(between(100000000000000, 900719925474099) * 10 + 5));
        v.push_back(static_cast<double>(between(100000000000000, 1000000000000000)) + 0.5);
        v.push_back(static_cast<double>(between(10000000000000, 100000000000000)) + 0.25);
        v.push_back(-(static_cast<double>(between(10000000000000, 100000000000000)) + 0.75));
        v.push_back(static_cast<double>(between(1000000000000, 10000000000000)) + 0.125);
    }
    std::uint64_t five = 1;
    for (int n = 1; n <= 22; ++n) {
        five *= 5;
        const std::uint64_t lo = (1000000000000000 + five - 1) / five,
                            hi = 10000000000000000 / five;
        for (int i = 0; i < 200 && lo < hi; ++i)
            v.push_back(std::ldexp(static_cast<double>(between(lo, hi) | 1), -n));
    }
    v.push_back(std::ldexp(1.0, -22)); // 2.384185791015625e-07
    return v;
}

// What the report's rows hold: pressures in kgf/cm2, temperatures in degC, weights in kg,
// rates in kg/s, times in seconds (quarter seconds) and minutes.
std::vector<double> reportRanges() {
    std::mt19937_64 rng(2328);
    std::vector<double> v;
    const auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng);
    };
    for (int i = 0; i < 50000; ++i) {
        v.push_back(uniform(0.001, 300));
        v.push_back(uniform(-80, 400));
        v.push_back(std::pow(10.0, uniform(-4, 6)));
        v.push_back(std::pow(10.0, uniform(-8, 4)));
        const double t = 0.25 * i;
        v.push_back(t);
        v.push_back(t / 60);
        v.push_back(25.0 * i / 60);
        v.push_back(std::pow(10.0, uniform(-3, 5)) - std::pow(10.0, uniform(-3, 5)));
    }
    return v;
}

std::vector<double> sample(const QString& name) {
    if (name == "number-form values")
        return numberFormValues();
    if (name == "random bit patterns")
        return randomBits();
    if (name == "near powers of ten")
        return nearPowersOfTen();
    if (name == "binade ends")
        return binadeEnds();
    if (name == "near ties")
        return nearTies();
    if (name == "exact ties")
        return exactTies();
    return reportRanges();
}

} // namespace

class TestDigits15 : public QObject {
    Q_OBJECT
private slots:
    // clang-format off
    void forms_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        const auto row = [](const char* name, double v, const char* text) {
            QTest::newRow(name) << v << QString(text);
        };
        row("one", 1, "1.00000000000000e+00");
        row("negative", -45.5, "-4.55000000000000e+01");
        row("zero", 0, "0.00000000000000e+00");
        row("negative zero", -0.0, "-0.00000000000000e+00");
        row("third", 1.0 / 3, "3.33333333333333e-01");
        row("two thirds rounds up", 2.0 / 3, "6.66666666666667e-01");
        row("noise rounded off", 0.1 + 0.2, "3.00000000000000e-01");
        row("quarter second", 0.25, "2.50000000000000e-01");
        row("two-digit negative exponent", 1.23e-5, "1.23000000000000e-05");
        row("three-digit exponent", 1e100, "1.00000000000000e+100");
        row("negative three-digit exponent", -1e-100, "-1.00000000000000e-100");
        row("carry into the next power", 999999999999999.9, "1.00000000000000e+15");
        row("carry below one", 0.99999999999999995, "1.00000000000000e+00");
        row("last 15-digit value below a power", 9.99999999999999e22, "9.99999999999999e+22");
        row("exact tie down to even", 1000000000000005.0, "1.00000000000000e+15");
        row("exact tie up to even", 1000000000000015.0, "1.00000000000002e+15");
        row("just above a tie", 1000000000000005.125, "1.00000000000001e+15");
        row("just below a tie", 1000000000000014.875, "1.00000000000001e+15");
        row("tie of a half", 123456789012345.5, "1.23456789012346e+14");
        row("tie of a quarter", 12345678901234.25, "1.23456789012342e+13");
        row("tie of three quarters", -12345678901234.75, "-1.23456789012348e+13");
        row("tie below one", std::ldexp(11.0, -20), "1.04904174804688e-05");
        row("power of two tie", std::ldexp(1.0, -22), "2.38418579101562e-07");
        row("smallest subnormal", 4.9406564584124654e-324, "4.94065645841247e-324");
        row("largest subnormal", 2.2250738585072009e-308, "2.22507385850720e-308");
        row("smallest normal", std::numeric_limits<double>::min(), "2.22507385850720e-308");
        row("largest", std::numeric_limits<double>::max(), "1.79769313486232e+308");
        row("negative largest", -std::numeric_limits<double>::max(), "-1.79769313486232e+308");
        row("infinity", INF, "inf");
        row("negative infinity", -INF, "-inf");
        row("nan", NaN, "nan");
        row("negative nan", -NaN, "-nan");
        row("a pressure", 10.332274527999999, "1.03322745280000e+01");
        row("a rate", 0.56236110925674438, "5.62361109256744e-01");
    }
    // clang-format on
    void forms() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(formatted(value)), text);
        QCOMPARE(QString::fromStdString(toChars(value)), text);
    }

    // The digits' text writes just its 15 bytes and counts the digits up to the last that is
    // not 0, over either half of the digits.
    void digitsText_data() {
        QTest::addColumn<qulonglong>("digits");
        QTest::addColumn<int>("count");
        QTest::newRow("power of ten") << 100000000000000ull << 1;
        QTest::newRow("two digits") << 120000000000000ull << 2;
        QTest::newRow("last of the first seven") << 123456700000000ull << 7;
        QTest::newRow("first of the last eight") << 123456780000000ull << 8;
        QTest::newRow("zeros inside the last eight") << 100000000100000ull << 10;
        QTest::newRow("zeros inside the first seven") << 100000010000000ull << 8;
        QTest::newRow("all fifteen") << 100000000000001ull << 15;
        QTest::newRow("nines") << 999999999999999ull << 15;
    }
    void digitsText() {
        QFETCH(qulonglong, digits);
        QFETCH(int, count);
        std::vector<char> text(15);
        QCOMPARE(digits15Text(text.data(), digits), count);
        QCOMPARE(std::string(text.data(), 15), std::to_string(digits));
        if constexpr (std::endian::native == std::endian::little) {
            const Digits15Words w = digits15Words(digits);
            char words[16];
            std::memcpy(words, &w.low, 8);
            std::memcpy(words + 8, &w.high, 8);
            QCOMPARE(std::string(words, 16), std::to_string(digits) + '\0');
            QCOMPARE(w.count, count);
            const Digits15Words first = digits15First8(digits);
            std::memcpy(words, &first.low, 8);
            QCOMPARE(std::string(words, 8), std::to_string(digits).substr(0, 8));
            QCOMPARE(first.count, count <= 8 ? count : 15);
        }
    }

    // Every value of each sample comes out as to_chars writes it, and where the quick way
    // decides, its digits and exponent are those of to_chars too.
    void sameAsToChars_data() {
        QTest::addColumn<QString>("name");
        for (const char* name : {"number-form values", "random bit patterns", "near powers of ten",
                                 "binade ends", "near ties", "exact ties", "report ranges"})
            QTest::newRow(name) << QString(name);
    }
    void sameAsToChars() {
        QFETCH(QString, name);
        const std::vector<double> values = sample(name);
        QVERIFY(values.size() > 1000);
        std::vector<char> buf(SCIENTIFIC15CHARS);
        for (const double x : values) {
            const std::string expected = toChars(x);
            const std::string got(buf.data(), scientific15(buf.data(), x));
            if (got != expected)
                QFAIL(qPrintable(QString::asprintf("%a: ", x) + QString::fromStdString(got) +
                                 " instead of " + QString::fromStdString(expected)));
            Decimal15 d;
            if (decimal15Fast(x, d)) {
                const Decimal15 e = decimalOf(expected);
                if (d.digits != e.digits || d.exponent != e.exponent)
                    QFAIL(qPrintable(QString::asprintf("%a: quick digits %llu e%d", x,
                                                       static_cast<unsigned long long>(d.digits),
                                                       d.exponent) +
                                     " instead of " + QString::fromStdString(expected)));
                const std::string digits = std::to_string(d.digits);
                std::vector<char> text(15);
                const auto count = static_cast<std::size_t>(digits15Text(text.data(), d.digits));
                QCOMPARE(std::string(text.data(), 15), digits);
                QCOMPARE(count, digits.find_last_not_of('0') + 1);
            }
        }
    }

    // The quick way cannot tell an exact tie from a value just beside it: every tie goes to
    // the exact conversion, and so do zero, inf and nan.
    void tiesLeftToTheExactConversion() {
        const std::vector<double> ties = exactTies();
        for (const double x : ties) {
            QVERIFY2(isExactTie(x), qPrintable(QString::asprintf("%a is no tie", x)));
            Decimal15 d;
            QVERIFY2(!decimal15Fast(x, d), qPrintable(QString::asprintf("%a decided", x)));
        }
        Decimal15 d;
        for (const double x : {0.0, -0.0, INF, -INF, NaN})
            QVERIFY(!decimal15Fast(x, d));
    }

    // The margin around a half is narrow: a value one unit in the last place from a tie is
    // decided, the report's values always are (but zero), and of random doubles all but the
    // ties (about 2 in 10^4: the integers and halves of 16 digits ending in 5).
    void quickWayDecidesTheRest() {
        Decimal15 d;
        for (const double x : exactTies()) {
            QVERIFY(decimal15Fast(std::nextafter(x, INF), d));
            QVERIFY(decimal15Fast(std::nextafter(x, -INF), d));
        }
        for (const double x : reportRanges())
            QVERIFY2(x == 0 || decimal15Fast(x, d), qPrintable(QString::asprintf("%a", x)));
        int undecided = 0;
        for (const double x : randomBits())
            if (!decimal15Fast(x, d)) {
                QVERIFY2(x == 0 || isExactTie(x), qPrintable(QString::asprintf("%a", x)));
                ++undecided;
            }
        QVERIFY2(undecided < 1000, qPrintable(QString::number(undecided)));
    }
};

QTEST_APPLESS_MAIN(TestDigits15)
#include "tst_digits15.moc"
