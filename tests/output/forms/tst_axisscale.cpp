// SPDX-License-Identifier: GPL-3.0-or-later
// The scale of a plot's axis at the numeric edges: which offset and exponent a range gets,
// what the title says, and that every value comes back from its plotted form.

#include "output/forms/axisscale.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace zephran;

class TestAxisScale : public QObject {
    Q_OBJECT
private slots:
    // clang-format off
    void scaleOfARange_data() {
        QTest::addColumn<double>("lo");
        QTest::addColumn<double>("hi");
        QTest::addColumn<double>("offset");
        QTest::addColumn<int>("exponent");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("unit");
        QTest::newRow("a rate of 1E-15 kg/s") << 0.0 << 8.991e-15 << 0.0 << -15
                                              << "Release rate" << "1E-15 kg/s";
        QTest::newRow("a temperature falling by 7E-8 degC") << 29.99999993 << 30.0 << 30.0 << -8
                                                           << "Release rate - 30" << "1E-8 kg/s";
        QTest::newRow("below zero, falling by 2E-9 degC") << -150.000000002 << -150.0 << -150.0
                                                          << -9 << "Release rate + 150"
                                                          << "1E-9 kg/s";
        QTest::newRow("not round: 12.34567812 to 12.34567876") << 12.34567812 << 12.34567876
                                                               << 12.345678 << -7
                                                               << "Release rate - 12.345678"
                                                               << "1E-7 kg/s";
        QTest::newRow("the smallest numbers") << 0.0 << 4.9406564584124654e-322 << 0.0 << -322
                                              << "Release rate" << "1E-322 kg/s";
        QTest::newRow("a plain range") << 0.0 << 12.5 << 0.0 << 1 << "Release rate" << "1E1 kg/s";
    }
    // clang-format on
    void scaleOfARange() {
        QFETCH(double, lo);
        QFETCH(double, hi);
        QFETCH(double, offset);
        QFETCH(int, exponent);
        QFETCH(QString, name);
        QFETCH(QString, unit);
        const AxisScale s = axisScaleFor(lo, hi);
        QCOMPARE(s.offset, offset);
        QCOMPARE(s.exponent, exponent);
        QCOMPARE(QString::fromStdString(scaledName("Release rate", s)), name);
        QCOMPARE(QString::fromStdString(scaledUnit("kg/s", s)), unit);
        // Plotted between 1 and 10 in magnitude at the largest, and back to the values.
        const double top = std::max(std::abs(s.plotted(lo)), std::abs(s.plotted(hi)));
        QVERIFY2(top >= 1 && top < 10, qPrintable(QString::number(top)));
        for (double v : {lo, hi, lo + (hi - lo) / 3})
            QVERIFY2(std::abs(s.value(s.plotted(v)) - v) <= (hi - lo) * 1e-6,
                     qPrintable(QString::number(v, 'g', 17)));
    }

    void plainScaleChangesNothing() {
        const AxisScale plain;
        QVERIFY(plain.plain());
        QCOMPARE(plain.plotted(29.99999993), 29.99999993);
        QCOMPARE(plain.value(-150.0), -150.0);
        QCOMPARE(QString::fromStdString(scaledName("Temperature", plain, ",")),
                 QString("Temperature"));
        QCOMPARE(QString::fromStdString(scaledUnit("degC", plain)), QString("degC"));
        // The offset with the user's decimal separator.
        AxisScale s;
        s.offset = 12.5;
        QCOMPARE(QString::fromStdString(scaledName("Temperature", s, ",")),
                 QString("Temperature - 12,5"));
    }

    // A time axis that ends where its data does: the step of its ticks is round, and three to
    // eight ticks fall inside the span, the first at its start.
    // clang-format off
    void tickStepOfASpan_data() {
        QTest::addColumn<double>("span");
        QTest::addColumn<double>("step");
        QTest::newRow("2.05 min, just past a round number") << 2.05 << 0.5;
        QTest::newRow("2 min exactly") << 2.0 << 0.5;
        QTest::newRow("4.256 min") << 4.256 << 1.0;
        QTest::newRow("2.9 min") << 2.9 << 1.0;
        QTest::newRow("6.9 min") << 6.9 << 2.0;
        QTest::newRow("1.4 min") << 1.4 << 0.5;
        QTest::newRow("1000 min") << 1000.0 << 200.0;
        QTest::newRow("a scaled span of 9.99") << 9.99 << 2.0;
        QTest::newRow("3E-7 min") << 3e-7 << 1e-7;
        QTest::newRow("nothing") << 0.0 << 1.0;
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 1.0;
    }
    // clang-format on
    void tickStepOfASpan() {
        QFETCH(double, span);
        QFETCH(double, step);
        const double got = tickStep(span);
        QVERIFY2(std::abs(got - step) <= step * 1e-12, qPrintable(QString::number(got, 'g', 17)));
        if (span > 0) {
            const double ticks = std::floor(span / got * (1 + 1e-12)) + 1;
            QVERIFY2(ticks >= 3 && ticks <= 8, qPrintable(QString::number(ticks)));
        }
    }
};

QTEST_APPLESS_MAIN(TestAxisScale)
#include "tst_axisscale.moc"
