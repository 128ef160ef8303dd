// SPDX-License-Identifier: GPL-3.0-or-later
// The instantaneous release rate, the end of choked flow and the sampled release curves:
// the rate against the slope of STATEAT's weight, the peak rate against the textbook choked
// mass flow, and the curves against the state formulas they are sampled from.

#include "model/curves.h"
#include "model/rate.h"
#include "records.h"
#include "reference.h"

#include <QtTest>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

using namespace zephran;
using namespace zephran::validation;

namespace {

double rel(double a, double ref) { return std::fabs((a - ref) / ref); }

void addCaseRows() {
    QTest::addColumn<int>("index");
    const auto& cases = odeCases();
    for (std::size_t i = 0; i < cases.size(); ++i)
        QTest::newRow(cases[i].name) << static_cast<int>(i);
}

CALCSTATE caseState(int index, const char* elapsed = "0") {
    return programState(odeCases()[static_cast<std::size_t>(index)], elapsed);
}

} // namespace

class TestRate : public QObject {
    Q_OBJECT
private slots:
    // -dW/dt against a central difference of the weight STATEAT stores, at the start, inside
    // the release and at its end. The step is a small part of the initial time constant
    // W0 / rate0, so both the truncation and the rounding of the difference stay far below 1e-6.
    void rateIsSlopeOfStateAt_data() { addCaseRows(); }
    void rateIsSlopeOfStateAt() {
        QFETCH(int, index);
        const CALCSTATE s0 = caseState(index);
        const double tau = s0.WT0 / releaseRateAt(s0, 0);
        const double h = 1e-4 * tau;
        CALCSTATE s = s0;
        for (double f : {0.0, 0.25, 0.5, 1.0}) {
            const double t = f * s0.TDEPRESS;
            STATEAT(s, t - h);
            const double before = s.WT;
            STATEAT(s, t + h);
            const double slope = (before - s.WT) / (2 * h);
            const double rate = releaseRateAt(s0, t);
            QVERIFY2(rate > 0, qPrintable(QString::number(f)));
            QVERIFY2(rel(rate, slope) <= 1e-6,
                     qPrintable(QString("t = %1 TDEPRESS: rate %2, slope %3")
                                    .arg(f)
                                    .arg(rate, 0, 'g', 17)
                                    .arg(slope, 0, 'g', 17)));
        }
        // The rate falls all the way: the gas that drives it goes.
        QVERIFY(releaseRateAt(s0, s0.TDEPRESS) < releaseRateAt(s0, 0.5 * s0.TDEPRESS));
        QVERIFY(releaseRateAt(s0, 0.5 * s0.TDEPRESS) < releaseRateAt(s0, 0));
    }

    // The peak rate is the textbook choked mass flow written with the program's own constants
    // (Cd 0.72, gc R = 49702.65, R = 1545) in its internal units:
    //   Cd A P0 sqrt(k gc M / (R T0) (2/(k+1))^((k+1)/(k-1))),  gc / R = 49702.65 / 1545^2.
    void peakRateIsChokedFlowWithProgramConstants_data() { addCaseRows(); }
    void peakRateIsChokedFlowWithProgramConstants() {
        QFETCH(int, index);
        const CALCSTATE s = caseState(index);
        const double k = s.KRATIO;
        const double textbook = DISCHARGECOEF * s.HOLEAREA * s.PRES0 *
                                std::sqrt(k * GCR * s.MOLWT / (GASCONST * GASCONST * s.TEMP0) *
                                          std::pow(2 / (k + 1), (k + 1) / (k - 1)));
        QVERIFY2(rel(releaseRateAt(s, 0), textbook) <= 1e-10,
                 qPrintable(QString::number(rel(releaseRateAt(s, 0), textbook), 'g', 3)));
    }

    // Against the same equation in SI units with exact constants (pi, R = 8.314462618,
    // 273.15 K, the hole in metres) at the same absolute pressure, the gauge pressure plus the
    // program's atmosphere of 1 kgf/cm2. The program is high by up to about 0.1 %, and all of
    // it is its unit factors (0.454 kg/lb, 22/7, 492 degR, 1545, 32.17): the closed form with
    // those factors against the closed form with exact ones predicts the deviation exactly.
    void peakRateAgainstExactSI_data() { addCaseRows(); }
    void peakRateAgainstExactSI() {
        QFETCH(int, index);
        const Case& c = odeCases()[static_cast<std::size_t>(index)];
        const CALCSTATE s = programState(c);
        const Typed in = typedOf(c);
        const double dM = in.diameterIn * IN_M;
        const double si =
            textbookChokedRate(DISCHARGECOEF, PI / 4 * dM * dM, (in.gaugeKgfcm2 + 1) * KGFCM2_PA,
                               in.k, in.molwt / 1000, in.tempC + KELVIN0);
        const double program = summariseCurves(s, false).peakRate;
        const double deviation = program / si - 1;
        QVERIFY2(std::fabs(deviation) <= 2e-3, qPrintable(QString::number(deviation, 'g', 4)));
        Factors exact = exactFactors();
        exact.atmKgfcm2 = 1;
        const double explained =
            closedForm(in, programFactors(), 0).rate0Kgs / closedForm(in, exact, 0).rate0Kgs - 1;
        QVERIFY2(std::fabs(deviation - explained) <= 1e-9,
                 qPrintable(QString("%1 against %2").arg(deviation).arg(explained)));
    }

    // The worked example's figures, as an engineer reads them off the readout.
    void workedExample() {
        const CALCSTATE s = test::exampleState();
        const CurveSummary c = summariseCurves(s, true);
        QVERIFY(std::fabs(c.peakRate - 0.899107) <
                5e-7); // docs/validation.md, Crowl and Louvar row
        QVERIFY(std::fabs(c.tdepressMinutes * 60 - 255.371082) < 1e-6);
        // P* = 2048.16 x 1.2^3.5 = 3877.03 lbf/ft2, 0.893 kgf/cm2 g.
        QVERIFY(std::fabs(criticalPressure(s) - 2048.16 * std::pow(1.2, 3.5)) < 1e-9);
        QVERIFY(c.chokedAtStart);
        QVERIFY(c.chokedEndMinutes > 0 && c.chokedEndMinutes < c.tdepressMinutes);
        // The average over 2 min lies above the rate at 2 min: the rate falls.
        QVERIFY(c.hasElapsed);
        QCOMPARE(c.elapsedMinutes, 2.0);
        QVERIFY(c.rateAtElapsed < c.averageAtElapsed && c.averageAtElapsed < c.peakRate);
        // The average is the weight released over the time, from the double-precision initial
        // weight; the panel's single-precision one differs only in its last digits.
        CALCSTATE e = s;
        ELAPSEDTIMECAL(e);
        QCOMPARE(c.averageAtElapsed, ((s.WT0 - e.WT) / e.ELAPSED) * KGPERLB);
        QVERIFY(std::fabs(c.averageAtElapsed / static_cast<double>(e.AVGRATE) - 1) < 1e-6);
        QCOMPARE(c.gasLeftAtEnd, WTKG(s.WTEND));
    }

    // Over a very short elapsed time the average is the peak rate, not the difference of the
    // single-precision initial weight and the double weight left divided by a tiny time.
    void averageOverAVeryShortTime() {
        CALCSTATE s = test::exampleState();
        s.ELAPSED = 1e-9 * 60;
        const CurveSummary c = summariseCurves(s, true);
        QVERIFY2(std::fabs(c.averageAtElapsed / c.peakRate - 1) < 1e-5,
                 std::to_string(c.averageAtElapsed).c_str());
    }

    // The end of choked flow: the law reaches the critical pressure at its time; a vessel
    // already below the critical pressure is not choked at the start, and its time is 0.
    void chokedFlowEnd_data() { addCaseRows(); }
    void chokedFlowEnd() {
        QFETCH(int, index);
        const CALCSTATE s = caseState(index);
        const double pstar = criticalPressure(s);
        // Against the reference's critical ratio, with the program's atmosphere.
        QVERIFY(rel(pstar, 2048.16 * criticalRatio(s.KRATIO)) < 1e-14);
        QVERIFY(pstar > ENDPRES); // for every k > 1: the release always ends unchoked
        const ChokedFlowEnd end = zephran::chokedFlowEnd(s);
        QCOMPARE(end.pressure, pstar);
        QCOMPARE(end.chokedAtStart, s.PRES0 > pstar);
        if (end.chokedAtStart) {
            QVERIFY(end.time > 0 && end.time < s.TDEPRESS);
            QVERIFY(rel(gasStateAt(s, end.time).pressure, pstar) < 1e-12);
        } else {
            QCOMPARE(end.time, 0.0);
        }
    }

    // P* = 2048.16 ((k+1)/2)^(k/(k-1)) keeps its digits as k goes to 1, where (2/(k+1)) rounds
    // towards 1 and its power towards the atmosphere. Against the series
    //   ln(P*/2048.16) = 1/2 + 3d/8 - d^2/12 + O(d^3),  d = k - 1,
    // exact to far below a double's rounding for these d, and against k/2 for an enormous k.
    // clang-format off
    void criticalPressureAsKApproachesOne_data() {
        QTest::addColumn<double>("near"); // k - 1, before k rounds it
        QTest::newRow("k - 1 = 2^-52") << std::ldexp(1.0, -52);
        QTest::newRow("k - 1 = 1e-15") << 1e-15;
        QTest::newRow("k - 1 = 1e-12") << 1e-12;
        QTest::newRow("k - 1 = 1e-9") << 1e-9;
        QTest::newRow("k - 1 = 1e-6") << 1e-6;
    }
    // clang-format on
    void criticalPressureAsKApproachesOne() {
        QFETCH(double, near);
        CALCSTATE s;
        s.KRATIO = 1 + near;
        const double d = s.KRATIO - 1; // exact
        const double series = 2048.16 * std::exp(0.5 + 3 * d / 8 - d * d / 12);
        QVERIFY2(rel(criticalPressure(s), series) < 1e-15,
                 qPrintable(QString("%1 against %2")
                                .arg(criticalPressure(s), 0, 'g', 17)
                                .arg(series, 0, 'g', 17)));
        s.KRATIO = 1e300;
        QVERIFY(rel(criticalPressure(s), 2048.16 * 0.5e300) < 1e-15);
    }

    void notChokedAtStart() {
        // 0.5 kgf/cm2 g is 3072 lbf/ft2 absolute, below the 3877 lbf/ft2 of k 1.4.
        const CALCSTATE s = test::exampleState("1", "0.5");
        const CurveSummary c = summariseCurves(s, false);
        QVERIFY(!c.chokedAtStart);
        QCOMPARE(c.chokedEndMinutes, 0.0);
        QVERIFY(c.tdepressMinutes > 0);
        QCOMPARE(c.chokedEndPressure, PRESKGF(criticalPressure(s)));
    }

    // The sampled curves are the state formulas at their times, evenly spaced from 0 to
    // TDEPRESS, with the end of choked flow and the elapsed time at their own times.
    void sampledCurves() {
        const CALCSTATE s = test::exampleState("2");
        const std::vector<CurvePoint> pts = sampleCurves(s, 400, true);
        QCOMPARE(pts.size(), std::size_t(403));
        QCOMPARE(pts.front().seconds, 0.0);
        QCOMPARE(pts.back().seconds, s.TDEPRESS);
        for (std::size_t i = 1; i < pts.size(); ++i) {
            QVERIFY(pts[i].seconds > pts[i - 1].seconds);
            QVERIFY(pts[i].pressure < pts[i - 1].pressure);
            QVERIFY(pts[i].temperature < pts[i - 1].temperature);
            QVERIFY(pts[i].gasLeft < pts[i - 1].gasLeft);
            QVERIFY(pts[i].rate < pts[i - 1].rate);
        }
        const auto at = [&pts](double t) {
            for (const CurvePoint& p : pts)
                if (p.seconds == t)
                    return true;
            return false;
        };
        QVERIFY(at(120));
        QVERIFY(at(zephran::chokedFlowEnd(s).time));
        CALCSTATE e = s;
        STATEAT(e, 120);
        const CurvePoint p = curvePointAt(s, 120);
        QCOMPARE(p.minutes, 2.0);
        QCOMPARE(p.pressure, PRESKGF(e.PRES));
        QCOMPARE(p.temperature, TEMPDEGC(e.TEMP));
        QCOMPARE(p.gasLeft, WTKG(e.WT));
        QCOMPARE(p.rate, releaseRateAt(s, 120) * KGPERLB);
        QCOMPARE(curvePointAtMinute(s, 2).seconds, 120.0);
        QCOMPARE(curvePointAtMinute(s, -1).seconds, 0.0);
        QCOMPARE(curvePointAtMinute(s, 60).seconds, s.TDEPRESS);
        // The last point is the end state CALFUN gives.
        QVERIFY(rel(pts.back().gasLeft, WTKG(s.WTEND)) < 1e-12);
        QVERIFY(std::fabs(pts.back().pressure - PRESKGF(ENDPRES)) < 1e-9);
    }

    // clang-format off
    void sampledPointsAreSinglePoints_data() {
        QTest::addColumn<QString>("elapsed");
        QTest::addColumn<QString>("pressure");
        QTest::newRow("choked, elapsed time within") << "2" << "10";
        QTest::newRow("not choked at the start") << "1" << "0.5";
        QTest::newRow("elapsed time past the end") << "30" << "10";
        QTest::newRow("elapsed time at the start") << "0" << "10";
        QTest::newRow("a high pressure") << "2" << "500";
    }
    // clang-format on
    // A sampled point is the point at its time, to the bit, and the times are the even ones
    // with the end of choked flow and the elapsed time among them, each once, in order.
    void sampledPointsAreSinglePoints() {
        QFETCH(QString, elapsed);
        QFETCH(QString, pressure);
        const CALCSTATE s = test::exampleState(qPrintable(elapsed), qPrintable(pressure));
        const int intervals = 2000;
        const std::vector<CurvePoint> pts = sampleCurves(s, intervals, true);
        std::vector<double> times;
        for (int i = 0; i < intervals; ++i)
            times.push_back(s.TDEPRESS * (static_cast<double>(i) / intervals));
        times.push_back(s.TDEPRESS);
        const ChokedFlowEnd end = zephran::chokedFlowEnd(s);
        if (end.chokedAtStart && end.time < s.TDEPRESS)
            times.push_back(end.time);
        if (s.ELAPSED > 0 && s.ELAPSED < s.TDEPRESS)
            times.push_back(s.ELAPSED);
        std::sort(times.begin(), times.end());
        times.erase(std::unique(times.begin(), times.end()), times.end());
        QCOMPARE(pts.size(), times.size());
        const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const CurvePoint& p = pts[i];
            const CurvePoint q = curvePointAt(s, times[i]);
            QCOMPARE(bits(p.seconds), bits(times[i]));
            QCOMPARE(bits(p.minutes), bits(q.minutes));
            QCOMPARE(bits(p.pressure), bits(q.pressure));
            QCOMPARE(bits(p.temperature), bits(q.temperature));
            QCOMPARE(bits(p.gasLeft), bits(q.gasLeft));
            QCOMPARE(bits(p.rate), bits(q.rate));
            QCOMPARE(p.unchoked, q.unchoked);
        }
        // A single point is the state formulas' at its time; at the end of choked flow the
        // flow is still choked.
        for (double t : {times[times.size() / 3], end.time, s.TDEPRESS}) {
            const CurvePoint q = curvePointAt(s, t);
            CALCSTATE e = s;
            STATEAT(e, t);
            QCOMPARE(bits(q.pressure), bits(PRESKGF(e.PRES)));
            QCOMPARE(bits(q.temperature), bits(TEMPDEGC(e.TEMP)));
            QCOMPARE(bits(q.gasLeft), bits(WTKG(e.WT)));
            QCOMPARE(bits(q.rate), bits(releaseRateAt(s, t) * KGPERLB));
            QCOMPARE(q.unchoked, !(end.chokedAtStart && t <= end.time));
        }
    }

    // The choked rate does not depend on the volume, however small the vessel: where the gas
    // it holds weighs a subnormal number of pounds, the rate is that of a 10 m3 vessel.
    void rateOfAVesselTooSmallToHoldAnything_data() {
        QTest::addColumn<QString>("hole");
        QTest::addColumn<QString>("volume");
        QTest::addColumn<QString>("pressure");
        QTest::addColumn<QString>("molwt");
        QTest::newRow("1e-300 m3") << "1"
                                   << "1e-300"
                                   << "10"
                                   << "28";
        QTest::newRow("1e-310 m3") << "1"
                                   << "1e-310"
                                   << "10"
                                   << "28";
        QTest::newRow("1e-310 m3, light gas") << "1"
                                              << "1e-310"
                                              << "27"
                                              << "3";
        QTest::newRow("1e-316 m3, small hole") << "0.001"
                                               << "1e-316"
                                               << "10"
                                               << "28";
    }
    void rateOfAVesselTooSmallToHoldAnything() {
        QFETCH(QString, hole);
        QFETCH(QString, volume);
        QFETCH(QString, pressure);
        QFETCH(QString, molwt);
        TypedInputs in = test::exampleInputs("0", pressure.toStdString());
        in.diameter = hole.toStdString();
        in.molwt = molwt.toStdString();
        const double reference = releaseRateAt(test::stateOf(in), 0);
        in.volume = volume.toStdString();
        const CALCSTATE s = test::stateOf(in);
        QVERIFY(s.WT0 > 0 && std::isfinite(RELCOEF(s)));
        const double rate = releaseRateAt(s, 0);
        QVERIFY2(rel(rate, reference) <= 1e-12, qPrintable(QString::number(rate, 'g', 17)));
        QCOMPARE(summariseCurves(s, false).peakRate, rate * KGPERLB);
    }

    void nothingToRelease() {
        // 0.1 kgf/cm2 g is 2253 lbf/ft2 absolute, below the end pressure of 2328.
        const CALCSTATE s = test::exampleState("0", "0.1");
        QVERIFY(s.TDEPRESS <= 0);
        const std::vector<CurvePoint> pts = sampleCurves(s, 400, false);
        QCOMPARE(pts.size(), std::size_t(1));
        QCOMPARE(pts.front().seconds, 0.0);
    }
};

QTEST_APPLESS_MAIN(TestRate)
#include "tst_rate.moc"
