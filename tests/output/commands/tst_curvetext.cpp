// SPDX-License-Identifier: GPL-3.0-or-later
// RELEASE CURVES before its window opens (the commands' protocol), the number texts of the
// readout and the cursor, and the CSV of the curves.

#include "fakewindow.h"
#include "inputsmetatype.h"
#include "model/inputs.h"
#include "model/rate.h"
#include "model/release.h"
#include "model/state.h"
#include "output/commands/commands.h"
#include "output/commands/curvetext.h"
#include "output/commands/releasetable.h"

#include <QtTest>
#include <charconv>
#include <map>
#include <sstream>

using namespace zephran;
using zephran::test::FakeWindow;

class TestCurveText : public QObject {
    Q_OBJECT
private slots:
    void workedExampleAccepted() {
        FakeWindow w;
        w.typeExample("2");
        CALCSTATE s = test::acceptedRecord();
        bool withElapsed = false;
        QVERIFY(releaseCurves(s, w, withElapsed));
        QVERIFY(withElapsed);
        QCOMPARE(w.calls, std::vector<std::string>{"set Text13 [ 4.25]"});
        QCOMPARE(s.INPUTOK, TRUEFLAG);
        QCOMPARE(s.ELAPSED, 120.0);
        QVERIFY(s.TDEPRESS > 255 && s.TDEPRESS < 256); // CALFUN has run
    }

    // The elapsed time may be empty, or 0: the curves without a marker.
    // clang-format off
    void noElapsedTime_data() {
        QTest::addColumn<QString>("elapsed");
        QTest::newRow("empty") << "";
        QTest::newRow("zero") << "0";
    }
    // clang-format on
    void noElapsedTime() {
        QFETCH(QString, elapsed);
        FakeWindow w;
        w.typeExample(elapsed.toStdString());
        CALCSTATE s = test::acceptedRecord();
        bool withElapsed = true;
        QVERIFY(releaseCurves(s, w, withElapsed));
        QVERIFY(!withElapsed);
        QVERIFY(w.messages.empty());
    }

    // A refusal is RESULTS' refusal: the same message, the same box emptied and focused, in
    // the same order, and INPUTOK back at -1 for the next command.
    // clang-format off
    void refusalsAreThoseOfResults_data() {
        QTest::addColumn<TypedInputs>("typed");
        QTest::newRow("k of 1") << TypedInputs{.k = "1", .diameter = "1", .volume = "10",
                                               .pressure = "10", .molwt = "28", .temperature = "30",
                                               .elapsed = "2"};
        QTest::newRow("no hole") << TypedInputs{.k = "1.4", .diameter = "0", .volume = "10",
                                                .pressure = "10", .molwt = "28",
                                                .temperature = "30", .elapsed = "2"};
        QTest::newRow("negative volume") << TypedInputs{.k = "1.4", .diameter = "1",
                                                        .volume = "-10", .pressure = "10",
                                                        .molwt = "28", .temperature = "30",
                                                        .elapsed = "2"};
        QTest::newRow("letters for pressure")
            << TypedInputs{.k = "1.4", .diameter = "1", .volume = "10", .pressure = "abc",
                           .molwt = "28", .temperature = "30", .elapsed = "2"};
        QTest::newRow("no molecular weight") << TypedInputs{.k = "1.4", .diameter = "1",
                                                            .volume = "10", .pressure = "10",
                                                            .molwt = "", .temperature = "30",
                                                            .elapsed = "2"};
        QTest::newRow("below absolute zero")
            << TypedInputs{.k = "1.4", .diameter = "1", .volume = "10", .pressure = "10",
                           .molwt = "28", .temperature = "-300", .elapsed = "2"};
        QTest::newRow("negative elapsed time")
            << TypedInputs{.k = "1.4", .diameter = "1", .volume = "10", .pressure = "10",
                           .molwt = "28", .temperature = "30", .elapsed = "-1"};
        QTest::newRow("elapsed beyond the release")
            << TypedInputs{.k = "1.4", .diameter = "1", .volume = "10", .pressure = "10",
                           .molwt = "28", .temperature = "30", .elapsed = "10"};
        QTest::newRow("bad k, empty elapsed time")
            << TypedInputs{.k = "0.5", .diameter = "1", .volume = "10", .pressure = "10",
                           .molwt = "28", .temperature = "30", .elapsed = ""};
    }
    // clang-format on
    void refusalsAreThoseOfResults() {
        QFETCH(TypedInputs, typed);
        FakeWindow byResults, byCurves;
        byResults.type(typed);
        byCurves.type(typed);
        CALCSTATE r, c;
        r.INPUTOK = c.INPUTOK = TRUEFLAG;
        RESULTS(r, byResults);
        bool withElapsed = true;
        QVERIFY(!releaseCurves(c, byCurves, withElapsed));
        QVERIFY(!withElapsed);
        QCOMPARE(byCurves.messages.size(), std::size_t(1));
        QCOMPARE(byCurves.calls, byResults.calls);
        QCOMPARE(byCurves.focused, byResults.focused);
        QCOMPARE(c.INPUTOK, TRUEFLAG);
    }

    // clang-format off
    void numbersToSignificantDigits_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("sep");
        QTest::addColumn<QString>("text");
        QTest::newRow("below 1") << 0.899107 << "."
                                 << "0.8991";
        QTest::newRow("comma") << 0.899107 << ","
                               << "0,8991";
        QTest::newRow("hundreds") << 255.371 << "."
                                  << "255.4";
        QTest::newRow("rounding up a decade") << 9.99951 << "."
                                              << "10.00";
        QTest::newRow("whole") << 1234.4 << "."
                               << "1234";
        QTest::newRow("beyond the digits") << 123456.0 << "."
                                           << "123500";
        QTest::newRow("million") << 1.23456e6 << ","
                                 << "1,235E+06";
        QTest::newRow("small") << 1.23456e-4 << "."
                               << "0.0001235";
        QTest::newRow("smaller") << 1.23456e-5 << ","
                                 << "1,235E-05";
        QTest::newRow("negative") << -55.4757 << ","
                                  << "-55,48";
        QTest::newRow("zero") << 0.0 << "."
                              << "0";
        QTest::newRow("trailing zeros stay") << 2.0 << "."
                                             << "2.000";
    }
    // clang-format on
    void numbersToSignificantDigits() {
        QFETCH(double, x);
        QFETCH(QString, sep);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(significantDigits(x, 4, sep.toStdString())), text);
    }

    void trimmedTimes() {
        QCOMPARE(significantDigitsTrimmed(2, 6, ","), std::string("2"));
        QCOMPARE(significantDigitsTrimmed(2.5, 6, ","), std::string("2,5"));
        QCOMPARE(significantDigitsTrimmed(120, 6, "."), std::string("120"));
        QCOMPARE(significantDigitsTrimmed(1.5e-5, 6, "."), std::string("1.50000E-05"));
    }

    void readoutOfTheWorkedExample() {
        const CALCSTATE s = [] {
            FakeWindow w;
            w.typeExample("2");
            CALCSTATE s = test::acceptedRecord();
            bool e = false;
            releaseCurves(s, w, e);
            return s;
        }();
        const std::vector<ReadoutLine> lines = curveReadout(summariseCurves(s, true), ",");
        std::vector<std::string> keys, texts;
        for (const ReadoutLine& l : lines) {
            keys.push_back(l.key);
            texts.push_back(l.caption + ": " + l.value);
        }
        QCOMPARE(keys,
                 (std::vector<std::string>{"peakRate", "rateAtElapsed", "averageAtElapsed",
                                           "tdepress", "chokedEnd", "initialGas", "gasLeftAtEnd"}));
        QCOMPARE(texts[0], std::string("Peak release rate, at the start: 0,8991 kg/s"));
        QCOMPARE(texts[1].substr(0, 22), std::string("Release rate at 2 min:"));
        // RESULTS shows 0.5623611 for the average over 2 min.
        QCOMPARE(texts[2], std::string("Average release rate over the first 2 min: 0,5624 kg/s"));
        QCOMPARE(texts[3], std::string("Time for complete depressurisation: 4,256 min"));
        QCOMPARE(texts[5], std::string("Gas in the vessel at the start: 119,9 kg"));
        QVERIFY(texts[4].find("kgf/cm2 g") != std::string::npos);
    }

    void readoutWhenNotChokedAtStart() {
        CALCSTATE s = test::stateOf({.k = "1.4",
                                     .diameter = "1",
                                     .volume = "10",
                                     .pressure = "0.5",
                                     .molwt = "28",
                                     .temperature = "30",
                                     .elapsed = ""});
        const std::vector<ReadoutLine> lines = curveReadout(summariseCurves(s, false), ".");
        QCOMPARE(lines.size(), std::size_t(5));
        QCOMPARE(lines[2].key, std::string("chokedEnd"));
        QCOMPARE(lines[2].value, "not choked at the start: the initial pressure lies below the "
                                 "critical pressure of " +
                                     significantDigits(PRESKGF(criticalPressure(s)), 4) +
                                     " kgf/cm2 g");
    }

    // At or below the end pressure nothing is released: the peak rate and the gas left at the
    // end are not figures of this vessel (the law would put more gas in it at the end than at
    // the start), and the readout says why instead of giving them.
    void readoutWhenNothingIsReleased() {
        // 0.1 kgf/cm2 g is 2253 lbf/ft2 absolute, below the end pressure of 2328.
        FakeWindow w;
        w.type({.k = "1.4",
                .diameter = "1",
                .volume = "10",
                .pressure = "0.1",
                .molwt = "28",
                .temperature = "30",
                .elapsed = ""});
        CALCSTATE s = test::acceptedRecord();
        bool withElapsed = true;
        QVERIFY(releaseCurves(s, w, withElapsed));
        QVERIFY(!withElapsed);
        CurveSummary c = summariseCurves(s, false);
        QVERIFY(!c.released);
        std::map<std::string, std::string> value;
        for (const ReadoutLine& l : curveReadout(c, "."))
            value[l.key] = l.value;
        const std::string none = "none: nothing is released from a vessel at or below the end "
                                 "pressure";
        QCOMPARE(value["tdepress"],
                 std::string("none: the vessel is already at or below the end pressure of "
                             "0.1366 kgf/cm2 g"));
        QCOMPARE(value["peakRate"], none);
        QCOMPARE(value["gasLeftAtEnd"], none);
        QCOMPARE(value["initialGas"], std::string("11.99 kg"));
        // An elapsed time of 0 gives no rate at it either.
        c = summariseCurves(s, true);
        for (const ReadoutLine& l : curveReadout(c, "."))
            if (l.key == "rateAtElapsed" || l.key == "averageAtElapsed")
                QCOMPARE(l.value, none);
    }

    // A rate where the flow is no longer choked, or never was, is the choked-flow law
    // extrapolated, and its value says so; a choked one is the bare number.
    // clang-format off
    void unchokedRatesLabelled_data() {
        QTest::addColumn<QString>("pressure");
        QTest::addColumn<QString>("elapsed");
        QTest::addColumn<bool>("peakLabelled");
        QTest::addColumn<bool>("elapsedLabelled");
        // The worked example's flow is choked until 3.176 min.
        QTest::newRow("choked at 2 min") << "10" << "2" << false << false;
        QTest::newRow("not choked at 4 min") << "10" << "4" << false << true;
        QTest::newRow("near the end") << "10" << "4.25" << false << true;
        // 0.5 kgf/cm2 g lies below the critical pressure of 0.8929 kgf/cm2 g.
        QTest::newRow("never choked") << "0.5" << "0.1" << true << true;
    }
    // clang-format on
    void unchokedRatesLabelled() {
        QFETCH(QString, pressure);
        QFETCH(QString, elapsed);
        QFETCH(bool, peakLabelled);
        QFETCH(bool, elapsedLabelled);
        FakeWindow w;
        w.type(test::exampleInputs(elapsed.toStdString(), pressure.toStdString()));
        CALCSTATE s = test::acceptedRecord();
        bool withElapsed = false;
        QVERIFY(releaseCurves(s, w, withElapsed));
        QVERIFY(withElapsed);
        const CurveSummary c = summariseCurves(s, true);
        const std::string label = " kg/s (flow not choked: the choked-flow law extrapolated)";
        std::map<std::string, std::string> value;
        for (const ReadoutLine& l : curveReadout(c, "."))
            value[l.key] = l.value;
        QCOMPARE(value["peakRate"],
                 significantDigits(c.peakRate, 4) + (peakLabelled ? label : " kg/s"));
        QCOMPARE(value["rateAtElapsed"],
                 significantDigits(c.rateAtElapsed, 4) + (elapsedLabelled ? label : " kg/s"));
        // The average is the one RESULTS shows, whatever the flow.
        QCOMPARE(value["averageAtElapsed"], significantDigits(c.averageAtElapsed, 4) + " kg/s");
        // The cursor's rate at the elapsed time says the same.
        const std::string cursor = curvePointText(curvePointAt(s, s.ELAPSED), ".");
        QCOMPARE(cursor.ends_with(label), elapsedLabelled);
        QVERIFY(cursor.ends_with(" kg/s") != elapsedLabelled);
    }

    // The critical pressure keeps its digits as k goes to 1 (its limit is 2048.16 e^0.5
    // lbf/ft2, 0.6487 kgf/cm2 g), where the closed form of the release loses its own: the
    // readout then says how many digits are left, and why.
    // clang-format off
    void precisionNearKOfOne_data() {
        QTest::addColumn<QString>("k");
        QTest::addColumn<QString>("pressure");
        QTest::addColumn<QString>("precision"); // empty: no such line
        QTest::addColumn<QString>("criticalPressure");
        const QString nearOne = "k is so close to 1 that the closed form of the release loses ";
        QTest::newRow("k 1.4") << "1.4" << "10" << "" << "0.8929";
        QTest::newRow("k - 1 = 1e-9") << "1.000000001" << "10" << "" << "0.6487";
        QTest::newRow("k - 1 = 1e-10") << "1.0000000001" << "10"
            << "about 5 significant digits: " + nearOne + "the rest" << "0.6487";
        QTest::newRow("k - 1 = 1e-12") << "1.000000000001" << "10"
            << "about 3 significant digits: " + nearOne + "the rest" << "0.6487";
        QTest::newRow("k - 1 = 2^-52") << "1.0000000000000002" << "10"
            << "none: " + nearOne + "every digit" << "0.6487";
        // 1e-10 above the end pressure of 2328 lbf/ft2 absolute.
        QTest::newRow("just above the end pressure") << "1.4" << "0.13662995089875807"
            << "about 4 significant digits: the initial pressure is so close to the end "
               "pressure that the closed form of the release loses the rest" << "0.8929";
    }
    // clang-format on
    void precisionNearKOfOne() {
        QFETCH(QString, k);
        QFETCH(QString, pressure);
        QFETCH(QString, precision);
        QFETCH(QString, criticalPressure);
        FakeWindow w;
        TypedInputs in = test::exampleInputs("", pressure.toStdString());
        in.k = k.toStdString();
        w.type(in);
        CALCSTATE s = test::acceptedRecord();
        bool withElapsed = true;
        QVERIFY(releaseCurves(s, w, withElapsed));
        std::map<std::string, std::string> value;
        std::vector<std::string> keys;
        for (const ReadoutLine& l : curveReadout(summariseCurves(s, false), ".")) {
            value[l.key] = l.value;
            keys.push_back(l.key);
        }
        QCOMPARE(keys.front() == "precision", !precision.isEmpty());
        QCOMPARE(QString::fromStdString(value["precision"]), precision);
        const std::string critical = criticalPressure.toStdString() + " kgf/cm2 g";
        QVERIFY2(value["chokedEnd"].ends_with(critical), value["chokedEnd"].c_str());
    }

    // The curves as the release table zephran-cli's table writes: its columns and units,
    // LF line ends, no step average in the first row, and choked while the flow is.
    void releaseTableOfTheCurves() {
        CALCSTATE s = test::exampleState();
        const std::vector<CurvePoint> pts = sampleCurves(s, 50, true);
        const std::string csv = releaseTableCsv(s, pts);
        QVERIFY(csv.find('\r') == std::string::npos);
        std::istringstream in(csv);
        std::string line;
        std::getline(in, line);
        QCOMPARE(line, std::string("time_s,time_min,pressure_kgf_cm2_g,temperature_c,"
                                   "weight_left_kg,rate_kg_s,step_average_rate_kg_s,choked"));
        const ChokedFlowEnd end = chokedFlowEnd(s);
        std::size_t row = 0;
        while (std::getline(in, line)) {
            QVERIFY(row < pts.size());
            const CurvePoint& p = pts[row];
            QStringList cells = QString::fromStdString(line).split(',');
            QCOMPARE(cells.size(), 8);
            // every value reads back to the double it was written from
            QCOMPARE(cells[0].toDouble(), p.seconds);
            QCOMPARE(cells[1].toDouble(), p.minutes);
            QCOMPARE(cells[2].toDouble(), p.pressure);
            QCOMPARE(cells[3].toDouble(), p.temperature);
            QCOMPARE(cells[4].toDouble(), p.gasLeft);
            QCOMPARE(cells[5].toDouble(), p.rate);
            if (row == 0) {
                QCOMPARE(cells[6], QString());
            } else {
                const CurvePoint& q = pts[row - 1];
                QCOMPARE(cells[6].toDouble(), (q.gasLeft - p.gasLeft) / (p.seconds - q.seconds));
                QVERIFY(q.rate >= cells[6].toDouble() && cells[6].toDouble() >= p.rate);
            }
            QCOMPARE(cells[7], QString(p.seconds < end.time ? "1" : "0"));
            ++row;
        }
        QCOMPARE(row, pts.size());
    }

    void cursorText() {
        CurvePoint p{90, 1.5, 5.6789, -12.345, 56.78, 0.45671};
        QCOMPARE(curvePointText(p, ","),
                 std::string("at 1,500 min: 5,679 kgf/cm2 g, -12,35 degC, 56,78 kg left, "
                             "0,4567 kg/s"));
    }
};

QTEST_APPLESS_MAIN(TestCurveText)
#include "tst_curvetext.moc"
