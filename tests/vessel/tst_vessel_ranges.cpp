// SPDX-License-Identifier: GPL-3.0-or-later
// The range of each numeric option, as the option table lists it (and zephran-cli --help
// prints it), is the range its checks hold it to: at each bound and just outside it the text
// layer accepts or refuses as the text says, runVessel refuses the same value just outside,
// and every refusal names the option and states that range with the option's unit. The
// default discharge coefficient's text is the program's DISCHARGECOEF.

#include "model/factors.h"
#include "vessel/case.h"
#include "vessel/fielderror.h"
#include "vessel/options.h"
#include "vessel/result.h"
#include "vessel/vessel.h"
#include "vesselcases.h"

#include <QRegularExpression>
#include <QtTest>
#include <cfloat>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

using namespace zephran;
using namespace zephran::vessel;

namespace {

const VesselOption& option(const QString& name) {
    for (const VesselOption& o : VESSEL_OPTIONS)
        if (name == QLatin1String(o.name))
            return o;
    qFatal("no option %s", qPrintable(name));
}

// The shortest text that reads back to x.
QString text(double x) {
    for (int digits = 1; digits <= 17; ++digits) {
        const QString t = QString::number(x, 'g', digits);
        if (t.toDouble() == x)
            return t;
    }
    return QString::number(x, 'g', 17);
}

// A value of the option set directly on the case, in SI; false for an option whose case value
// is converted from its text's unit (mm, degC, bar), or that is not the case's.
bool setDirect(VesselCase& c, const QString& option, double x) {
    if (option == "inside-diameter")
        c.insideDiameter = x;
    else if (option == "length-to-diameter")
        c.insideDiameter = 0, c.lengthToDiameter = x;
    else if (option == "wall-density")
        c.wallMaterial = WallMaterial::Typed, c.wallDensity = x;
    else if (option == "wall-heat-capacity")
        c.wallMaterial = WallMaterial::Typed, c.wallHeatCapacity = x;
    else if (option == "outside-coefficient")
        c.outsideCoefficient = x;
    else if (option == "inside-coefficient")
        c.insideCoefficient = x;
    else if (option == "discharge-coefficient")
        c.dischargeCoefficient = x;
    else if (option == "end-time")
        c.endTime = x;
    else
        return false;
    return true;
}

} // namespace

class TestVesselRanges : public QObject {
    Q_OBJECT
private slots:
    // The texts as the table has always listed them.
    void rangeTextIsTheCheck_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("range");
        QTest::newRow("inside-diameter") << "inside-diameter"
                                         << "0.01 to 50";
        QTest::newRow("length-to-diameter") << "length-to-diameter"
                                            << "0.1 to 100";
        QTest::newRow("wall-thickness") << "wall-thickness"
                                        << "greater than 0 and at most 500";
        QTest::newRow("wall-density") << "wall-density"
                                      << "greater than 0 and at most 25000";
        QTest::newRow("wall-heat-capacity") << "wall-heat-capacity"
                                            << "greater than 0 and at most 10000";
        QTest::newRow("outside-coefficient") << "outside-coefficient"
                                             << "0 to 10000";
        QTest::newRow("inside-coefficient") << "inside-coefficient"
                                            << "0 to 10000";
        QTest::newRow("ambient") << "ambient"
                                 << "-200 to 700";
        QTest::newRow("back-pressure") << "back-pressure"
                                       << "greater than 0 and at most 1000";
        QTest::newRow("discharge-coefficient") << "discharge-coefficient"
                                               << "greater than 0 and at most 1";
        QTest::newRow("end-time") << "end-time"
                                  << "greater than 0 and at most 1e+09";
        QTest::newRow("target-time") << "target-time"
                                     << "greater than 0 and at most 1e+09";
    }
    void rangeTextIsTheCheck() {
        QFETCH(QString, option);
        QFETCH(QString, range);
        const VesselOption& o = ::option(option);
        QCOMPARE(QString::fromUtf8(o.range), range);

        // The bounds as the text gives them.
        static const QRegularExpression closed("^(\\S+) to (\\S+)$");
        static const QRegularExpression open("^greater than (\\S+) and at most (\\S+)$");
        QRegularExpressionMatch m = closed.match(range);
        const bool loOpen = !m.hasMatch();
        if (loOpen)
            m = open.match(range);
        QVERIFY(m.hasMatch());
        const QString loText = m.captured(1), hiText = m.captured(2);
        const double lo = loText.toDouble(), hi = hiText.toDouble();
        // The range as a refusal states it: the unit after each number.
        const QString unit = *o.unit ? QStringLiteral(" ") + QString::fromUtf8(o.unit) : QString();
        const QString stated = (loOpen ? "greater than " : "at least ") + loText + unit +
                               " and at most " + hiText + unit;

        const double below = lo == 0 ? -DBL_MIN : std::nextafter(lo, -INFINITY);
        const double above = std::nextafter(hi, INFINITY);
        const struct {
            double value;
            bool accepted;
        } trials[] = {{lo, !loOpen}, {below, false}, {hi, true}, {above, false}};
        for (const auto& t : trials) {
            const QString typed = text(t.value);
            OptionTexts texts{{option.toStdString(), typed.toStdString()}};
            // The wall's density and heat capacity go together.
            if (option == "wall-density")
                texts["wall-heat-capacity"] = "500";
            if (option == "wall-heat-capacity")
                texts["wall-density"] = "7800";
            const CaseFromTexts r = caseFromTexts(testcases::nitrogenRun(), texts);
            const QByteArray what = (option + " " + typed).toUtf8();
            if (t.accepted) {
                QVERIFY2(r.vesselCase && r.errors.empty(),
                         r.errors.empty() ? what.constData() : r.errors[0].message.c_str());
                continue;
            }
            QVERIFY2(!r.vesselCase && r.errors.size() == 1, what.constData());
            const FieldError& e = r.errors[0];
            QCOMPARE(QString::fromStdString(e.option), option);
            QCOMPARE(QString::fromStdString(e.range), stated);
            const QString message = QString::fromStdString(e.message);
            QVERIFY2(message.contains("(" + option + ") must be " + stated + "; it is " + typed),
                     qPrintable(message));

            // runVessel holds the case's own value to the same range, in the same words.
            VesselCase c = testcases::nitrogenRun();
            if (!setDirect(c, option, t.value))
                continue;
            const VesselResult run = runVessel(c);
            QCOMPARE(run.status, VesselStatus::Refused);
            QCOMPARE(QString::fromStdString(run.input), option);
            QCOMPARE(QString::fromStdString(run.range), stated);
            QVERIFY2(QString::fromStdString(run.message).contains(stated), run.message.c_str());
        }
    }

    // Every refusal, whatever its source (the checks, the geometry, the gas, the start of the
    // run), is one FieldError: the option, and a message that names it and states the range.
    void refusalIsOneFieldError_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("range");
        QTest::newRow("a range") << 0 << "wall-thickness"
                                 << "greater than 0 mm and at most 500 mm";
        QTest::newRow("the geometry") << 1 << "inside-diameter"
                                      << "at most 1.563 m";
        QTest::newRow("the hole") << 2 << "hole"
                                  << "less than the inside diameter of 273 mm";
        QTest::newRow("a mole fraction") << 3 << "gas"
                                         << "greater than 0 and at most 1";
        QTest::newRow("the mole fractions") << 4 << "gas"
                                            << "add up to 1 within 1e-06";
        QTest::newRow("the end pressure") << 5 << "end-pressure"
                                          << "above the back pressure of 1.013 bar abs and below "
                                             "the initial pressure of 150 bar abs";
        QTest::newRow("the start") << 6 << "pressure"
                                   << "above the end pressure of 1.115 bar abs";
    }
    void refusalIsOneFieldError() {
        QFETCH(int, which);
        QFETCH(QString, option);
        QFETCH(QString, range);
        VesselCase c = testcases::nitrogenRun();
        switch (which) {
        case 0: c.wallThickness = 0; break;
        case 1:
            c.heads = Heads::Elliptical;
            c.insideDiameter = 2;
            c.volume = 1;
            break;
        case 2: c.holeDiameter = 0.3; break;
        case 3: c.components = {{"methane", 1.5}}; break;
        case 4: c.components = {{"methane", 0.5}, {"ethane", 0.4}}; break;
        case 5: c.endPressure = 200e5; break;
        case 6:
            // The fixed model's law ends at its own end pressure, 2328 lbf/ft2.
            c.gasModel = GasModel::Ideal;
            c.fixedModelLaw = true;
            c.initialPressure = 1.05e5;
            break;
        }
        const VesselResult r = runVessel(c);
        QCOMPARE(r.status, VesselStatus::Refused);
        const FieldError e = r.error();
        QCOMPARE(QString::fromStdString(e.option), option);
        QCOMPARE(e.message, r.message);
        QCOMPARE(QString::fromStdString(e.range), range);
        QVERIFY2(QString::fromStdString(e.message).contains(QString::fromStdString(e.range)),
                 e.message.c_str());
        QVERIFY(!e.range.empty());
        QVERIFY2(QString::fromStdString(e.message).contains("(" + option + ")"), e.message.c_str());
    }

    // The default discharge coefficient is DISCHARGECOEF, and its text in the table (and in
    // --help) reads "0.72" and back to it.
    void dischargeCoefficientDefault() {
        const VesselOption& o = option("discharge-coefficient");
        QCOMPARE(QString::fromUtf8(o.defaultText), QStringLiteral("0.72"));
        QCOMPARE(std::stod(o.defaultText), DISCHARGECOEF);
        QCOMPARE(VesselCase{}.dischargeCoefficient, DISCHARGECOEF);
        const CaseFromTexts r = caseFromTexts(VesselCase{}, {{"discharge-coefficient", ""}});
        QCOMPARE(r.vesselCase->dischargeCoefficient, DISCHARGECOEF);
    }
};

QTEST_APPLESS_MAIN(TestVesselRanges)
#include "tst_vessel_ranges.moc"
