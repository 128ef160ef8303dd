#include "numforms.h"

#include <QtTest>
#include <clocale>
#include <limits>

using namespace zephran;

class TestNumForms : public QObject {
    Q_OBJECT
private slots:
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
    void leftn() {
        QFETCH(QString, text);
        QFETCH(int, n);
        QFETCH(QString, cut);
        QCOMPARE(QString::fromStdString(LEFTN(text.toStdString(), n)), cut);
    }

    // The cut of the displayed numbers keeps every integer digit and the whole exponent.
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
    void numcut() {
        QFETCH(QString, text);
        QFETCH(int, n);
        QFETCH(QString, cut);
        QCOMPARE(QString::fromStdString(NUMCUT(text.toStdString(), n)), cut);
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
};

QTEST_APPLESS_MAIN(TestNumForms)
#include "tst_numforms.moc"
