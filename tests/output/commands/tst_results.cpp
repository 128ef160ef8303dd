// SPDX-License-Identifier: GPL-3.0-or-later
#include "fakewindow.h"
#include "inputsmetatype.h"
#include "output/commands/commandprotocol.h"
#include "output/commands/commands.h"

#include <QtTest>
#include <cmath>
#include <cstdio>

using namespace zephran;
using zephran::test::FakeWindow;

namespace {
const std::string MSG_HEAD = "THE TIME FOR COMPLETE DEPRESSURISATION OF THE VESSEL IS: ";
const std::string LABEL10_TAIL = " Min AVERAGE LEAK RATE. Kg/Sec.";
// A fresh calculation record, as the main window has it, through one RESULTS.
CALCSTATE results(FakeWindow& w) { return test::runCommand(w, RESULTS); }
} // namespace

class TestResults : public QObject {
    Q_OBJECT
private slots:
    void workedExample() {
        FakeWindow w;
        w.typeExample("2");
        CALCSTATE s = results(w);
        const std::vector<std::string> expected{
            "set Text13 [ 4.25]",
            "set Text12 [ 119.896040893555]",
            "set Text9 [ 2.45363944205843]",
            "set Text11 [-55.4756783197615]",
            "set Text7 [ 52.4127035426901]",
            "Label10 [2" + LABEL10_TAIL + "]",
            "set Text10 [0.5623611]",
        };
        QCOMPARE(w.calls, expected);
        QCOMPARE(s.INPUTOK, TRUEFLAG);

        // A second click with the same inputs gives the same texts.
        FakeWindow again = w;
        again.calls.clear();
        RESULTS(s, again);
        QCOMPARE(again.calls, expected);
    }

    // The two powers 0.5 of the release law are square roots: pow(x, 0.5) differs from
    // sqrt(x) in the last bit for some arguments, and these inputs show it in the panel.
    // clang-format off
    void squareRootDigits_data() {
        QTest::addColumn<TypedInputs>("inputs");
        QTest::addColumn<QString>("text9");
        QTest::addColumn<QString>("text11");
        QTest::addColumn<QString>("text7");
        QTest::newRow("k 1.47") << TypedInputs{.k = "1.47", .diameter = "4.2", .volume = "352",
                                               .pressure = "51", .molwt = "50",
                                               .temperature = "292", .elapsed = "8"}
                                << QString() << "-.843028519127276" << QString();
        QTest::newRow("k 1.17") << TypedInputs{.k = "1.17", .diameter = "5.9", .volume = "59",
                                               .pressure = "85", .molwt = "24", .temperature = "39",
                                               .elapsed = "1"}
                                << " 3.86096179886117" << "-67.5939052653346"
                                << " 395.041110092476";
        QTest::newRow("worked example") << TypedInputs{.k = "1.4", .diameter = "1", .volume = "10",
                                                       .pressure = "10", .molwt = "28",
                                                       .temperature = "30", .elapsed = "2"}
                                        << " 2.45363944205843" << "-55.4756783197615"
                                        << " 52.4127035426901";
    }
    // clang-format on
    void squareRootDigits() {
        QFETCH(TypedInputs, inputs);
        QFETCH(QString, text9);
        QFETCH(QString, text11);
        QFETCH(QString, text7);
        FakeWindow w;
        w.type(inputs);
        results(w);
        QCOMPARE(w.messages.size(), std::size_t(0));
        if (!text9.isEmpty())
            QCOMPARE(QString::fromStdString(w.boxes[Box::Text9]), text9);
        QCOMPARE(QString::fromStdString(w.boxes[Box::Text11]), text11);
        if (!text7.isEmpty())
            QCOMPARE(QString::fromStdString(w.boxes[Box::Text7]), text7);
    }

    void typedTextHeadsTheRateBox() {
        FakeWindow w;
        w.typeExample("2.0");
        results(w);
        QCOMPARE(w.label10, "2.0" + LABEL10_TAIL);
    }

    void controlCharactersLeftOutOfTheCaption() {
        FakeWindow w;
        w.typeExample(std::string("2\r\n\0\a\x1b", 6));
        results(w);
        QCOMPARE(w.label10, "2" + LABEL10_TAIL);
    }

    // Under a decimal-comma setting a typed "2,5" is 2.5, as the panel's own "0,5623611" is
    // a number with a comma; under a point setting a comma before a digit would cut the number
    // short, and the box is refused instead (its message, no results).
    // clang-format off
    void regionalSeparatorInTypedNumbers_data() {
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("volume");
        QTest::addColumn<QString>("readAs"); // empty: refused
        QTest::newRow("comma setting, comma") << "," << "2,5" << "2.5";
        QTest::newRow("comma setting, point") << "," << "2.5" << "2.5";
        QTest::newRow("point setting, point") << "." << "2.5" << "2.5";
        QTest::newRow("point setting, comma") << "." << "2,5" << "";
    }
    // clang-format on
    void regionalSeparatorInTypedNumbers() {
        QFETCH(QString, separator);
        QFETCH(QString, volume);
        QFETCH(QString, readAs);
        FakeWindow typed, plain;
        typed.separator = plain.separator = separator.toStdString();
        const std::string elapsed = "0" + separator.toStdString() + "5";
        typed.type({.k = "1.4",
                    .diameter = "1",
                    .volume = volume.toStdString(),
                    .pressure = "10",
                    .molwt = "28",
                    .temperature = "30",
                    .elapsed = elapsed});
        results(typed);
        if (readAs.isEmpty()) {
            QCOMPARE(typed.messages.size(), std::size_t(1));
            QCOMPARE(typed.messages[0].text,
                     std::string("ENTER CORRECT VALUE FOR VOLUME OF THE VESSEL"));
            QCOMPARE(typed.boxes[Box::Text3], std::string());
            QCOMPARE(typed.focused, Box::Text3);
            for (Box b : {Box::Text7, Box::Text9, Box::Text10, Box::Text11, Box::Text12})
                QCOMPARE(typed.boxes[b], std::string());
            return;
        }
        plain.type({.k = "1.4",
                    .diameter = "1",
                    .volume = readAs.toStdString(),
                    .pressure = "10",
                    .molwt = "28",
                    .temperature = "30",
                    .elapsed = elapsed});
        results(plain);
        QCOMPARE(typed.messages.size(), std::size_t(0));
        QCOMPARE(plain.messages.size(), std::size_t(0));
        for (Box b : {Box::Text7, Box::Text9, Box::Text10, Box::Text11, Box::Text12, Box::Text13})
            QCOMPARE(typed.boxes[b], plain.boxes[b]);
    }

    void regionalSeparatorInRateBox() {
        FakeWindow w;
        w.separator = ",";
        w.typeExample("2");
        results(w);
        QCOMPARE(w.boxes[Box::Text10], std::string("0,5623611"));
        QCOMPARE(w.boxes[Box::Text9], std::string(" 2.45363944205843"));
    }

    // Only the first failing box acts; nothing of the panel changes; INPUTOK is back to -1.
    void rejectedInput() {
        FakeWindow w;
        w.type({.k = "1",
                .diameter = "0",
                .volume = "10",
                .pressure = "10",
                .molwt = "28",
                .temperature = "30",
                .elapsed = "2"});
        w.boxes[Box::Text13] = "old";
        w.boxes[Box::Text7] = "old";
        CALCSTATE s = results(w);
        const std::vector<std::string> expected{
            "message ! ZEPHRAN [ENTER CORRECT VALUE FOR K OF THE GAS]", "set Text1 []",
            "focus Text1"};
        QCOMPARE(w.calls, expected);
        QCOMPARE(s.INPUTOK, TRUEFLAG);
        QCOMPARE(s.TDEPRESS, 0.0); // nothing computed
    }

    // clang-format off
    void elapsedCheck_data() {
        QTest::addColumn<QString>("pressure");
        QTest::addColumn<QString>("elapsed");
        QTest::addColumn<QString>("message"); // empty: passes
        QTest::addColumn<QString>("text13");
        QTest::newRow("minutes form") << "10" << "5"
                                      << QString::fromStdString(
                                             MSG_HEAD +
                                             " 4.2 Mins. ONLY. TIME ELAPSED SHOULD BE LESS THAN THIS")
                                      << " 4.25";
        QTest::newRow("negative time, seconds form, zero elapsed")
            << "0.1" << "0"
            << QString::fromStdString(MSG_HEAD + "-3.1") << "-.051";
    }
    // clang-format on
    void elapsedCheck() {
        QFETCH(QString, pressure);
        QFETCH(QString, elapsed);
        QFETCH(QString, message);
        QFETCH(QString, text13);
        FakeWindow w;
        w.type({.k = "1.4",
                .diameter = "1",
                .volume = "10",
                .pressure = pressure.toStdString(),
                .molwt = "28",
                .temperature = "30",
                .elapsed = elapsed.toStdString()});
        for (Box b : {Box::Text7, Box::Text9, Box::Text10, Box::Text11, Box::Text12})
            w.boxes[b] = "old";
        const std::string label10 = w.label10;
        results(w);
        QCOMPARE(QString::fromStdString(w.boxes[Box::Text13]), text13);
        QCOMPARE(w.messages.size(), std::size_t(1));
        QVERIFY2(QString::fromStdString(w.messages[0].text).startsWith(message),
                 w.messages[0].text.c_str());
        QCOMPARE(w.messages[0].icon, MsgIcon::None);
        QCOMPARE(w.messages[0].title, std::string("ZEPHRAN"));
        // After the box: Text8 emptied and focused, then the result boxes in order.
        const std::vector<std::string> after(w.calls.end() - 7, w.calls.end());
        const std::vector<std::string> expected{"set Text8 []", "focus Text8",   "set Text7 []",
                                                "set Text9 []", "set Text10 []", "set Text11 []",
                                                "set Text12 []"};
        QCOMPARE(after, expected);
        QCOMPARE(w.label10, label10);
    }

    // Both message forms at their boundary, through the command with a chosen TDEPRESS.
    // clang-format off
    void messageForms_data() {
        QTest::addColumn<QString>("volume"); // sets TDEPRESS, which grows with the volume
        QTest::addColumn<QString>("numberPart");
        // Volume scales TDEPRESS linearly: 255.37 s per 10 m3.
        QTest::newRow("below 60 s: seconds, uncut") << "2.32" << " 59.2460910739";
        QTest::newRow("20.5 min cut to 4") << "48.166" << " 20.";
        QTest::newRow("150 s") << "5.874" << " 2.5";
    }
    // clang-format on
    void messageForms() {
        QFETCH(QString, volume);
        QFETCH(QString, numberPart);
        FakeWindow w;
        w.type({.k = "1.4",
                .diameter = "1",
                .volume = volume.toStdString(),
                .pressure = "10",
                .molwt = "28",
                .temperature = "30",
                .elapsed = "100000"});
        CALCSTATE s = results(w);
        QCOMPARE(w.messages.size(), std::size_t(1));
        const QString text = QString::fromStdString(w.messages[0].text);
        QVERIFY2(text.startsWith(QString::fromStdString(MSG_HEAD) + numberPart), qPrintable(text));
        QVERIFY(text.endsWith(s.TDEPRESS < 60
                                  ? " Secs. ONLY. TIME ELAPSED SHOULD BE LESS THAN THIS"
                                  : " Mins. ONLY. TIME ELAPSED SHOULD BE LESS THAN THIS"));
    }

    // The message turns from seconds to minutes at exactly 60 s.
    // clang-format off
    void messageFormAtOneMinute_data() {
        QTest::addColumn<double>("tdepress");
        QTest::addColumn<QString>("numberPart");
        QTest::newRow("just below 60 s: seconds") << std::nextafter(60.0, 0.0) << " 60 Secs.";
        QTest::newRow("60 s: minutes") << 60.0 << " 1 Mins.";
        QTest::newRow("just above 60 s: minutes") << std::nextafter(60.0, 61.0) << " 1 Mins.";
    }
    // clang-format on
    void messageFormAtOneMinute() {
        QFETCH(double, tdepress);
        QFETCH(QString, numberPart);
        FakeWindow w;
        CALCSTATE s;
        s.TDEPRESS = tdepress;
        s.ELAPSED = 61;
        QVERIFY(!zephran::elapsedCheck(s, w));
        QCOMPARE(w.messages.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(w.messages[0].text),
                 QString::fromStdString(MSG_HEAD) + numberPart +
                     " ONLY. TIME ELAPSED SHOULD BE LESS THAN THIS");
    }

    void elapsedEqualToTdepressPasses() {
        FakeWindow w;
        w.typeExample("2");
        CALCSTATE s = results(w);
        // A typed number of minutes whose seconds equal TDEPRESS exactly.
        double minutes = s.TDEPRESS / 60;
        for (int i = 0; i < 8 && minutes * 60 != s.TDEPRESS; ++i)
            minutes = std::nextafter(minutes, minutes * 60 < s.TDEPRESS ? 1e9 : 0.0);
        QCOMPARE(minutes * 60, s.TDEPRESS);
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.17g", minutes);
        w.boxes[Box::Text8] = buf;
        w.messages.clear();
        RESULTS(s, w);
        QCOMPARE(s.ELAPSED, s.TDEPRESS);
        QVERIFY(w.messages.empty());
        // The state at the end of the release: 2328 lbf/ft2 is 0.1366 kgf/cm2 g.
        QVERIFY(QString::fromStdString(w.boxes[Box::Text9]).startsWith(" .1366"));
    }

    // clang-format off
    void zeroElapsed_data() {
        QTest::addColumn<QString>("elapsed");
        QTest::newRow("zero") << "0";
        QTest::newRow("letters") << "abc";
    }
    // clang-format on
    void zeroElapsed() {
        QFETCH(QString, elapsed);
        FakeWindow w;
        w.typeExample(elapsed.toStdString());
        const std::string label10 = w.label10;
        results(w);
        QCOMPARE(w.boxes[Box::Text10], std::string("LEAK TO START"));
        QCOMPARE(w.label10, label10);
        QCOMPARE(w.boxes[Box::Text12], std::string(" 119.896040893555"));
        QCOMPARE(w.boxes[Box::Text9].substr(0, 5), std::string(" 9.99"));
        QVERIFY(w.messages.empty());
    }

    void longReleaseKeepsItsMinutes() {
        // A huge vessel: TDEPRESS of many thousand minutes must not lose digits in Text13.
        FakeWindow w;
        w.type({.k = "1.4",
                .diameter = "1",
                .volume = "100000",
                .pressure = "10",
                .molwt = "28",
                .temperature = "30",
                .elapsed = "1"});
        results(w);
        QCOMPARE(w.boxes[Box::Text13], std::string(" 42561"));
    }
};

QTEST_APPLESS_MAIN(TestResults)
#include "tst_results.moc"
