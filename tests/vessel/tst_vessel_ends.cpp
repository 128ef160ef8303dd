// SPDX-License-Identifier: GPL-3.0-or-later
// How a run ends and where it starts: a run to an end time past the moment the vessel reaches
// the back pressure ends its flow there and goes on with the gas and the wall exchanging heat,
// at a cost bounded by the run to that moment; the ideal gas stops or is refused below the
// temperature where it stands for a real gas, the message naming that cause; the typed texts
// reach the vessel model converted exactly.

#include "model/inputs.h"
#include "vessel/adapter.h"
#include "vessel/case.h"
#include "vessel/idealgas.h"
#include "vessel/result.h"
#include "vessel/vessel.h"

#include <QtTest>

#include <cmath>
#include <optional>

using namespace zephran;
using namespace zephran::vessel;

namespace {

// Nitrogen as an ideal gas, 10 kgf/cm2 g and 20 degC in 1 m3, a 6.35 mm (1/4 in) hole.
VesselCase nitrogen() {
    VesselCase c = caseFromTypedExactly({"1.4", "0.25", "1", "10", "28", "20", ""});
    c.samples = 200;
    return c;
}

} // namespace

class TestVesselEnds : public QObject {
    Q_OBJECT
private slots:
    // The vessel reaches the back pressure long before the end time: the run is ok, the flow
    // has ended at that moment, no gas leaves after it, the gas and the wall end at the
    // ambient, and the run costs a small multiple of the run to the end of the flow whatever
    // the end time.
    void endTimePastEqualisation_data() {
        QTest::addColumn<double>("endTime");
        QTest::addColumn<double>("outside");
        QTest::newRow("1e4 s") << 1e4 << 5.0;
        QTest::newRow("1e5 s") << 1e5 << 5.0;
        QTest::newRow("1e9 s") << 1e9 << 5.0;
        QTest::newRow("1e9 s, insulated") << 1e9 << 0.0;
    }
    void endTimePastEqualisation() {
        QFETCH(double, endTime);
        QFETCH(double, outside);
        VesselCase c = nitrogen();
        c.outsideCoefficient = outside;
        c.endTime = endTime;
        const VesselResult r = runVessel(c);
        QCOMPARE(r.status, VesselStatus::Ok);
        QVERIFY(r.message.empty());
        QCOMPARE(r.events.endTime, endTime);
        QVERIFY(r.events.timeToBackPressure.has_value());
        const double te = *r.events.timeToBackPressure;
        QVERIFY(te > r.events.chokedUntil && te < endTime);
        QVERIFY(!r.events.chokedToEnd);
        // The same run ended at the moment the flow ends.
        VesselCase toEqual = c;
        toEqual.endTime = te;
        const VesselResult e = runVessel(toEqual);
        QCOMPARE(e.status, VesselStatus::Ok);
        QVERIFY2(r.rhsEvaluations <= 3 * e.rhsEvaluations,
                 qPrintable(QString("%1 against %2").arg(r.rhsEvaluations).arg(e.rhsEvaluations)));
        // Nothing leaves after it; the gas is within the margin of the back pressure there.
        QVERIFY(std::fabs(r.events.massReleased / e.events.massReleased - 1) < 1e-6);
        QVERIFY(std::fabs(e.series.back().pressure - c.backPressure) <=
                2e-6 * (c.initialPressure - c.backPressure));
        for (const Sample& s : r.series)
            if (s.time > te)
                QCOMPARE(s.releaseRate, 0.0);
        // Mass: what is left and what left make the initial gas.
        const Sample& last = r.series.back();
        QVERIFY(std::fabs((last.gasMass + r.events.massReleased) / r.events.initialMass - 1) <
                1e-6);
        // Long after, the gas and the wall are at the ambient (at one temperature when
        // insulated).
        if (endTime >= 1e9) {
            QVERIFY(std::fabs(last.gasTemperature - last.wallTemperature) < 1e-3);
            if (outside > 0)
                QVERIFY(std::fabs(last.wallTemperature - c.initialTemperature) < 1e-3);
        }
    }

    // The flow still choked where the run ends: the end of choked flow is not known, and the
    // events say so.
    void chokedToTheEnd() {
        VesselCase c = nitrogen();
        c.endTime = 10;
        const VesselResult r = runVessel(c);
        QCOMPARE(r.status, VesselStatus::Ok);
        QVERIFY(r.events.chokedAtStart);
        QVERIFY(r.events.chokedToEnd);
        QVERIFY(!r.events.timeToBackPressure);
    }

    // Below the floor the ideal gas is refused at the start, or the run stops where the gas
    // falls to it, with a message that names the cause; at the floor it runs.
    void idealGasFloor_data() {
        QTest::addColumn<QString>("pressure");
        QTest::addColumn<QString>("temperature");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        const QString cause = "an ideal gas of k and molecular weight stands for no real gas";
        QTest::newRow("-260 degC, refused") << "100"
                                            << "-260" << int(VesselStatus::Refused) << cause;
        QTest::newRow("-273.3 degC, refused") << "100"
                                              << "-273.3" << int(VesselStatus::Refused) << cause;
        QTest::newRow("-223.15 degC, 10 bar, stops cooling")
            << "10"
            << "-223.15" << int(VesselStatus::Failed) << cause;
        QTest::newRow("-200 degC, 100 bar, stops cooling")
            << "100"
            << "-200" << int(VesselStatus::Failed) << cause;
        QTest::newRow("20 degC, 100 bar, runs") << "100"
                                                << "20" << int(VesselStatus::Ok) << "";
    }
    void idealGasFloor() {
        QFETCH(QString, pressure);
        QFETCH(QString, temperature);
        QFETCH(int, status);
        QFETCH(QString, message);
        const VesselCase c = caseFromTypedExactly(
            {"1.4", "0.5", "1", pressure.toStdString(), "28", temperature.toStdString(), ""});
        const VesselResult r = runVessel(c);
        QCOMPARE(int(r.status), status);
        QVERIFY2(QString::fromStdString(r.message).contains(message), r.message.c_str());
        QVERIFY(!QString::fromStdString(r.message).contains("heat exchange of the wall"));
        if (r.status == VesselStatus::Refused)
            QCOMPARE(r.input, std::string("temperature"));
        for (const Sample& s : r.series)
            QVERIFY(s.gasTemperature >= IDEAL_GAS_FLOOR * (1 - 1e-9));
        if (r.status == VesselStatus::Failed)
            QVERIFY(r.message.find("50 K") != std::string::npos);
    }

    // The typed texts taken exactly: degC + 273.15, the inch of 0.0254 m in double precision,
    // the volume as typed, the gauge pressure over the fixed model's atmosphere of 1 kgf/cm2
    // at 98066.5 Pa per kgf/cm2; the fixed model's own start differs from it.
    void typedTextsExactly() {
        const VesselCase c = caseFromTypedExactly({"1.4", "0.3", "1", "10", "28", "20", ""});
        QCOMPARE(c.initialTemperature, 293.15);
        QCOMPARE(c.holeDiameter, 0.3 * 0.0254);
        QCOMPARE(c.volume, 1.0);
        QCOMPARE(c.initialPressure, 11 * 98066.5);
        QCOMPARE(c.k, 1.4);
        QCOMPARE(c.molecularWeight, 28.0);
        const VesselCase f = caseFromTyped({"1.4", "0.3", "1", "10", "28", "20", ""});
        QVERIFY(std::fabs(f.initialTemperature - (20 * 1.8 + 492) / 1.8) < 1e-9); // 293.333 K
        QVERIFY(std::fabs(f.volume - 1) > 1e-7);
        // The regional decimal mark.
        TypedInputs comma{"1,4", "0,3", "1,5", "10,5", "28", "20,5", ""};
        comma.decimalSeparator = ",";
        const VesselCase r = caseFromTypedExactly(comma);
        QCOMPARE(r.initialTemperature, 20.5 + 273.15);
        QCOMPARE(r.holeDiameter, 0.3 * 0.0254);
        QCOMPARE(r.volume, 1.5);
        QCOMPARE(r.initialPressure, 11.5 * 98066.5);
    }
};

QTEST_GUILESS_MAIN(TestVesselEnds)
#include "tst_vessel_ends.moc"
