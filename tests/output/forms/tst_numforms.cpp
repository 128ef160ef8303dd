// SPDX-License-Identifier: GPL-3.0-or-later
#include "leftn.h"
#include "output/forms/numforms.h"

#include <QtTest>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace zephran;
using zephran::test::LEFTN;

namespace {

// The string-building forms that the buffer forms replaced, kept word for word as the
// reference for the digits and the layout.
namespace reference {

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
    const auto r =
        std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific, P - 1);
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

std::string numcut(std::string_view s, int n) {
    if (static_cast<int>(s.size()) <= n)
        return std::string(s);
    const std::size_t e = s.find('E');
    const std::string_view mantissa = s.substr(0, e);
    const std::string_view exponent =
        e == std::string_view::npos ? std::string_view() : s.substr(e);
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const auto room = static_cast<std::size_t>(std::max(0, n - static_cast<int>(exponent.size())));
    std::string kept(mantissa.substr(0, std::max(room, point)));
    if (!exponent.empty() && !kept.empty() && kept.back() == '.')
        kept.pop_back();
    kept += exponent;
    return kept;
}

} // namespace reference

// Doubles of every magnitude and digit pattern: random bits, short decimals (trailing zeros
// in the digits), values at the edges of the fixed range, and their roundings.
std::vector<double> sampleDoubles() {
    std::mt19937_64 rng(20261222);
    std::vector<double> v;
    for (int i = 0; i < 200000; ++i) {
        const std::uint64_t bits = rng();
        double x;
        std::memcpy(&x, &bits, sizeof x);
        v.push_back(x);
    }
    std::uniform_int_distribution<int> exp10(-12, 18), mant(0, 99999);
    for (int i = 0; i < 200000; ++i)
        v.push_back((i % 2 ? -1 : 1) * mant(rng) * std::pow(10.0, exp10(rng)));
    for (int e = -330; e <= 310; ++e)
        for (double m : {1.0, 9.99999999999999, 9.999999999999999, 9.9999999999999999, 5.5})
            v.push_back(m * std::pow(10.0, e));
    for (double x : {0.0, -0.0, 1e-4, 9.99999999999999e-5, 99999999999999.9, 1e15, 4.9e-324,
                     std::numeric_limits<double>::max(), std::numeric_limits<double>::min()})
        v.push_back(x);
    return v;
}

} // namespace

class TestNumForms : public QObject {
    Q_OBJECT
private slots:
    // clang-format off
    void forms_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("single");
        QTest::addColumn<QString>("numstr");
        QTest::addColumn<QString>("numplain");
        const auto d = [](const char* name, double v, const char* s, const char* p) {
            QTest::newRow(name) << v << false << QString(s) << QString(p);
        };
        const auto f = [](const char* name, double v, const char* s, const char* p) {
            QTest::newRow(name) << v << true << QString(s) << QString(p);
        };
        d("integer", 459, " 459", "459");
        d("negative", -45.5, "-45.5", "-45.5");
        d("zero", 0, " 0", "0");
        d("negative zero", -0.0, " 0", "0");
        d("half", 0.5, " .5", "0.5");
        d("negative quarter", -0.25, "-.25", "-0.25");
        d("third", 1.0 / 3, " .333333333333333", "0.333333333333333");
        d("two thirds", 2.0 / 3, " .666666666666667", "0.666666666666667");
        d("ten-thousandth", 0.0001, " .0001", "0.0001");
        d("below fixed range", 0.00001234, " 1.234E-05", "1.234E-05");
        d("exponent form", 1.23e-5, " 1.23E-05", "1.23E-05");
        d("1e14 in fixed", 1e14, " 100000000000000", "100000000000000");
        d("1e15 in exponent", 1e15, " 1E+15", "1E+15");
        d("three-digit exponent", 1e100, " 1E+100", "1E+100");
        d("negative exponent form", -8.33e-6, "-8.33E-06", "-8.33E-06");
        d("noise hidden", 0.1 + 0.2, " .3", "0.3");
        d("rounding carries into a new digit", 9.9999999999999999, " 10", "10");
        d("rounding to exponent form", 999999999999999.9, " 1E+15", "1E+15");
        d("twelve thousand", 12300, " 12300", "12300");
        d("residue", 1.0322764865122676e-15, " 1.03227648651227E-15", "1.03227648651227E-15");
        d("zeros between", 100.05, " 100.05", "100.05");
        f("single third", double(1.0f / 3), " .3333333", "0.3333333");
        f("single exponent", double(1.23e7f), " 1.23E+07", "1.23E+07");
        f("single tenth", double(0.1f), " .1", "0.1");
        f("single rate", double(0.5623611f), " .5623611", "0.5623611");
        f("single million", 1234567.0, " 1234567", "1234567");
        f("single ten million", 12345678.0, " 1.234568E+07", "1.234568E+07");
    }
    // clang-format on
    void forms() {
        QFETCH(double, value);
        QFETCH(bool, single);
        QFETCH(QString, numstr);
        QFETCH(QString, numplain);
        if (single) {
            const float v = static_cast<float>(value);
            QCOMPARE(QString::fromStdString(NUMSTR(v)), numstr);
            QCOMPARE(QString::fromStdString(NUMPLAIN(v)), numplain);
        } else {
            QCOMPARE(QString::fromStdString(NUMSTR(value)), numstr);
            QCOMPARE(QString::fromStdString(NUMPLAIN(value)), numplain);
        }
    }

    // clang-format off
    void leftn_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("cut");
        QTest::newRow("keeps 4.25") << QString::fromStdString(NUMSTR(255.37108221512455 / 60)) << 5
                                    << " 4.25";
        QTest::newRow("short text unchanged") << " 2.5" << 5 << " 2.5";
        QTest::newRow("ends on the point") << " 20.5" << 4 << " 20.";
        QTest::newRow("drops an integer digit") << " 12300" << 5 << " 1230";
        QTest::newRow("cuts the exponent off") << " 8.33E-06" << 5 << " 8.33";
        QTest::newRow("negative keeps sign") << "-55.5" << 5 << "-55.5";
        QTest::newRow("negative fraction") << QString::fromStdString(NUMSTR(-0.184)) << 5 << "-.184";
        QTest::newRow("zero count") << " 1" << 0 << "";
    }
    // clang-format on
    void leftn() {
        QFETCH(QString, text);
        QFETCH(int, n);
        QFETCH(QString, cut);
        QCOMPARE(QString::fromStdString(LEFTN(text.toStdString(), n)), cut);
    }

    // The cut of the displayed numbers keeps every integer digit and the whole exponent.
    // clang-format off
    void numcut_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("cut");
        QTest::newRow("as LEFTN: 4.25") << " 4.25618470358541" << 5 << " 4.25";
        QTest::newRow("as LEFTN: ends on the point") << " 20.5" << 4 << " 20.";
        QTest::newRow("as LEFTN: negative fraction") << "-.184000000000001" << 5 << "-.184";
        QTest::newRow("as LEFTN: short") << " 2.5" << 5 << " 2.5";
        QTest::newRow("as LEFTN: point right after the cut") << " 1234.5" << 5 << " 1234";
        QTest::newRow("integer digits kept") << " 12300" << 5 << " 12300";
        QTest::newRow("integer kept, fraction dropped") << " 12345.678" << 5 << " 12345";
        QTest::newRow("1700 minutes") << " 1700" << 4 << " 1700";
        QTest::newRow("exponent kept") << " 8.33E-06" << 5 << " 8E-06";
        QTest::newRow("residue") << " 1.03227648651227E-15" << 5 << " 1E-15";
        QTest::newRow("exponent with room") << " 1.03227648651227E-15" << 8 << " 1.0E-15";
        QTest::newRow("negative exponent form") << "-1.5E+20" << 5 << "-1E+20";
        QTest::newRow("three-digit exponent") << " 2.5E+100" << 6 << " 2E+100";
        QTest::newRow("point not left before exponent") << " 8.33E-06" << 7 << " 8E-06";
    }
    // clang-format on
    void numcut() {
        QFETCH(QString, text);
        QFETCH(int, n);
        QFETCH(QString, cut);
        QCOMPARE(QString::fromStdString(cutKeepingMagnitude(text.toStdString(), n)), cut);
    }

    void regionalSeparator() {
        QCOMPARE(NUMPLAIN(0.25, ","), std::string("0,25"));
        QCOMPARE(NUMPLAIN(-1234.5, ","), std::string("-1234,5"));
        QCOMPARE(NUMPLAIN(1.5e-7, ","), std::string("1,5E-07"));
        QCOMPARE(NUMPLAIN(0.5f, ","), std::string("0,5"));
        QCOMPARE(NUMSTR(0.25), std::string(" .25"));
    }

    // The C library's locale must not reach the forms: under a decimal-comma locale
    // printf would write commas.
    void unaffectedByCLocale() {
        const char* set = nullptr;
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
            if ((set = std::setlocale(LC_ALL, name)))
                break;
        QVERIFY2(set, "no decimal-comma locale installed (scripts/install-deps.sh makes de_DE)");
        QCOMPARE(std::localeconv()->decimal_point[0], ',');
        QCOMPARE(NUMSTR(0.25), std::string(" .25"));
        QCOMPARE(NUMSTR(1.23e-5), std::string(" 1.23E-05"));
        QCOMPARE(NUMPLAIN(0.5623611f), std::string("0.5623611"));
        std::setlocale(LC_ALL, "C");
    }

    void nonFinite() {
        const double inf = std::numeric_limits<double>::infinity();
        QCOMPARE(NUMSTR(inf), std::string(" INF"));
        QCOMPARE(NUMSTR(-inf), std::string("-INF"));
        QCOMPARE(NUMPLAIN(std::numeric_limits<double>::quiet_NaN()), std::string("NAN"));
    }

    // The buffer forms against the reference over a wide sample; the string forms with them,
    // and the cut forms (putNumstrCut among them) on every text of the sample.
    void sameAsReference() {
        NumText t;
        std::vector<char> room(NUMSTRCUTROOM);
        int checked = 0;
        for (const double x : sampleDoubles()) {
            const float f = static_cast<float>(x);
            const std::string ds = reference::format(x, 15, true, ".");
            const std::string fs = reference::format(f, 7, true, ".");
            NUMSTR(x, t);
            QCOMPARE(t.str(), ds);
            QCOMPARE(NUMSTR(x), ds);
            NUMSTR(f, t);
            QCOMPARE(t.str(), fs);
            QCOMPARE(NUMSTR(f), fs);
            const std::string dp = reference::format(x, 15, false, ",");
            NUMPLAIN(x, t, ",");
            QCOMPARE(t.str(), dp);
            QCOMPARE(NUMPLAIN(x, ","), dp);
            NUMPLAIN(f, t);
            QCOMPARE(t.str(), reference::format(f, 7, false, "."));
            NUMPLAIN(x, t, "\xd9\xab"); // a separator of two bytes
            QCOMPARE(t.str(), reference::format(x, 15, false, "\xd9\xab"));
            for (const std::string& text : {ds, fs})
                for (int n : {-1, 0, 1, 4, 5, 6, 8, 30}) {
                    const std::string cut = reference::numcut(text, n);
                    QCOMPARE(cutKeepingMagnitude(text, n), cut);
                    NUMSTR(x, t);
                    if (text == fs)
                        NUMSTR(f, t);
                    cutKeepingMagnitude(t, n);
                    QCOMPARE(t.str(), cut);
                    NUMSTR(f, t);
                    LEFTN(t, n);
                    QCOMPARE(t.str(), LEFTN(fs, n));
                    if (text == ds) // the report's one step, in a buffer of just its room
                        QCOMPARE(std::string(room.data(), putNumstrCut(room.data(), x, n)), cut);
                }
            for (int n : {2, 3, 7, 9, 10}) // the rest of the cuts up to the first eight digits
                QCOMPARE(std::string(room.data(), putNumstrCut(room.data(), x, n)),
                         reference::numcut(ds, n));
            QCOMPARE(std::string(room.data(), putNumstrCut(room.data(), x, NumText::CAPACITY)), ds);
            ++checked;
        }
        QVERIFY(checked > 400000);
    }

    // Regional separators longer than one byte; one longer than the buffer forms take still
    // comes out whole from the string form.
    void longSeparators() {
        QCOMPARE(NUMPLAIN(0.25, "\xd9\xab"), std::string("0\xd9\xab"
                                                         "25"));
        const std::string huge(100, '#');
        QCOMPARE(NUMPLAIN(-1.5e-7, huge), "-1" + huge + "5E-07");
        QCOMPARE(NUMPLAIN(2.0, huge), std::string("2"));
        NumText t;
        NUMPLAIN(-1.23456789012345e-300, t, std::string(NumText::MAXSEPARATOR, '#'));
        QCOMPARE(t.str(), "-1" + std::string(NumText::MAXSEPARATOR, '#') + "23456789012345E-300");
    }
};

QTEST_APPLESS_MAIN(TestNumForms)
#include "tst_numforms.moc"
