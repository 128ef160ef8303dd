// SPDX-License-Identifier: GPL-3.0-or-later
// The vessel model's inputs: option texts read into a case, and bad input refused with a
// message naming the input and its allowed range, by the text layer and by runVessel itself,
// never a NaN or a hang.

#include "vessel/adapter.h"
#include "vessel/case.h"
#include "vessel/options.h"
#include "vessel/result.h"
#include "vessel/vessel.h"
#include "vesselcases.h"

#include <QtTest>
#include <cmath>
#include <limits>

using namespace zephran::vessel;

Q_DECLARE_METATYPE(zephran::vessel::VesselCase)

namespace {

VesselCase base() { return caseFromTyped({"1.4", "1", "10", "10", "28", "30", ""}); }

} // namespace

class TestVesselInputs : public QObject {
    Q_OBJECT
private slots:
    // The seven inputs give the fixed model's initial gas: 10 kgf/cm2 g with its atmosphere of
    // 1 kgf/cm2, as its 2048.16 lbf/ft2 per kgf/cm2 makes it; 30 degC with its 492 degR at
    // 0 degC; 10 m3 with its 35.3147 ft3 per m3.
    void baseIsTheFixedModelsGas() {
        const VesselCase c = base();
        QVERIFY(std::fabs(c.initialPressure / (11 * 2048.16 * PA_PER_PSF) - 1) < 1e-12);
        QVERIFY(std::fabs(c.initialTemperature - (30 * 1.8 + 492) / 1.8) < 1e-9);
        QVERIFY(std::fabs(c.volume / (10 * 35.3147 * M3_PER_FT3) - 1) < 1e-12);
        QCOMPARE(c.gasModel, GasModel::Ideal);
        QCOMPARE(c.k, 1.4);
    }

    void everyOptionApplied() {
        const OptionTexts t{{"gas", "methane:0.91, ethane:0.09"},
                            {"inside-diameter", "1.2"},
                            {"heads", "elliptical"},
                            {"orientation", "horizontal"},
                            {"wall-thickness", " 12.5 "},
                            {"wall-density", "7900"},
                            {"wall-heat-capacity", "480"},
                            {"outside-coefficient", "0"},
                            {"inside-coefficient", "250"},
                            {"ambient", "-10"},
                            {"back-pressure", "2"},
                            {"discharge-coefficient", "0.61"},
                            {"end-pressure", "3"},
                            {"end-time", "600"},
                            {"target-pressure", "5.5"},
                            {"target-time", "300"}};
        const CaseFromTexts r = caseFromTexts(base(), t);
        QVERIFY2(r.errors.empty(), r.errors.empty() ? "" : r.errors[0].message.c_str());
        const VesselCase& c = *r.vesselCase;
        QCOMPARE(c.gasModel, GasModel::PengRobinson);
        QCOMPARE(c.components.size(), std::size_t(2));
        QCOMPARE(c.components[1].name, std::string("ethane"));
        QCOMPARE(c.components[1].moleFraction, 0.09);
        QCOMPARE(c.molecularWeight, 28.0); // the typed one, for the fixed model's sizing
        QCOMPARE(c.insideDiameter, 1.2);
        QCOMPARE(c.heads, Heads::Elliptical);
        QCOMPARE(c.orientation, Orientation::Horizontal);
        QCOMPARE(c.wallThickness, 0.0125);
        QCOMPARE(c.wallMaterial, WallMaterial::Typed);
        QCOMPARE(c.wallDensity, 7900.0);
        QCOMPARE(c.wallHeatCapacity, 480.0);
        QCOMPARE(c.outsideCoefficient, 0.0);
        QCOMPARE(*c.insideCoefficient, 250.0);
        QCOMPARE(*c.ambientTemperature, 263.15);
        QCOMPARE(c.backPressure, 2e5);
        QCOMPARE(c.dischargeCoefficient, 0.61);
        QCOMPARE(*c.endPressure, 3e5);
        QCOMPARE(*c.endTime, 600.0);
        QCOMPARE(*c.targetPressure, 5.5e5);
        QCOMPARE(*r.sizing.pressure, 5.5e5);
        QCOMPARE(r.sizing.time, 300.0);
        // Empty texts take the defaults.
        const CaseFromTexts d = caseFromTexts(base(), {{"heads", ""}, {"gas", " "}});
        QVERIFY(d.errors.empty());
        QCOMPARE(d.vesselCase->heads, Heads::Flat);
        QCOMPARE(d.vesselCase->gasModel, GasModel::Ideal);
        QCOMPARE(d.vesselCase->dischargeCoefficient, 0.72);
        QCOMPARE(d.vesselCase->backPressure, 101325.0);
        QCOMPARE(d.vesselCase->outsideCoefficient, 5.0);
        QCOMPARE(d.vesselCase->lengthToDiameter, 3.0);
    }

    // Each bad text: the option it names, and words its message must hold (the input, its
    // range, what was typed).
    void badTextsNamed_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("named"); // the option the error names
        QTest::addColumn<QStringList>("words");
        QTest::newRow("negative thickness")
            << "wall-thickness"
            << "-3"
            << "wall-thickness"
            << QStringList{"wall thickness", "greater than 0 mm", "at most 500 mm", "-3"};
        QTest::newRow("thickness not a number")
            << "wall-thickness"
            << "12,5"
            << "wall-thickness" << QStringList{"must be a number", "12,5"};
        QTest::newRow("fractions short of 1")
            << "gas"
            << "methane:0.9,ethane:0.09"
            << "gas" << QStringList{"add up to 1 within 1e-06", "0.99"};
        QTest::newRow("fractions 1 within 1e-6 are taken") << "gas"
                                                           << "methane:0.9100005,ethane:0.09"
                                                           << "" << QStringList{};
        QTest::newRow("unknown gas")
            << "gas"
            << "xenon"
            << "gas" << QStringList{"xenon", "not in the table", "carbon-dioxide"};
        QTest::newRow("mixture part without a fraction")
            << "gas"
            << "methane:0.5,ethane"
            << "gas" << QStringList{"ethane", "name:fraction"};
        QTest::newRow("fraction above 1")
            << "gas"
            << "methane:1.5"
            << "gas" << QStringList{"mole fraction of methane", "at most 1"};
        QTest::newRow("unknown heads") << "heads"
                                       << "round"
                                       << "heads" << QStringList{"flat, elliptical", "round"};
        QTest::newRow("density without heat capacity")
            << "wall-density"
            << "7800"
            << "wall-heat-capacity" << QStringList{"give both"};
        QTest::newRow("discharge coefficient above 1")
            << "discharge-coefficient"
            << "1.2"
            << "discharge-coefficient" << QStringList{"greater than 0", "at most 1", "1.2"};
        QTest::newRow("infinite end time") << "end-time"
                                           << "inf"
                                           << "end-time" << QStringList{"must be a number"};
        QTest::newRow("ambient below -200 degC") << "ambient"
                                                 << "-300"
                                                 << "ambient" << QStringList{"at least -200 degC"};
        QTest::newRow("unknown pressure unit")
            << "pressure-unit"
            << "psi"
            << "pressure-unit" << QStringList{"bar-abs, bar-g", "psi"};
        QTest::newRow("back pressure of no bar abs")
            << "back-pressure"
            << "0"
            << "back-pressure" << QStringList{"greater than 0 bar abs", "at most 1000 bar abs"};
        QTest::newRow("an option the model has not") << "wall-colour"
                                                     << "red"
                                                     << "" << QStringList{"no option wall-colour"};
    }
    void badTextsNamed() {
        QFETCH(QString, option);
        QFETCH(QString, text);
        QFETCH(QString, named);
        QFETCH(QStringList, words);
        const CaseFromTexts r = caseFromTexts(base(), {{option.toStdString(), text.toStdString()}});
        if (words.isEmpty()) {
            QVERIFY2(r.errors.empty(), r.errors.empty() ? "" : r.errors[0].message.c_str());
            QVERIFY(r.vesselCase.has_value());
            return;
        }
        QVERIFY(!r.vesselCase);
        QCOMPARE(r.errors.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(r.errors[0].option), named);
        const QString m = QString::fromStdString(r.errors[0].message);
        if (!named.isEmpty())
            QVERIFY2(m.contains("(" + named + ")"), qPrintable(m));
        for (const QString& w : words)
            QVERIFY2(m.contains(w), qPrintable(m));
    }

    // The back, end and target pressures in the unit chosen: bar abs as typed, bar g above
    // the standard atmosphere of 101325 Pa; every other input keeps its own unit.
    void pressuresInTheUnitChosen_data() {
        QTest::addColumn<QString>("unit"); // empty: the default
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("pa");
        QTest::newRow("default bar abs, back") << ""
                                               << "back-pressure"
                                               << "2" << 2e5;
        QTest::newRow("bar abs, end") << "bar-abs"
                                      << "end-pressure"
                                      << "3.5" << 3.5e5;
        QTest::newRow("bar g, back at the atmosphere") << "bar-g"
                                                       << "back-pressure"
                                                       << "0" << 101325.0;
        QTest::newRow("bar g, below the atmosphere") << "bar-g"
                                                     << "back-pressure"
                                                     << "-0.5" << 51325.0;
        QTest::newRow("bar g, end") << "bar-g"
                                    << "end-pressure"
                                    << "2" << 301325.0;
        QTest::newRow("bar g, target") << "bar-g"
                                       << "target-pressure"
                                       << "5" << 601325.0;
    }
    void pressuresInTheUnitChosen() {
        QFETCH(QString, unit);
        QFETCH(QString, option);
        QFETCH(QString, text);
        QFETCH(double, pa);
        OptionTexts t{{option.toStdString(), text.toStdString()}};
        if (!unit.isEmpty())
            t["pressure-unit"] = unit.toStdString();
        const CaseFromTexts r = caseFromTexts(base(), t);
        QVERIFY2(r.errors.empty(), r.errors.empty() ? "" : r.errors[0].message.c_str());
        const VesselCase& c = *r.vesselCase;
        const double got = option == "back-pressure"  ? c.backPressure
                           : option == "end-pressure" ? *c.endPressure
                                                      : *c.targetPressure;
        QCOMPARE(got, pa);
        if (option == "target-pressure")
            QCOMPARE(*r.sizing.pressure, pa);
        // The initial pressure is the main window's, whatever the unit.
        QCOMPARE(c.initialPressure, base().initialPressure);
    }

    // Under bar g a pressure's range and message are in bar g: no more than the absolute range
    // less the atmosphere, and a vacuum is refused as in bar abs.
    void gaugePressureRefusedInBarG_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("a full vacuum")
            << "-1.01325"
            << QStringList{"back pressure", "greater than -1.01325 bar g", "-1.01325"};
        QTest::newRow("above 1000 bar abs")
            << "999" << QStringList{"at most 998.98675 bar g", "999"};
    }
    void gaugePressureRefusedInBarG() {
        QFETCH(QString, text);
        QFETCH(QStringList, words);
        const CaseFromTexts r = caseFromTexts(
            base(), {{"pressure-unit", "bar-g"}, {"back-pressure", text.toStdString()}});
        QVERIFY(!r.vesselCase);
        QCOMPARE(r.errors.size(), std::size_t(1));
        QCOMPARE(r.errors[0].option, std::string("back-pressure"));
        const QString m = QString::fromStdString(r.errors[0].message);
        for (const QString& w : words)
            QVERIFY2(m.contains(w), qPrintable(m));
        QVERIFY2(!m.contains("bar abs"), qPrintable(m));
    }

    // runVessel refuses a bad case itself, naming the input: the checks do not rely on the
    // text layer, and cross-checks (the end pressure against the start) are its own.
    void runRefusesBadCases_data() {
        QTest::addColumn<VesselCase>("c");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("word");
        const VesselCase n2 = testcases::nitrogenRun();
        const double nan = std::numeric_limits<double>::quiet_NaN();
        VesselCase c = n2;
        c.wallThickness = -0.002;
        QTest::newRow("negative thickness") << c << "wall-thickness"
                                            << "greater than 0 mm";
        c = n2;
        c.components = {{"methane", 0.5}, {"ethane", 0.4}};
        QTest::newRow("fractions short of 1") << c << "gas"
                                              << "add up to 1";
        c = n2;
        c.components = {{"krypton", 1}};
        QTest::newRow("unknown gas") << c << "gas"
                                     << "not in the table";
        c = n2;
        c.endPressure = 200e5;
        QTest::newRow("end pressure above the start")
            << c << "end-pressure"
            << "below the initial pressure of 150 bar abs";
        c = n2;
        c.endPressure = 0.5e5;
        QTest::newRow("end pressure below the back pressure") << c << "end-pressure"
                                                              << "above";
        c = n2;
        c.volume = nan;
        QTest::newRow("NaN volume") << c << "volume"
                                    << "the volume";
        c = n2;
        c.holeDiameter = 0.5;
        QTest::newRow("hole wider than the vessel") << c << "hole"
                                                    << "inside diameter";
        c = n2;
        c.initialTemperature = 20;
        QTest::newRow("real gas below 50 K") << c << "temperature"
                                             << "-223.15 degC";
        c = n2;
        c.backPressure = 200e5;
        QTest::newRow("back pressure above the start") << c << "pressure"
                                                       << "above the back";
        c = n2;
        c.endTime = -1;
        QTest::newRow("negative end time") << c << "end-time"
                                           << "greater than 0 s";
        c = n2;
        c.samples = 1;
        QTest::newRow("one sample") << c << "samples"
                                    << "at least 2";
    }
    void runRefusesBadCases() {
        QFETCH(VesselCase, c);
        QFETCH(QString, input);
        QFETCH(QString, word);
        const VesselResult r = runVessel(c);
        QCOMPARE(r.status, VesselStatus::Refused);
        QCOMPARE(QString::fromStdString(r.input), input);
        const QString m = QString::fromStdString(r.message);
        QVERIFY2(m.contains(word), qPrintable(m));
        QVERIFY2(m.contains("(" + input + ")"), qPrintable(m));
        QVERIFY(r.series.empty());
    }

    // Extreme but valid cases run to a status, never to NaN in an ok result.
    void extremesGiveNumbersOrAStatus_data() {
        QTest::addColumn<VesselCase>("c");
        VesselCase c = testcases::nitrogenRun();
        c.holeDiameter = 1e-6; // 1 micrometre: a very long run
        QTest::newRow("pinhole") << c;
        c = testcases::nitrogenRun();
        c.holeDiameter = 0.27;
        QTest::newRow("hole as wide as the vessel") << c;
        c = testcases::nitrogenRun();
        c.initialPressure = 999e5;
        QTest::newRow("999 bar") << c;
        c = testcases::nitrogenRun(GasModel::Ideal);
        c.k = 1.0001;
        c.wallThickness = 0.5;
        QTest::newRow("k near 1, thick wall") << c;
        c = testcases::nitrogenRun();
        c.insideCoefficient = 10000;
        c.wallThickness = 1e-5;
        QTest::newRow("thin foil wall, strong coupling") << c;
    }
    void extremesGiveNumbersOrAStatus() {
        QFETCH(VesselCase, c);
        const VesselResult r = runVessel(c);
        QVERIFY(!r.message.empty() || r.status == VesselStatus::Ok);
        if (r.status != VesselStatus::Ok)
            return;
        for (const Sample& s : r.series)
            QVERIFY(std::isfinite(s.pressure) && std::isfinite(s.gasTemperature) &&
                    std::isfinite(s.wallTemperature) && std::isfinite(s.gasMass) &&
                    std::isfinite(s.releaseRate));
        QVERIFY(std::isfinite(r.events.massReleased));
    }
};

QTEST_APPLESS_MAIN(TestVesselInputs)
#include "tst_vessel_inputs.moc"
