// SPDX-License-Identifier: GPL-3.0-or-later
#include "fakewindow.h"
#include "inputsmetatype.h"
#include "model/inputs.h"
#include "records.h"

#include <QtTest>

using namespace zephran;
using zephran::test::FakeWindow;

Q_DECLARE_METATYPE(zephran::Box)

namespace {
const char* K_MSG = "ENTER CORRECT VALUE FOR K OF THE GAS";
const char* AREA_MSG = "ENTER CORRECT VALUE FOR AREA OF THE LEAK SOURCE";
const char* VOLUME_MSG = "ENTER CORRECT VALUE FOR VOLUME OF THE VESSEL";
const char* PRES_MSG = "ENTER CORRECT VALUE FOR PRESSURE IN THE VESSEL";
const char* TEMP_MSG = "ENTER CORRECT VALUE FOR TEMPERATURE OF THE GAS IN THE VESSEL";
const char* MOLWT_MSG = "ENTER CORRECT VALUE FOR MOLECULAR WEIGHT OF THE GAS";
const char* TIME_MSG =
    "ENTER CORRECT VALUE FOR CORRECT TIME AFTER WHICH YOU WANT TO FIND OUT THE VALUES";
} // namespace

class TestReadInputs : public QObject {
    Q_OBJECT
private slots:
    void conversions() {
        FakeWindow w;
        w.typeExample("5");
        CALCSTATE s = test::acceptedRecord();
        READINPUTS(s, w, false);
        QCOMPARE(s.INPUTOK, TRUEFLAG);
        QVERIFY(w.calls.empty());
        QCOMPARE(s.KRATIO, 1.4);
        QCOMPARE(s.HOLEAREA, 0.005456349531572967);
        QCOMPARE(s.VOLUME, 10 * 35.3147);
        QCOMPARE(s.PRES0, 11 * 2048.16);
        QCOMPARE(s.MOLWT, 28.0);
        QCOMPARE(s.TEMP0, 546.0);
        QCOMPARE(s.ELAPSED, 300.0);
    }

    void conversionEdges() {
        CALCSTATE s, t;
        convertInputs(s, {.k = "1.4",
                          .diameter = "-2",
                          .volume = "10",
                          .pressure = "-0.5",
                          .molwt = "28",
                          .temperature = "-273",
                          .elapsed = "0"});
        convertInputs(t, {.k = "1.4",
                          .diameter = "2",
                          .volume = "10",
                          .pressure = "-0.5",
                          .molwt = "28",
                          .temperature = "-273",
                          .elapsed = "0"});
        QCOMPARE(s.HOLEAREA, t.HOLEAREA); // a negative diameter gives the area of its square
        QCOMPARE(s.PRES0, 0.5 * 2048.16);
        QVERIFY(qAbs(s.TEMP0 - 0.6) < 1e-12);
        // The single-precision 1/12 ft lies above the double one: the eighth digit differs.
        const double allDouble = (1.0 / 12) * (1.0 / 12) * (22.0 / 28);
        QVERIFY(qAbs(s.HOLEAREA / 4 - allDouble) / allDouble > 1e-8);
    }

    // Only the first failing check acts: its message, its box emptied, the focus, INPUTOK 0.
    // clang-format off
    void checks_data() {
        QTest::addColumn<TypedInputs>("inputs");
        QTest::addColumn<bool>("depress");
        QTest::addColumn<QString>("message");   // empty: accepted
        QTest::addColumn<zephran::Box>("box");
        const auto row = [](const char* name, const TypedInputs& in, bool dep, const char* msg,
                            Box b) {
            QTest::newRow(name) << in << dep << QString(msg) << b;
        };
        using In = TypedInputs;
        const In ok = test::exampleInputs("2");
        auto with = [&ok](std::string In::*field, const char* v) {
            In in = ok;
            in.*field = v;
            return in;
        };
        row("all good", ok, false, "", Box::Text1);
        row("k of 1", with(&In::k, "1"), false, K_MSG, Box::Text1);
        row("k of 1.01 passes", with(&In::k, "1.01"), false, "", Box::Text1);
        row("k letters", with(&In::k, "abc"), false, K_MSG, Box::Text1);
        row("k and diameter wrong: only k", TypedInputs{.k = "0", .diameter = "0", .volume = "10",
                                                        .pressure = "10", .molwt = "28",
                                                        .temperature = "30", .elapsed = "2"},
            false, K_MSG, Box::Text1);
        row("empty diameter", with(&In::diameter, ""), false, AREA_MSG, Box::Text2);
        row("diameter vanishing in single", with(&In::diameter, "1e-50"),
            false, AREA_MSG, Box::Text2);
        row("negative diameter passes", with(&In::diameter, "-2"), false, "", Box::Text1);
        row("zero volume", with(&In::volume, "0"), false, VOLUME_MSG, Box::Text3);
        row("gauge pressure -1", with(&In::pressure, "-1"), false, PRES_MSG, Box::Text4);
        row("gauge pressure -0.5 passes", with(&In::pressure, "-0.5"), false, "", Box::Text1);
        row("temperature -274", with(&In::temperature, "-274"), false, TEMP_MSG, Box::Text6);
        row("temperature -273 passes", with(&In::temperature, "-273"), false, "", Box::Text1);
        row("temperature before molwt", TypedInputs{.k = "1.4", .diameter = "1", .volume = "10",
                                                    .pressure = "10", .molwt = "0",
                                                    .temperature = "-300", .elapsed = "2"},
            false, TEMP_MSG, Box::Text6);
        row("molwt 0", with(&In::molwt, "0"), false, MOLWT_MSG, Box::Text5);
        row("empty time", with(&In::elapsed, ""), false, TIME_MSG, Box::Text8);
        row("negative time", with(&In::elapsed, "-1"), false, TIME_MSG, Box::Text8);
        row("zero time passes", with(&In::elapsed, "0"), false, "", Box::Text1);
        row("letters time passes", with(&In::elapsed, "abc"), false, "", Box::Text1);
        row("blank time passes", with(&In::elapsed, "  "), false, "", Box::Text1);
        row("empty time while depress", with(&In::elapsed, ""), true, "", Box::Text1);
        row("negative time while depress", with(&In::elapsed, "-5"), true, "", Box::Text1);
        row("depress still checks k", with(&In::k, "0.5"), true, K_MSG, Box::Text1);
        // Numbers beyond the arithmetic fail the check of the box that holds them.
        row("k beyond double", with(&In::k, "1e400"), false, K_MSG, Box::Text1);
        row("diameter beyond single", with(&In::diameter, "1e39"), false, AREA_MSG, Box::Text2);
        row("volume overflowing on conversion", with(&In::volume, "1e307"),
            false, VOLUME_MSG, Box::Text3);
        row("pressure beyond double", with(&In::pressure, "1e309"), false, PRES_MSG, Box::Text4);
        row("temperature beyond double", with(&In::temperature, "1e400"),
            false, TEMP_MSG, Box::Text6);
        row("molwt beyond double", with(&In::molwt, "1e400"), false, MOLWT_MSG, Box::Text5);
        row("time overflowing on conversion", with(&In::elapsed, "1e307"),
            false, TIME_MSG, Box::Text8);
        row("time beyond double while depress", with(&In::elapsed, "1e400"), true, "", Box::Text1);
        // Constants that leave the double range are blamed on the input that causes them.
        row("enormous k", with(&In::k, "1e300"), false, K_MSG, Box::Text1);
        row("k next to 1 passes", with(&In::k, "1.0000000000001"), false, "", Box::Text1);
        row("weight beyond single", TypedInputs{.k = "1.4", .diameter = "1", .volume = "1e30",
                                                .pressure = "1e30", .molwt = "28",
                                                .temperature = "30", .elapsed = "2"},
            false, VOLUME_MSG, Box::Text3);
        // A heavy gas is calculable warm; near absolute zero its weight leaves the single
        // range. Temperature is put back before molecular weight, so it takes the blame.
        row("heavy gas near absolute zero", TypedInputs{.k = "1.4", .diameter = "1", .volume = "10",
                                                        .pressure = "10", .molwt = "1e33",
                                                        .temperature = "-273.33", .elapsed = "2"},
            false, TEMP_MSG, Box::Text6);
        row("heavy gas warm passes", with(&In::molwt, "1e33"), false, "", Box::Text1);
        row("tiny molecular weight", with(&In::molwt, "1e-320"), false, MOLWT_MSG, Box::Text5);
        row("elapsed so short the average overflows", with(&In::elapsed, "1e-322"), false, TIME_MSG,
            Box::Text8);
    }
    // clang-format on
    void checks() {
        QFETCH(TypedInputs, inputs);
        QFETCH(bool, depress);
        QFETCH(QString, message);
        QFETCH(zephran::Box, box);
        FakeWindow w;
        w.type(inputs);
        CALCSTATE s = test::acceptedRecord();
        READINPUTS(s, w, depress);
        if (message.isEmpty()) {
            QCOMPARE(s.INPUTOK, TRUEFLAG);
            QVERIFY(w.calls.empty());
            return;
        }
        QCOMPARE(s.INPUTOK, FALSEFLAG);
        const std::vector<std::string> expected{"message ! ZEPHRAN [" + message.toStdString() + "]",
                                                std::string("set ") + zephran::boxName(box) + " []",
                                                std::string("focus ") + zephran::boxName(box)};
        QCOMPARE(w.calls, expected);
        QCOMPARE(w.messages.at(0).icon, MsgIcon::Exclamation);
    }

    // A number the reader would cut short at a mark of the other convention, followed by a
    // digit, is refused by its box's check, in screen order, as an unreadable one would be;
    // letters after a number and a mark without a digit after it still read as before.
    // clang-format off
    void cutShortNumbers_data() {
        QTest::addColumn<QString>("separator");
        QTest::addColumn<TypedInputs>("inputs");
        QTest::addColumn<bool>("depress");
        QTest::addColumn<QString>("message"); // empty: accepted
        QTest::addColumn<zephran::Box>("box");
        using In = TypedInputs;
        const auto with = [](std::string In::*field, const char* v) {
            In in = test::exampleInputs("2");
            in.*field = v;
            return in;
        };
        const auto row = [](const char* name, const char* sep, const In& in, bool dep,
                            const char* msg, Box b) {
            QTest::newRow(name) << QString(sep) << in << dep << QString(msg) << b;
        };
        row("point: k 2,5", ".", with(&In::k, "2,5"), false, K_MSG, Box::Text1);
        row("point: diameter 1,5", ".", with(&In::diameter, "1,5"), false, AREA_MSG, Box::Text2);
        row("point: volume 10,5", ".", with(&In::volume, "10,5"), false, VOLUME_MSG, Box::Text3);
        row("point: pressure 1,000", ".", with(&In::pressure, "1,000"), false, PRES_MSG,
            Box::Text4);
        row("point: temperature 1.2.3", ".", with(&In::temperature, "1.2.3"), false, TEMP_MSG,
            Box::Text6);
        row("point: molwt 28,0", ".", with(&In::molwt, "28,0"), false, MOLWT_MSG, Box::Text5);
        row("point: elapsed 2,5", ".", with(&In::elapsed, "2,5"), false, TIME_MSG, Box::Text8);
        row("point: after an exponent", ".", with(&In::volume, "1e1,5"), false, VOLUME_MSG,
            Box::Text3);
        row("point: blanks dropped first", ".", with(&In::volume, "10 ,5"), false, VOLUME_MSG,
            Box::Text3);
        row("point: temperature before molwt", ".",
            In{.k = "1.4", .diameter = "1", .volume = "10", .pressure = "10", .molwt = "28,5",
               .temperature = "30,5", .elapsed = "2"},
            false, TEMP_MSG, Box::Text6);
        row("point: elapsed not read while depress", ".", with(&In::elapsed, "2,5"), true, "",
            Box::Text1);
        row("point: letters after the number pass", ".", with(&In::k, "1.4abc"), false, "",
            Box::Text1);
        row("point: comma without a digit passes", ".", with(&In::volume, "10,"), false, "",
            Box::Text1);
        row("point: comma before letters passes", ".", with(&In::volume, "10,m3"), false, "",
            Box::Text1);
        row("comma: volume 1.000,5", ",", with(&In::volume, "1.000,5"), false, VOLUME_MSG,
            Box::Text3);
        row("comma: pressure 10,5,5", ",", with(&In::pressure, "10,5,5"), false, PRES_MSG,
            Box::Text4);
        row("comma: volume 10,5 passes", ",", with(&In::volume, "10,5"), false, "", Box::Text1);
        row("comma: volume 10.5 passes", ",", with(&In::volume, "10.5"), false, "", Box::Text1);
        row("comma: letters after the number pass", ",", with(&In::k, "1,4abc"), false, "",
            Box::Text1);
    }
    // clang-format on
    void cutShortNumbers() {
        QFETCH(QString, separator);
        QFETCH(TypedInputs, inputs);
        QFETCH(bool, depress);
        QFETCH(QString, message);
        QFETCH(zephran::Box, box);
        FakeWindow w;
        w.separator = separator.toStdString();
        w.type(inputs);
        CALCSTATE s = test::acceptedRecord();
        const Outcome outcome = READINPUTS(s, w, depress);
        if (message.isEmpty()) {
            QVERIFY(outcome);
            QCOMPARE(s.INPUTOK, TRUEFLAG);
            QVERIFY(w.calls.empty());
            return;
        }
        QVERIFY(!outcome);
        QCOMPARE(s.INPUTOK, FALSEFLAG);
        const std::vector<std::string> expected{"message ! ZEPHRAN [" + message.toStdString() + "]",
                                                std::string("set ") + zephran::boxName(box) + " []",
                                                std::string("focus ") + zephran::boxName(box)};
        QCOMPARE(w.calls, expected);
    }

    // Every conversion is stored also when a check then rejects the inputs.
    void rejectedInputsStillConverted() {
        FakeWindow w;
        w.type({.k = "0",
                .diameter = "1",
                .volume = "10",
                .pressure = "10",
                .molwt = "28",
                .temperature = "30",
                .elapsed = "-1"});
        CALCSTATE s;
        READINPUTS(s, w, false);
        QCOMPARE(s.KRATIO, 0.0);
        QCOMPARE(s.PRES0, 11 * 2048.16);
        QCOMPARE(s.ELAPSED, -60.0);
        QCOMPARE(s.WT0, 0.0); // nothing computed
    }
};

QTEST_APPLESS_MAIN(TestReadInputs)
#include "tst_readinputs.moc"
