// SPDX-License-Identifier: GPL-3.0-or-later
// The literature reference table of docs/validation.md (Crowl and Louvar's choked-flow
// equation, the free batch expansion of Bird, Stewart and Lightfoot, the published choked-tank
// example), the program's unit factors against exact ones, and the measured nitrogen blowdown
// of Haque et al. (1992) (docs/validation/data/); and that docs/validation.md is exactly what
// tools/validation renders, so that every number in it comes from this code.

#include "report.h"

#include <QtTest>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <string>

using namespace zephran;
using namespace zephran::validation;

namespace {
const std::string SOURCE = ZEPHRAN_SOURCE_DIR;
const std::string DATA = SOURCE + "/docs/validation/data";

QByteArray text(const char* what, double value) {
    return QByteArray(what) + " " + QByteArray::number(value, 'g', 6);
}

double measuredAt(const std::vector<Point>& pts, double t) { return interpolate(pts, t); }
} // namespace

class TestValidationLiterature : public QObject {
    Q_OBJECT
private slots:
    // ---- the nitrogen run's conditions as the program's inputs --------------------------
    void nitrogenConditionsAsInputs() {
        const TypedInputs t = haqueTyped();
        QCOMPARE(t.k, std::string("1.4"));
        QCOMPARE(t.diameter, std::string("0.25")); // 6.35 mm
        QCOMPARE(t.volume, std::string("0.0892"));
        QCOMPARE(t.pressure, std::string("151.957"));  // 150 bar abs, atmosphere 1 kgf/cm2
        QCOMPARE(t.temperature, std::string("14.85")); // 288 K
        QCOMPARE(t.molwt, std::string("28.013"));
        const CALCSTATE s = haqueState();
        QVERIFY(std::fabs(relDev(s.PRES0 * psfPa() / BAR_PA, 150)) < 5e-6);
        QVERIFY(std::fabs(s.TEMP0 - 518.73) < 1e-9);
        QVERIFY(std::fabs(s.TEMP0 / 1.8 - 288.183) < 1e-3); // 492 for 0 degC
        // The program's display turned back into the run's units gives the run's state.
        QVERIFY(std::fabs(shownBarAbs(s.PRES0) - 150) < 1e-3);
        QVERIFY(std::fabs(shownKelvin(s.TEMP0) - 288) < 1e-9);
        QVERIFY(std::fabs(s.TDEPRESS - 99.05) < 0.01);
        QVERIFY(std::fabs(WTKG(s.WT0) - 15.66) < 0.005);
        QVERIFY(std::fabs(endPresBar() - 1.1147) < 1e-4);
    }

    void measuredDataAreThere() {
        const HaqueSeries d = haqueData({DATA});
        QCOMPARE(d.pres.size(), std::size_t(21));
        QCOMPARE(d.temp.size(), std::size_t(21));
        QCOMPARE(d.pres.front().value, 150.02);
        QCOMPARE(d.temp.front().value, 288.67);
        for (std::size_t i = 1; i < d.pres.size(); ++i) {
            QVERIFY(d.pres[i].t > d.pres[i - 1].t);
            QVERIFY(d.pres[i].value < d.pres[i - 1].value);
        }
        QVERIFY(std::filesystem::exists(DATA + "/README.md")); // the data's source
    }

    // ---- the program against the measured pressure ----------------------------------------
    void pressureAgainstMeasurement() {
        const HaqueSeries d = haqueData({DATA});
        const CALCSTATE s = haqueState();
        for (const Point& p : d.pres) {
            if (p.t < 1 || p.t > s.TDEPRESS)
                continue;
            CALCSTATE a = s;
            STATEAT(a, p.t);
            const double dev = relDev(shownBarAbs(a.PRES), p.value);
            // The ideal model is slower than the vessel at first and faster later (wall heat).
            if (p.t < 21)
                QVERIFY2(dev > 0 && dev < 0.15, text("early deviation", dev));
            else
                QVERIFY2(dev < 0 && dev > -0.40, text("late deviation", dev));
        }
        // The program's curve ends at 2328 lbf/ft2, while the vessel is still well above it.
        CALCSTATE a = s;
        STATEAT(a, s.TDEPRESS);
        QVERIFY(std::fabs(shownBarAbs(a.PRES) - endPresBar()) < 1e-5);
        QVERIFY(measuredAt(d.pres, s.TDEPRESS) > 1.5 * endPresBar());
        // Choked flow into 1.013 bar ends before the program's end pressure is reached.
        const Haque h;
        QVERIFY(endPresBar() < h.ambientBar * criticalRatio(h.k));
    }

    void temperatureAgainstMeasurement() {
        const HaqueSeries d = haqueData({DATA});
        const CALCSTATE s = haqueState();
        const Haque h;
        double minMeasured = 1e9;
        for (const Point& p : d.temp) {
            const double isen =
                h.t0K * std::pow(measuredAt(d.pres, p.t) / h.p0Bar, (h.k - 1) / h.k);
            if (p.t < 11) {
                // At first the gas expands nearly isentropically, as the model says.
                QVERIFY2(std::fabs(p.value - isen) < 2, text("isentropic early", p.value - isen));
                CALCSTATE a = s;
                STATEAT(a, p.t);
                QVERIFY(std::fabs(shownKelvin(a.TEMP) - p.value) < 7);
            }
            if (p.t > 20) {
                // Then the wall heats it: warmer than isentropic, and warmer than the program.
                QVERIFY(p.value - isen > 8);
                if (p.t <= s.TDEPRESS) {
                    CALCSTATE a = s;
                    STATEAT(a, p.t);
                    QVERIFY(shownKelvin(a.TEMP) < p.value);
                }
            }
            minMeasured = std::fmin(minMeasured, p.value);
        }
        QVERIFY(minMeasured > 185 && minMeasured < 190);
        // The program's ideal gas ends below nitrogen's normal boiling point.
        QVERIFY(shownKelvin(s.TEMPEND) < N2_TB);
        QVERIFY(std::fabs(shownKelvin(s.TEMPEND) - 70.84) < 0.01);
    }

    void realGasAndWall() {
        QVERIFY(std::fabs(pengRobinsonZ(288, 1e5) - 1) < 1e-3);
        const double z0 = pengRobinsonZ(288, 150e5);
        QVERIFY(z0 > 0.98 && z0 < 1.01);
        QVERIFY(pengRobinsonZ(200, 40e5) < 0.93);
        Values v;
        haqueValues({DATA}, v);
        QCOMPARE(v["heat_ratio"], std::string("11"));
    }

    // ---- the reference table from the literature ---------------------------------------------
    // The rows, each with its source and the reasons for its expected deviation and allowance,
    // are those of literatureChecks() (tools/validation/literature.cpp), which docs/validation.md
    // shows as its reference table: Crowl and Louvar's choked-flow equation, the free batch
    // expansion of Bird, Stewart and Lightfoot (15.5), and the published choked-tank example.
    // clang-format off
    void literatureReferences_data() {
        QTest::addColumn<double>("program");
        QTest::addColumn<double>("reference");
        QTest::addColumn<double>("expected");
        QTest::addColumn<double>("allowance");
        for (const LiteratureCheck& c : literatureChecks())
            QTest::newRow(c.name.c_str()) << c.program << c.reference << c.expected << c.allowance;
    }
    // clang-format on
    // The program is as far from each reference as the known differences make it, and no more.
    void literatureReferences() {
        QFETCH(double, program);
        QFETCH(double, reference);
        QFETCH(double, expected);
        QFETCH(double, allowance);
        QVERIFY(program > 0 && reference > 0);
        const double dev = program / reference - 1;
        QVERIFY2(std::fabs(dev - expected) <= allowance, text("deviation", dev) +
                                                             text(", expected", expected) +
                                                             text(", allowed", allowance));
    }

    // The time constant of the choked-tank example, V / (A c0 C*), reproduces its printed
    // 31.95 s only with the hole of 3/32 in that the printed 0.0938 in stands for: the printed
    // hole gives a time constant outside the printed rounding.
    void chokedTankHoleIsThreeThirtySeconds() {
        const double rounding = printedRounding(TANK_TAU_PRINTED, 0.01);
        QVERIFY(std::fabs(timeConstant(chokedTankVessel(TANK_HOLE_IN)) / TANK_TAU_PRINTED - 1) <
                rounding);
        QVERIFY(std::fabs(timeConstant(chokedTankVessel(TANK_HOLE_PRINTED_IN)) / TANK_TAU_PRINTED -
                          1) > 2 * rounding);
    }

    void unitFactorsAgainstExact() {
        QVERIFY(std::fabs(exactPsfPerKgfcm2() - 2048.1614) < 1e-4);
        QVERIFY(std::fabs(exactFt3PerM3() - 35.3146667) < 1e-6);
        QVERIFY(std::fabs(exactGasConstFps() - 1545.35) < 0.01);
        QVERIFY(std::fabs(exactGc() - 32.174) < 1e-3);
        QVERIFY(std::fabs(exactFactors().atmKgfcm2 - 1.0332) < 1e-4);
        const Factors p = programFactors();
        QCOMPARE(p.kgPerLb, 0.454);
        QCOMPARE(p.degR0, 492.0);
        QCOMPARE(p.pi, 22.0 / 7.0);
        // Each factor alone, worked example: 0.454 puts the weights 0.09 % high; the
        // atmosphere of 1 kgf/cm2 makes the largest difference.
        const Typed in = typedOf(workedExampleCase());
        const ModelOut prog = closedForm(in, p, 120);
        Factors kg = p;
        kg.kgPerLb = LB_KG;
        QVERIFY(std::fabs(relDev(prog.wt0Kg, closedForm(in, kg, 120).wt0Kg) - (0.454 / LB_KG - 1)) <
                1e-12);
        Factors atm = p;
        atm.atmKgfcm2 = exactFactors().atmKgfcm2;
        const double atmTd = std::fabs(relDev(prog.tdepress, closedForm(in, atm, 120).tdepress));
        for (auto change : {+[](Factors& f) { f.pi = PI; }, +[](Factors& f) { f.degR0 = 491.67; },
                            +[](Factors& f) { f.r = exactGasConstFps(); },
                            +[](Factors& f) { f.gc = exactGc(); }}) {
            Factors g = p;
            change(g);
            QVERIFY(std::fabs(relDev(prog.tdepress, closedForm(in, g, 120).tdepress)) < atmTd);
        }
    }

    // ---- the document -----------------------------------------------------------------------
    // Marks and values match one to one: a mark without a value and a value that no mark uses
    // are both errors, so that no number is computed for the document and left out of it.
    void renderNeedsMarksAndValuesToMatch() {
        QCOMPARE(render("a {{x}} b\n{{t}}\n", {{"x", "1"}, {"t", "| r |\n"}}),
                 std::string("a 1 b\n| r |\n"));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, render("a {{x}}", {{"x", "1"}, {"y", "2"}}));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, render("a {{x}} {{y}}", {{"x", "1"}}));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, render("a {{x", {{"x", "1"}}));
    }

    // docs/validation.md is what the committed code renders from its template: every number
    // in it is produced by the report sources of tools/validation.
    void documentIsWhatTheCodeRenders() {
        const std::string rendered = renderDocument(SOURCE);
        const std::string committed = readText(SOURCE + "/docs/validation.md");
        if (rendered != committed) {
            std::size_t i = 0;
            while (i < rendered.size() && i < committed.size() && rendered[i] == committed[i])
                ++i;
            const std::size_t from = i < 80 ? 0 : i - 80;
            QFAIL(("docs/validation.md differs from the rendering (regenerate with "
                   "tools/validation/regenerate.sh) at character " +
                   std::to_string(i) + ":\n  rendered:  " + rendered.substr(from, 160) +
                   "\n  committed: " + committed.substr(from, 160))
                      .c_str());
        }
        for (const char* png : {"pressure.png", "temperature.png"})
            QVERIFY2(std::filesystem::exists(SOURCE + "/docs/validation/" + png), png);
    }
};

QTEST_APPLESS_MAIN(TestValidationLiterature)
#include "tst_validation_literature.moc"
