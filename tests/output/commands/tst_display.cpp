// SPDX-License-Identifier: GPL-3.0-or-later
#include "fakewindow.h"
#include "inputsmetatype.h"
#include "model/schedule.h"
#include "output/commands/commands.h"
#include "output/forms/numforms.h"

#include <QtTest>
#include <cmath>

using namespace zephran;
using zephran::test::FakeWindow;

namespace {
const DisplayPace FAST{0, 0};

// The Cmdtime captions of a run, in order.
std::vector<std::string> times(const FakeWindow& w) {
    std::vector<std::string> t;
    for (const auto& c : w.calls)
        if (c.rfind("Cmdtime [", 0) == 0)
            t.push_back(c.substr(9, c.size() - 10));
    return t;
}
// The captions of one display button in a run, in order.
std::vector<std::string> captions(const FakeWindow& w, const std::string& button) {
    std::vector<std::string> t;
    const std::string head = button + " [";
    for (const auto& c : w.calls)
        if (c.rfind(head, 0) == 0)
            t.push_back(c.substr(head.size(), c.size() - head.size() - 1));
    return t;
}
// A fresh calculation record, as the main window has it, through one run of the display.
CALCSTATE play(FakeWindow& w) {
    return test::runCommand(w, [](CALCSTATE& s, CommandWindow& cw) { DEPRESSRATE(s, cw, FAST); });
}
} // namespace

class TestDisplay : public QObject {
    Q_OBJECT
private slots:
    void workedExample() {
        FakeWindow w;
        w.typeExample(""); // the elapsed time is not needed here
        w.boxes[Box::Text7] = "kept";
        CALCSTATE s = play(w);
        const std::vector<std::string> head(w.calls.begin(), w.calls.begin() + 11);
        const std::vector<std::string> expected{
            "set Text13 []", "set Text13 [ 4.25]",  "max 264.088196",     "min 52.194530",
            "Cmdtime [0]",   "Cmdpressure [ 9.99]", "CMDTEMP [ 30]",      "value 264.088196",
            "redraw",        "Cmdtime [25]",        "Cmdpressure [ 7.50]"};
        QCOMPARE(head, expected);
        const std::vector<std::string> t = times(w);
        QCOMPARE(t.size(), std::size_t(11));
        QCOMPARE(t.back(), std::string("250"));
        QCOMPARE(w.displays[Display::CMDTEMP], std::string("-112."));
        QCOMPARE(w.redraws, 11);
        QVERIFY(!w.rangeRefused);
        QVERIFY(std::fabs(w.value - 24.39f / 0.454f) < 0.1f);
        // Nothing of the results panel is touched.
        QCOMPARE(w.boxes[Box::Text7], std::string("kept"));
        QVERIFY(w.messages.empty());
        // The busy count ran to its end.
        QCOMPARE(s.DELAYCOUNT, 6000001);
    }

    // clang-format off
    void stepTimes_data() {
        QTest::addColumn<QString>("volume"); // TDEPRESS grows in proportion to the volume
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("last");
        // 255.37108 s per 10 m3 of the worked example.
        QTest::newRow("below 15 s: quarter seconds") << "0.58" << 60 << "0.25" << "14.75";
        QTest::newRow("15 to 25 s: one step") << "0.8" << 1 << "" << "0";
        QTest::newRow("100 s step, stays in seconds") << "58.7" << 15 << "100" << "1400";
        QTest::newRow("250 s step") << "100" << 11 << "250" << "2500";
    }
    // clang-format on
    void stepTimes() {
        QFETCH(QString, volume);
        QFETCH(int, count);
        QFETCH(QString, second);
        QFETCH(QString, last);
        FakeWindow w;
        w.type({.k = "1.4",
                .diameter = "1",
                .volume = volume.toStdString(),
                .pressure = "10",
                .molwt = "28",
                .temperature = "30",
                .elapsed = ""});
        play(w);
        const std::vector<std::string> t = times(w);
        QCOMPARE(int(t.size()), count);
        QCOMPARE(t.front(), std::string("0"));
        if (count > 1)
            QCOMPARE(QString::fromStdString(t[1]), second);
        QCOMPARE(QString::fromStdString(t.back()), last);
        QVERIFY(!w.rangeRefused);
    }

    void commaSeparator() {
        FakeWindow w;
        w.separator = ",";
        w.type({.k = "1.4",
                .diameter = "1",
                .volume = "0.58",
                .pressure = "10",
                .molwt = "28",
                .temperature = "30",
                .elapsed = ""});
        play(w);
        QCOMPARE(times(w).at(1), std::string("0,25"));
        QCOMPARE(w.displays[Display::Cmdpressure].find(','), std::string::npos);
    }

    void rejectedInputLeavesTimeBoxEmpty() {
        FakeWindow w;
        w.type({.k = "1.4",
                .diameter = "1",
                .volume = "0",
                .pressure = "10",
                .molwt = "28",
                .temperature = "30",
                .elapsed = ""});
        w.boxes[Box::Text13] = "old";
        CALCSTATE s = play(w);
        const std::vector<std::string> expected{
            "set Text13 []", "message ! ZEPHRAN [ENTER CORRECT VALUE FOR VOLUME OF THE VESSEL]",
            "set Text3 []", "focus Text3"};
        QCOMPARE(w.calls, expected);
        QCOMPARE(s.INPUTOK, TRUEFLAG);
    }

    // Below the end pressure: no step, negative minutes, and a bar that refuses nothing.
    void negativeTdepress() {
        FakeWindow w;
        w.type({.k = "1.4",
                .diameter = "1",
                .volume = "10",
                .pressure = "0.1",
                .molwt = "28",
                .temperature = "30",
                .elapsed = "-4"});
        play(w);
        QVERIFY(times(w).empty());
        QCOMPARE(w.boxes[Box::Text13], std::string("-.051"));
        QVERIFY(!w.rangeRefused);
        QVERIFY(w.min < w.max);
    }

    // At exactly the end pressure WT0 and WTEND agree but for rounding: one step, valid bar.
    void alreadyAtEndPressure() {
        FakeWindow w;
        w.type({.k = "1.4",
                .diameter = "1",
                .volume = "10",
                .pressure = "0.13662995078509496",
                .molwt = "28",
                .temperature = "30",
                .elapsed = ""});
        play(w);
        QCOMPARE(times(w), std::vector<std::string>{"0"});
        QVERIFY(!w.rangeRefused);
        QVERIFY(w.min < w.max);
    }

    // A second run whose WT0 lies below the first run's WTEND.
    void secondRunWithLowerRange() {
        FakeWindow w;
        w.type({.k = "1.4",
                .diameter = "1",
                .volume = "1000",
                .pressure = "10",
                .molwt = "28",
                .temperature = "30",
                .elapsed = ""});
        CALCSTATE s = play(w);
        const float firstMin = w.min;
        w.type({.k = "1.4",
                .diameter = "1",
                .volume = "1",
                .pressure = "10",
                .molwt = "28",
                .temperature = "30",
                .elapsed = ""});
        DEPRESSRATE(s, w, FAST);
        QVERIFY(w.max < firstMin);
        QVERIFY(!w.rangeRefused);
        QVERIFY(w.value >= w.min && w.value <= w.max);
    }

    // Whatever the length of the release, every shown step is one of the schedule, in order,
    // none beyond the end of the release, the last the schedule's last, and no NAN.
    // clang-format off
    void shownStepsOfTheSchedule_data() {
        QTest::addColumn<TypedInputs>("inputs");
        QTest::newRow("worked example") << TypedInputs{.k = "1.4", .diameter = "1", .volume = "10",
                                                       .pressure = "10", .molwt = "28",
                                                       .temperature = "30", .elapsed = ""};
        QTest::newRow("quarter seconds") << TypedInputs{.k = "1.4", .diameter = "5", .volume = "1",
                                                        .pressure = "10", .molwt = "28",
                                                        .temperature = "30", .elapsed = ""};
        QTest::newRow("long release, thinned") << TypedInputs{.k = "1.4", .diameter = "0.001",
                                                              .volume = "10", .pressure = "10",
                                                              .molwt = "28", .temperature = "30",
                                                              .elapsed = ""};
        // About 2.3E+21 s: the step count is at the ceiling of its integer type.
        QTest::newRow("step count at its ceiling")
            << TypedInputs{.k = "1.4", .diameter = "5.6e-10", .volume = "10", .pressure = "200",
                           .molwt = "28", .temperature = "30", .elapsed = ""};
        QTest::newRow("beyond any integer count")
            << TypedInputs{.k = "1.4", .diameter = "1e-30", .volume = "10", .pressure = "10",
                           .molwt = "28", .temperature = "30", .elapsed = ""};
    }
    // clang-format on
    void shownStepsOfTheSchedule() {
        QFETCH(TypedInputs, inputs);
        FakeWindow w;
        w.type(inputs);
        DisplayPace pace = FAST;
        pace.busyCount = [](CALCSTATE&) { return 0.0; }; // the steps matter here, not the pace
        CALCSTATE s = test::acceptedRecord();
        DEPRESSRATE(s, w, pace);
        QCOMPARE(w.messages.size(), std::size_t(0));
        const double step = STEPFOR(s.TDEPRESS);
        const std::vector<std::string> t = times(w);
        QVERIFY(!t.empty() && t.size() <= 500);
        // The captions have 15 digits: compare with the end as 15 digits give it.
        const auto shown = [](double x) { return std::strtod(NUMPLAIN(x).c_str(), nullptr); };
        const double end = shown(s.TDEPRESS);
        double previous = 0;
        for (const std::string& text : t) {
            const double x = std::strtod(text.c_str(), nullptr);
            QVERIFY2(std::isfinite(x) && x >= previous && x <= end, text.c_str());
            QVERIFY2(std::fmod(x, step) == 0 || x >= 1e15, text.c_str()); // a multiple of step
            previous = x;
        }
        // The schedule's last: no step of it lies between the last shown and the end.
        const double ulp = std::nextafter(s.TDEPRESS, INFINITY) - s.TDEPRESS;
        QVERIFY2(previous >= shown(s.TDEPRESS - step - 2 * ulp), t.back().c_str());
        for (const char* button : {"Cmdpressure", "CMDTEMP"})
            for (const std::string& c : captions(w, button))
                QVERIFY2(c.find("NAN") == std::string::npos && c.find("INF") == std::string::npos,
                         (std::string(button) + " " + c).c_str());
    }

    // A count slower than the bound allows (a debug build, a busy machine) shows fewer steps,
    // each with its full count, so that the run keeps to its bound.
    // clang-format off
    void slowCountShowsFewerSteps_data() {
        QTest::addColumn<double>("countSeconds");
        QTest::addColumn<int>("shown");
        QTest::newRow("fast enough") << 0.01 << 500;
        QTest::newRow("28 ms a count") << 0.028 << 428;
        QTest::newRow("70 ms a count") << 0.07 << 171;
        QTest::newRow("20 s a count: first and last") << 20.0 << 2;
    }
    // clang-format on
    void slowCountShowsFewerSteps() {
        QFETCH(double, countSeconds);
        QFETCH(int, shown);
        FakeWindow w;
        w.type({.k = "1.4",
                .diameter = "0.01",
                .volume = "10",
                .pressure = "10",
                .molwt = "28",
                .temperature = "30",
                .elapsed = ""});
        int counts = 0;
        double counted = 0;
        DisplayPace pace{0, 12};
        pace.busyCount = [&](CALCSTATE&) {
            ++counts;
            counted += countSeconds;
            return countSeconds; // as if the count took that long
        };
        // A clock that moves only by the waits: drawing takes no time, however busy the
        // machine, and the test does not sleep.
        double clock = 0;
        pace.now = [&clock] { return clock; };
        pace.wait = [&clock](double seconds) { clock += seconds; };
        CALCSTATE s = test::acceptedRecord();
        DEPRESSRATE(s, w, pace);
        const std::vector<std::string> t = times(w);
        QCOMPARE(int(t.size()), shown);
        QCOMPARE(counts, shown);
        QVERIFY2(counted <= std::max(12.0, 2 * countSeconds), qPrintable(QString::number(counted)));
        QCOMPARE(t.front(), std::string("0"));
        const double last = std::strtod(t.back().c_str(), nullptr);
        QVERIFY(last <= s.TDEPRESS && last + 250 > s.TDEPRESS);
    }

    // A very long release shows 500 evenly spread steps with the first and the last.
    void longScheduleSampled() {
        FakeWindow w;
        w.type({.k = "1.4",
                .diameter = "0.01",
                .volume = "10",
                .pressure = "10",
                .molwt = "28",
                .temperature = "30",
                .elapsed = ""});
        CALCSTATE s = play(w);
        const std::int64_t steps = stepCount(s.TDEPRESS);
        QVERIFY(steps > 500);
        const std::vector<std::string> t = times(w);
        QCOMPARE(t.size(), std::size_t(500));
        QCOMPARE(t.front(), std::string("0"));
        char last[32];
        std::snprintf(last, sizeof last, "%lld", static_cast<long long>((steps - 1) * 250));
        QCOMPARE(t.back(), std::string(last));
        QVERIFY(!w.rangeRefused);
    }
};

QTEST_APPLESS_MAIN(TestDisplay)
#include "tst_display.moc"
