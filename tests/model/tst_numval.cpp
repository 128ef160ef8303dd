// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/numval.h"

#include <QtTest>
#include <cmath>
#include <limits>

using zephran::numberCutShort;
using zephran::NUMVAL;

class TestNumval : public QObject {
    Q_OBJECT
private slots:
    // clang-format off
    void reads_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("plain") << "1.4" << 1.4;
        QTest::newRow("trailing letters ignored") << "1.4abc" << 1.4;
        QTest::newRow("letters only") << "abc" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("sign alone") << "-" << 0.0;
        QTest::newRow("point alone") << "." << 0.0;
        QTest::newRow("blanks inside") << " 1 0 " << 10.0;
        QTest::newRow("blank between digits") << "1 2" << 12.0;
        QTest::newRow("tab and line feed dropped") << "\t1\n5" << 15.0;
        QTest::newRow("comma ends the number") << "1,5" << 1.0;
        QTest::newRow("plus sign") << "+2.5" << 2.5;
        QTest::newRow("minus sign") << "-0.5" << -0.5;
        QTest::newRow("leading point") << ".25" << 0.25;
        QTest::newRow("trailing point") << "5." << 5.0;
        QTest::newRow("second point ends") << "1.2.3" << 1.2;
        QTest::newRow("exponent") << "1.5E3" << 1500.0;
        QTest::newRow("lower-case exponent with sign") << "2e-2" << 0.02;
        QTest::newRow("exponent without digits") << "3e" << 3.0;
        QTest::newRow("exponent sign without digits") << "3e+x" << 3.0;
        QTest::newRow("blanks inside exponent") << "1 e 2" << 100.0;
        QTest::newRow("no D exponent") << "1D2" << 1.0;
        QTest::newRow("no hex radix") << "&H10" << 0.0;
        QTest::newRow("carriage return is not a blank") << "\r5" << 0.0;
        QTest::newRow("sign after blanks") << "  -  3" << -3.0;
        QTest::newRow("underflow reads as zero") << "1e-400" << 0.0;
        QTest::newRow("underflow from long fraction") << "0.000001e-320" << 0.0;
    }
    // clang-format on
    void reads() {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(NUMVAL(text.toStdString()), value);
    }

    // A number that the reader would cut at a mark followed by a digit is another
    // convention's number: the callers refuse it rather than compute a shorter one.
    // clang-format off
    void cutShort_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<bool>("cut");
        QTest::newRow("decimal comma, point rule") << "10,5" << "." << true;
        QTest::newRow("thousands comma, point rule") << "1,000" << "." << true;
        QTest::newRow("comma before the first digit, point rule") << ",5" << "." << true;
        QTest::newRow("blank after the comma, point rule") << "10, 5" << "." << true;
        QTest::newRow("thousands point, comma rule") << "1.000,5" << "," << true;
        QTest::newRow("two points, point rule") << "1.2.3" << "." << true;
        QTest::newRow("comma after an exponent") << "1e5,3" << "." << true;
        QTest::newRow("decimal comma, comma rule") << "10,5" << "," << false;
        QTest::newRow("decimal point, comma rule") << "10.5" << "," << false;
        QTest::newRow("plain number") << "1.4" << "." << false;
        QTest::newRow("letters after the number") << "1.4abc" << "." << false;
        QTest::newRow("trailing comma without a digit") << "10," << "." << false;
        QTest::newRow("comma and a letter") << "10,x" << "." << false;
        QTest::newRow("trailing point") << "5." << "." << false;
        QTest::newRow("empty") << "" << "." << false;
        QTest::newRow("letters only") << "abc" << "." << false;
    }
    // clang-format on
    void cutShort() {
        QFETCH(QString, text);
        QFETCH(QString, separator);
        QFETCH(bool, cut);
        QCOMPARE(numberCutShort(text.toStdString(), separator.toStdString()), cut);
    }

    // Under a decimal-comma regional setting a comma is a decimal mark as the point is;
    // under any other a comma ends the number as before.
    // clang-format off
    void readsWithRegionalSeparator_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<double>("value");
        QTest::newRow("comma, comma locale") << "2,5" << "," << 2.5;
        QTest::newRow("point, comma locale") << "2.5" << "," << 2.5;
        QTest::newRow("comma, point locale") << "2,5" << "." << 2.0;
        QTest::newRow("comma, other separator") << "2,5" << "\u066b" << 2.0;
        QTest::newRow("second comma ends") << "1,2,3" << "," << 1.2;
        QTest::newRow("comma after point ends") << "1.2,3" << "," << 1.2;
        QTest::newRow("point after comma ends") << "1,2.3" << "," << 1.2;
        QTest::newRow("leading comma, sign") << "-,5" << "," << -0.5;
        QTest::newRow("comma and exponent") << "2,5E3" << "," << 2500.0;
        QTest::newRow("blanks dropped") << "1 000,5" << "," << 1000.5;
        QTest::newRow("comma alone") << "," << "," << 0.0;
        QTest::newRow("read exactly") << "0,1" << "," << 0.1;
        QTest::newRow("overflow") << "9,9e999" << "," << std::numeric_limits<double>::infinity();
    }
    // clang-format on
    void readsWithRegionalSeparator() {
        QFETCH(QString, text);
        QFETCH(QString, separator);
        QFETCH(double, value);
        QCOMPARE(NUMVAL(text.toStdString(), separator.toStdString()), value);
    }

    // clang-format off
    void overflowIsInfinite_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("large exponent") << "1e400" << inf;
        QTest::newRow("negative large") << "-2E309" << -inf;
        QTest::newRow("many digits") << QString(400, '9') << inf;
        QTest::newRow("huge exponent digits") << "1e99999999999999999999999" << inf;
        QTest::newRow("small mantissa large exponent") << "0.00001e314" << inf;
    }
    // clang-format on
    void overflowIsInfinite() {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(NUMVAL(text.toStdString()), value);
    }

    // The prefix is read with correct rounding, the same as the compiler reads a literal.
    void correctlyRounded() {
        QCOMPARE(NUMVAL("0.1"), 0.1);
        QCOMPARE(NUMVAL("49702.65"), 49702.65);
        QCOMPARE(NUMVAL("2.2250738585072014e-308"), 2.2250738585072014e-308);
    }
};

QTEST_APPLESS_MAIN(TestNumval)
#include "tst_numval.moc"
