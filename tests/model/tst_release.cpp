// SPDX-License-Identifier: GPL-3.0-or-later
#include "leftn.h"
#include "model/state.h"
#include "output/forms/numforms.h"
#include "records.h"

#include <QtTest>
#include <charconv>
#include <cmath>

using namespace zephran;
using zephran::test::exampleState;
using zephran::test::LEFTN;

namespace {
bool near(double a, double b, double rel) { return std::fabs(a - b) <= rel * std::fabs(b); }
} // namespace

class TestRelease : public QObject {
    Q_OBJECT
private slots:
    // Values computed independently, to the last bit.
    void workedExampleConstants() {
        const CALCSTATE s = exampleState();
        QCOMPARE(s.HOLEAREA, 0.005456349531572967);
        QCOMPARE(s.TDEPRESS, 255.37108221512455);
        QCOMPARE(s.WT0, 264.0881969868061);
        QCOMPARE(static_cast<double>(s.WT0S), 264.08819580078125);
        QCOMPARE(s.WTEND, 52.19453094541417);
        QCOMPARE(s.TEMPEND, 285.4585436150678);
        QCOMPARE(s.EXPA, std::nextafter(3.0, 4.0)); // one unit in the last place above 3
        QVERIFY(near(s.EXPT, 0.2857142857, 1e-9));
        QVERIFY(near(s.EXPP, -0.1428571429, 1e-9));
        QVERIFY(near(s.AREARATIO, 1.545e-05, 1e-3));
        QVERIFY(near(s.GASFACT, 42.13, 1e-3));
        QVERIFY(near(s.KFACT, 0.2367, 1e-3));
        QVERIFY(near(s.CHOKEFACT, 0.5787, 1e-3));
        QVERIFY(near(s.PRES0EXP, 17.54, 1e-3));
        QVERIFY(near(s.TEMPFACT, 5.579, 1e-3));
    }

    void stateAtTheEnds() {
        CALCSTATE s = exampleState();
        STATEAT(s, 0);
        QVERIFY(near(s.PRES, s.PRES0, 1e-15));
        QVERIFY(near(s.TEMP, 546, 1e-15));
        QVERIFY(near(s.WT, s.WT0, 1e-15));
        STATEAT(s, s.TDEPRESS);
        QVERIFY(near(s.PRES, 2328, 1e-13));
        QVERIFY(near(s.TEMP, s.TEMPEND, 1e-13));
        QVERIFY(near(s.WT, s.WTEND, 1e-13));
    }

    void lowPressureGivesNegativeTime() {
        const CALCSTATE s = exampleState("2", "0.1");
        QCOMPARE(s.PRES0, 1.1 * 2048.16);
        QVERIFY(near(s.TDEPRESS, -3.11, 1e-2));
        QVERIFY(near(s.TEMPEND, 551, 1e-2));
        QVERIFY(near(s.WTEND, 27.0, 1e-2));
        QVERIFY(s.WTEND > s.WT0);
    }

    // clang-format off
    void elapsedState_data() {
        QTest::addColumn<QString>("minutes");
        QTest::addColumn<QString>("pressure");
        QTest::addColumn<QString>("temperature");
        QTest::addColumn<QString>("weight");
        QTest::addColumn<QString>("rate");
        QTest::newRow("2 min") << "2" << " 2.45363944205843" << "-55.4756783197615"
                               << " 52.4127035426901" << "0.5623611";
        // Beyond the end of the release the formula still gives a state.
        QTest::newRow("5 min") << "5" << "-.18" << "-129" << " 18.7" << "0.337";
    }
    // clang-format on
    void elapsedState() {
        QFETCH(QString, minutes);
        QFETCH(QString, pressure);
        QFETCH(QString, temperature);
        QFETCH(QString, weight);
        QFETCH(QString, rate);
        CALCSTATE s = exampleState(minutes.toLatin1().constData());
        ELAPSEDTIMECAL(s);
        QCOMPARE(NUMSTR(WTKG(s.WT0S)), std::string(" 119.896040893555"));
        const auto starts = [](const std::string& text, const QString& prefix) {
            return QString::fromStdString(text).startsWith(prefix);
        };
        QVERIFY2(starts(NUMSTR(PRESKGF(s.PRES)), pressure), NUMSTR(PRESKGF(s.PRES)).c_str());
        QVERIFY(starts(NUMSTR(TEMPDEGC(s.TEMP)), temperature));
        QVERIFY(starts(NUMSTR(WTKG(s.WT)), weight));
        QVERIFY2(starts(NUMPLAIN(s.AVGRATE), rate), NUMPLAIN(s.AVGRATE).c_str());
    }

    // AVGRATE is the NUMSTR text of the rate read back as a single.
    void avgRateThroughItsText() {
        CALCSTATE s = exampleState("2");
        ELAPSEDTIMECAL(s);
        const double a = ((static_cast<double>(s.WT0S) - s.WT) / s.ELAPSED) * 0.454;
        const std::string text = NUMSTR(a);
        QCOMPARE(text.front(), ' ');
        float back = 0;
        const auto r = std::from_chars(text.data() + 1, text.data() + text.size(), back);
        QVERIFY(r.ec == std::errc() && r.ptr == text.data() + text.size());
        QCOMPARE(s.AVGRATE, back);
    }

    void zeroElapsedFormsNoAverage() {
        CALCSTATE s = exampleState("0");
        s.AVGRATE = 7.5f; // left by an earlier command
        ELAPSEDTIMECAL(s);
        QCOMPARE(s.AVGRATE, 0.0f);
        QVERIFY(near(s.WT, s.WT0, 1e-15));
    }

    void displayConversions() {
        QVERIFY(near(PRESKGF(2328), 0.1366, 1e-3));
        QCOMPARE(TEMPDEGC(546), 30.0);
        QCOMPARE(WTKG(1), 0.454);
        // A gauge pressure of 10 goes in and comes back slightly below 10.
        QCOMPARE(LEFTN(NUMSTR(PRESKGF(2048.16 * 11)), 5), std::string(" 9.99"));
    }

    void singleOf15Digits() {
        QCOMPARE(zephran::singleOf15Digits(0.1), 0.1f);
        QVERIFY(std::isinf(zephran::singleOf15Digits(1e300)));
        QCOMPARE(zephran::singleOf15Digits(1e-300), 0.0f);
    }
};

QTEST_APPLESS_MAIN(TestRelease)
#include "tst_release.moc"
