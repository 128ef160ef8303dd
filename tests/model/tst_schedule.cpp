// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/schedule.h"
#include "model/state.h"
#include "records.h"

#include <QtTest>
#include <cmath>
#include <vector>

using namespace zephran;
using zephran::test::exampleState;

class TestSchedule : public QObject {
    Q_OBJECT
private slots:
    // clang-format off
    void steps_data() {
        QTest::addColumn<double>("tdepress");
        QTest::addColumn<double>("step");
        QTest::addColumn<int>("times");
        QTest::addColumn<double>("last");
        QTest::newRow("14.9") << 14.9 << 0.25 << 60 << 59 * 0.25;
        QTest::newRow("15") << 15.0 << 25.0 << 1 << 0.0;
        QTest::newRow("25") << 25.0 << 25.0 << 2 << 25.0;
        QTest::newRow("1000") << 1000.0 << 25.0 << 41 << 1000.0;
        QTest::newRow("just above 1000") << std::nextafter(1000.0, 2000.0) << 100.0 << 11 << 1000.0;
        QTest::newRow("1500") << 1500.0 << 100.0 << 16 << 1500.0;
        QTest::newRow("2000") << 2000.0 << 100.0 << 21 << 2000.0;
        QTest::newRow("just above 2000") << std::nextafter(2000.0, 3000.0) << 250.0 << 9 << 2000.0;
        QTest::newRow("zero") << 0.0 << 0.25 << 1 << 0.0;
        QTest::newRow("negative") << -3.11 << 0.25 << 0 << 0.0;
        QTest::newRow("just below a multiple") << std::nextafter(275.0, 0.0) << 25.0 << 11 << 250.0;
        QTest::newRow("long") << 123456.0 << 250.0 << 494 << 123250.0;
    }
    // clang-format on
    void steps() {
        QFETCH(double, tdepress);
        QFETCH(double, step);
        QFETCH(int, times);
        QFETCH(double, last);
        QCOMPARE(STEPFOR(tdepress), step);
        QCOMPARE(stepCount(tdepress), std::int64_t(times));
        CALCSTATE s = exampleState();
        s.TDEPRESS = tdepress;
        std::vector<double> seen;
        WALKSTEPS(s, [&](double t, double st) {
            QCOMPARE(st, step);
            seen.push_back(t);
        });
        QCOMPARE(int(seen.size()), times);
        for (std::size_t i = 0; i < seen.size(); ++i)
            QCOMPARE(seen[i], double(i) * step);
        if (times > 0)
            QCOMPARE(seen.back(), last);
    }

    // Counts too long to walk, against whole-number arithmetic: up to 2^54 s every time of
    // the schedule is an exact double, and the rounded quotient already gives the count.
    // clang-format off
    void countOfLongSchedules_data() {
        QTest::addColumn<qint64>("seconds"); // whole seconds, exact as a double
        QTest::addColumn<double>("tdepress");
        const auto row = [](const char* name, qint64 t) {
            QTest::newRow(name) << t << double(t);
        };
        const qint64 top = qint64(1) << 54;
        row("a multiple of 250 below 2^53", 250 * ((qint64(1) << 53) / 250));
        row("just below it", 250 * ((qint64(1) << 53) / 250) - 1);
        row("the last multiple of 250 below 2^54", 250 * (top / 250));
        row("just below it, 2 s", 250 * (top / 250) - 2);
        row("the largest time below 2^54", top - 2);
        row("2^54 - 250", top - 250);
    }
    // clang-format on
    void countOfLongSchedules() {
        QFETCH(qint64, seconds);
        QFETCH(double, tdepress);
        QCOMPARE(qint64(tdepress), seconds);
        QCOMPARE(STEPFOR(tdepress), 250.0);
        QCOMPARE(stepCount(tdepress), std::int64_t(seconds / 250 + 1));
    }

    // Each time the action sees the state STATEAT gives for that time.
    void walkOfTheWorkedExample() {
        CALCSTATE s = exampleState();
        struct Row {
            double t, pres, temp, wt, rate;
        };
        std::vector<Row> rows;
        WALKSTEPS(s, [&](double t, double step) {
            rows.push_back({t, s.PRES, s.TEMP, s.WT, STEPRATE(s.WT0, s.WT, step)});
            s.WT0 = s.WT;
        });
        QCOMPARE(rows.size(), std::size_t(11));
        const double expected[][5] = {{25, 17400, 507, 220, 0.806},
                                      {50, 13600, 472, 184, 0.649},
                                      {75, 10700, 441, 155, 0.526},
                                      {100, 8470, 413, 131, 0.430},
                                      {250, 2430, 289, 53.7, 0.145}};
        for (const auto& e : expected) {
            const Row& r = rows.at(std::size_t(e[0] / 25));
            QCOMPARE(r.t, e[0]);
            QVERIFY(std::fabs(r.pres - e[1]) / e[1] < 5e-3);
            QVERIFY(std::fabs(r.temp - e[2]) / e[2] < 5e-3);
            QVERIFY(std::fabs(r.wt - e[3]) / e[3] < 5e-3);
            QVERIFY(std::fabs(r.rate - e[4]) / e[4] < 5e-3);
        }
        QVERIFY(std::fabs(s.WT0 - 53.7) < 0.05); // the last row's weight
        // The first rate is a rounding residue, not zero.
        QVERIFY(rows[0].rate != 0);
        QVERIFY(std::fabs(rows[0].rate) < 1e-14);
        QVERIFY(std::fabs(rows[0].rate - 1.03e-15) < 0.01e-15);
    }
};

QTEST_APPLESS_MAIN(TestSchedule)
#include "tst_schedule.moc"
