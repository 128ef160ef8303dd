// SPDX-License-Identifier: GPL-3.0-or-later
// The conducting wall: its finite volumes against the series solutions of conduction with a
// step change of the surface temperature (a slab and a cylinder shell), its heat against its
// materials' tables, and the materials themselves.

#include "vessel/options.h"
#include "vessel/stiffstepper.h"
#include "vessel/vessel.h"
#include "vessel/wall.h"
#include "vessel/wallmaterials.h"
#include "vesselcases.h"

#include <QtTest>
#include <cmath>
#include <functional>

using namespace zephran::vessel;

namespace {

constexpr double PI = 3.14159265358979323846;

// Conduction alone: the inner surface held at ts from t = 0 (its node fixed), the outer
// surface insulated; integrated by the blowdown's stiff stepper to tight tolerances.
std::vector<double> stepResponse(const ConductingWall& w, double ti, double ts, double tEnd) {
    const int n = w.nodes();
    std::vector<double> x(n, ti);
    x[0] = ts;
    StiffStepper s(n, 1e-8, 1e-10, [&](const double* t, double* d) {
        w.rates(t, 0, 0, d);
        d[0] = 0;
        return true;
    });
    s.initialize(x.data(), 0, 1e-4);
    s.setStopTime(tEnd);
    while (s.currentTime() < tEnd)
        s.doStep();
    s.calcState(tEnd, x.data());
    return x;
}

// Carslaw and Jaeger, Conduction of Heat in Solids, 2nd ed. (1959), sec. 3.3: the slab
// 0 < x < l, its face x = 0 held at ts from t = 0, the face x = l insulated, initially ti:
//   (T - ts)/(ti - ts) = sum_n 4/((2n+1) pi) sin((2n+1) pi x/(2l)) exp(-(2n+1)^2 pi^2 a t/(4l^2)).
double slabExact(double x, double l, double alpha, double t, double ti, double ts) {
    double sum = 0;
    for (int n = 0; n < 400; ++n) {
        const double m = (2 * n + 1) * PI / 2;
        sum += 2 / m * std::sin(m * x / l) * std::exp(-m * m * alpha * t / (l * l));
    }
    return ts + (ti - ts) * sum;
}

// Carslaw and Jaeger, sec. 13.4: the hollow cylinder a < r < b, r = a held at ts, r = b
// insulated, initially ti: (T - ts)/(ti - ts) = sum_n c_n R_n(r) exp(-alpha lambda_n^2 t), with
// R_n(r) = J0(lambda r) Y0(lambda a) - Y0(lambda r) J0(lambda a), the lambda_n the roots of
// R_n'(b) = 0, that is J1(lambda b) Y0(lambda a) - Y1(lambda b) J0(lambda a) = 0, and
// c_n = int r R_n dr / int r R_n^2 dr over [a, b] (the eigenfunctions are orthogonal with weight
// r).
class ShellExact {
public:
    ShellExact(double a, double b, int terms) : a_(a), b_(b) {
        const auto g = [&](double l) {
            return std::cyl_bessel_j(1, l * b) * std::cyl_neumann(0, l * a) -
                   std::cyl_neumann(1, l * b) * std::cyl_bessel_j(0, l * a);
        };
        const double dl = PI / (40 * (b - a));
        double lo = dl / 10, glo = g(lo);
        while (static_cast<int>(lambda_.size()) < terms) {
            const double hi = lo + dl, ghi = g(hi);
            if ((glo > 0) != (ghi > 0)) {
                double x0 = lo, x1 = hi, g0 = glo;
                for (int i = 0; i < 100; ++i) {
                    const double m = (x0 + x1) / 2, gm = g(m);
                    ((gm > 0) == (g0 > 0) ? x0 : x1) = m;
                    if ((gm > 0) == (g0 > 0))
                        g0 = gm;
                }
                lambda_.push_back((x0 + x1) / 2);
            }
            lo = hi, glo = ghi;
        }
        for (double l : lambda_) {
            // Simpson's rule on 2000 intervals.
            double num = 0, den = 0;
            const int m = 2000;
            for (int i = 0; i <= m; ++i) {
                const double r = a + (b - a) * i / m;
                const double w = (i == 0 || i == m) ? 1 : (i % 2 ? 4 : 2);
                const double rn = shape(l, r);
                num += w * r * rn;
                den += w * r * rn * rn;
            }
            coef_.push_back(num / den);
        }
    }
    double at(double r, double alpha, double t, double ti, double ts) const {
        double sum = 0;
        for (std::size_t n = 0; n < lambda_.size(); ++n)
            sum += coef_[n] * shape(lambda_[n], r) * std::exp(-alpha * lambda_[n] * lambda_[n] * t);
        return ts + (ti - ts) * sum;
    }

private:
    double shape(double l, double r) const {
        return std::cyl_bessel_j(0, l * r) * std::cyl_neumann(0, l * a_) -
               std::cyl_neumann(0, l * r) * std::cyl_bessel_j(0, l * a_);
    }
    double a_, b_;
    std::vector<double> lambda_, coef_;
};

// The largest difference of a temperature of the series between two runs of the same times.
double seriesDifference(const VesselResult& a, const VesselResult& b, double Sample::*what) {
    double worst = 0;
    std::size_t j = 0;
    for (const Sample& s : a.series) {
        while (j < b.series.size() && b.series[j].time < s.time)
            ++j;
        if (j < b.series.size() && b.series[j].time == s.time)
            worst = std::max(worst, std::fabs(s.*what - b.series[j].*what));
    }
    return worst;
}

// The energy that does not close: gas and wall at the start and the heat in, against gas and
// wall at the end and the enthalpy out, over the larger terms.
double energyResidual(const VesselResult& r) {
    const EnergyAccount& e = r.energy;
    const double in = e.gasStart + e.wallStart + e.heatFromAmbient;
    const double out = e.gasEnd + e.wallEnd + e.enthalpyOut;
    return std::fabs(in - out) / std::max(std::fabs(e.gasStart), std::fabs(e.wallStart));
}

// A steel of constant properties: 50 W/(m K), 7800 kg/m3, 500 J/(kg K).
WallLayer steel(double thickness) { return {constantMaterial(7800, 50, 500), thickness}; }

} // namespace

class TestVesselWall : public QObject {
    Q_OBJECT
private slots:
    // The slab (equal areas) of 25 mm, its inner face stepped from 300 K to 200 K: every node
    // within 0.1 K of the series at each time, on the wall's own grid.
    void slabStep_data() {
        QTest::addColumn<double>("time");
        QTest::newRow("5 s") << 5.0;
        QTest::newRow("30 s") << 30.0;
        QTest::newRow("120 s") << 120.0;
        QTest::newRow("600 s") << 600.0;
    }
    void slabStep() {
        QFETCH(double, time);
        const double l = 0.025, alpha = 50.0 / (7800 * 500);
        const ConductingWall w({steel(l)}, 1, 1, l);
        const std::vector<double> t = stepResponse(w, 300, 200, time);
        double worst = 0;
        for (int i = 0; i < w.nodes(); ++i)
            worst =
                std::max(worst, std::fabs(t[i] - slabExact(w.depth(i), l, alpha, time, 300, 200)));
        QVERIFY2(worst < 0.1, qPrintable(QString("%1 K").arg(worst)));
    }

    // Cylinder shells: the measured nitrogen run's (0.1365 to 0.1615 m) and a thick one
    // (0.05 to 0.1 m), per metre of length; the inner surface stepped from 300 K to 200 K.
    void shellStep_data() {
        QTest::addColumn<double>("inner");
        QTest::addColumn<double>("outer");
        QTest::addColumn<double>("time");
        QTest::newRow("25 mm shell, 10 s") << 0.1365 << 0.1615 << 10.0;
        QTest::newRow("25 mm shell, 100 s") << 0.1365 << 0.1615 << 100.0;
        QTest::newRow("thick shell, 30 s") << 0.05 << 0.1 << 30.0;
        QTest::newRow("thick shell, 300 s") << 0.05 << 0.1 << 300.0;
    }
    void shellStep() {
        QFETCH(double, inner);
        QFETCH(double, outer);
        QFETCH(double, time);
        const double alpha = 50.0 / (7800 * 500);
        const ConductingWall w({steel(outer - inner)}, 2 * PI * inner, 2 * PI * outer,
                               PI * (outer * outer - inner * inner));
        const ShellExact exact(inner, outer, 60);
        const std::vector<double> t = stepResponse(w, 300, 200, time);
        double worst = 0;
        for (int i = 0; i < w.nodes(); ++i)
            worst = std::max(worst,
                             std::fabs(t[i] - exact.at(inner + w.depth(i), alpha, time, 300, 200)));
        QVERIFY2(worst < 0.1, qPrintable(QString("%1 K").arg(worst)));
    }

    // A thin wall (1 mm of the measured run's steel, conducting as carbon steel) is one
    // temperature: the conducting wall's surfaces and mean within 0.2 K of the lumped wall.
    void thinWallIsLumped() {
        VesselCase c = testcases::nitrogenRun();
        c.wallThickness = 0.001;
        c.endTime = 100;
        const VesselResult cond = runVessel(c);
        c.wallModel = WallModel::Lumped;
        const VesselResult lump = runVessel(c);
        QVERIFY2(cond.status == VesselStatus::Ok, cond.message.c_str());
        QVERIFY2(lump.status == VesselStatus::Ok, lump.message.c_str());
        double worst = 0;
        int compared = 0;
        for (const Sample& x : cond.series) {
            const auto it = std::find_if(lump.series.begin(), lump.series.end(),
                                         [&](const Sample& y) { return y.time == x.time; });
            if (it == lump.series.end())
                continue;
            const Sample& y = *it;
            ++compared;
            for (double t : {x.wallTemperature, x.wallInnerTemperature, x.wallOuterTemperature})
                worst = std::max(worst, std::fabs(t - y.wallTemperature));
            worst = std::max(worst, std::fabs(x.gasTemperature - y.gasTemperature));
        }
        QVERIFY(compared >= 500);
        QVERIFY2(worst < 0.2, qPrintable(QString("%1 K").arg(worst)));
        QVERIFY(std::fabs(cond.events.lowestWallInnerTemperature.value -
                          lump.events.lowestWallTemperature.value) < 0.2);
    }

    // A wall through which heat crosses in far less than any step of the gas runs as the
    // lumped wall, where conducting it would leave the stiff stepper modes of 1E-15 s it cannot
    // follow (a 1E-5 mm wall failed at 5.8 s): its run is ok, the same as the lumped one, and
    // its surfaces are its one temperature.
    void vanishingWallIsLumped_data() {
        QTest::addColumn<double>("thickness"); // m
        QTest::newRow("1E-5 mm") << 1e-8;
        QTest::newRow("3E-6 mm") << 3e-9;
        QTest::newRow("0.05 mm") << 5e-5;
    }
    void vanishingWallIsLumped() {
        QFETCH(double, thickness);
        VesselCase c = testcases::nitrogenRun();
        c.wallThickness = thickness;
        c.endTime = 20;
        const VesselResult cond = runVessel(c);
        c.wallModel = WallModel::Lumped;
        const VesselResult lump = runVessel(c);
        QVERIFY2(cond.status == VesselStatus::Ok, cond.message.c_str());
        QCOMPARE(cond.series.size(), lump.series.size());
        for (std::size_t i = 0; i < cond.series.size(); ++i) {
            QCOMPARE(cond.series[i].gasTemperature, lump.series[i].gasTemperature);
            QCOMPARE(cond.series[i].wallInnerTemperature, cond.series[i].wallTemperature);
        }
    }

    // The energy closes with the wall's stored heat: the measured run's steel, a hydrogen
    // cylinder of aluminium under carbon fibre, an insulated vessel; within 1e-8 of the
    // energy of the gas (the integrator's tolerance is 1e-9).
    void energyCloses_data() {
        QTest::addColumn<QString>("layers");
        QTest::addColumn<QString>("gas");
        QTest::addColumn<double>("pressure"); // bar abs
        QTest::newRow("25 mm steel, nitrogen") << ""
                                               << "nitrogen" << 150.0;
        QTest::newRow("aluminium and carbon fibre, hydrogen") << "aluminium:5,carbon-fibre:20"
                                                              << "hydrogen" << 700.0;
        QTest::newRow("hdpe and carbon fibre, hydrogen") << "hdpe:5,carbon-fibre:25"
                                                         << "hydrogen" << 700.0;
        QTest::newRow("steel in mineral wool, methane") << "carbon-steel:12,mineral-wool:50"
                                                        << "methane" << 60.0;
    }
    void energyCloses() {
        QFETCH(QString, layers);
        QFETCH(QString, gas);
        QFETCH(double, pressure);
        OptionTexts texts{{"gas", gas.toStdString()}};
        if (!layers.isEmpty())
            texts["wall-layers"] = layers.toStdString();
        VesselCase base = testcases::nitrogenRun();
        base.initialPressure = pressure * 1e5;
        base.wallMaterial = WallMaterial::CarbonSteel;
        const CaseFromTexts made = caseFromTexts(base, texts);
        QVERIFY(made.errors.empty() && made.vesselCase);
        const VesselResult r = runVessel(*made.vesselCase);
        QVERIFY2(r.status == VesselStatus::Ok, r.message.c_str());
        QVERIFY2(energyResidual(r) < 1e-8, qPrintable(QString::number(energyResidual(r))));
        // The inner surface is the coldest part of the wall while the gas cools it.
        QVERIFY(r.events.lowestWallInnerTemperature.value <=
                r.events.lowestWallTemperature.value + 1e-9);
    }

    // Twice the cells and half the tolerance move no temperature of the measured run (nor the
    // lowest ones) by more than 0.05 K.
    void gridAndToleranceDoNotMatter() {
        VesselCase c = testcases::nitrogenRun();
        c.endTime = 100;
        const VesselResult base = runVessel(c);
        c.wallRefinement = 2;
        c.relativeTolerance /= 2;
        const VesselResult fine = runVessel(c);
        QVERIFY(base.status == VesselStatus::Ok && fine.status == VesselStatus::Ok);
        for (auto what : {&Sample::wallTemperature, &Sample::wallInnerTemperature,
                          &Sample::wallOuterTemperature, &Sample::gasTemperature}) {
            const double d = seriesDifference(base, fine, what);
            QVERIFY2(d < 0.05, qPrintable(QString("%1 K").arg(d)));
        }
        QVERIFY(std::fabs(base.events.lowestWallInnerTemperature.value -
                          fine.events.lowestWallInnerTemperature.value) < 0.05);
        QVERIFY(std::fabs(base.events.lowestGasTemperature.value -
                          fine.events.lowestGasTemperature.value) < 0.05);
    }

    // The layers' texts: materials of the table with their thicknesses; the wrong ones refused
    // naming the option.
    void layerTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("good");
        QTest::newRow("two layers") << "aluminium:5,carbon-fibre:20" << true;
        QTest::newRow("no thickness") << "aluminium" << false;
        QTest::newRow("unknown material") << "wood:5" << false;
        QTest::newRow("zero thickness") << "hdpe:0" << false;
        QTest::newRow("nine layers")
            << "hdpe:1,hdpe:1,hdpe:1,hdpe:1,hdpe:1,hdpe:1,hdpe:1,hdpe:1,hdpe:1" << false;
    }
    void layerTexts() {
        QFETCH(QString, text);
        QFETCH(bool, good);
        const CaseFromTexts made =
            caseFromTexts(VesselCase{}, {{"wall-layers", text.toStdString()}});
        QCOMPARE(made.errors.empty(), good);
        if (!good)
            QCOMPARE(made.errors.front().option, std::string("wall-layers"));
        else
            QCOMPARE(made.vesselCase->wallLayers.size(), std::size_t(2));
    }

    // The wall's heat against its layers: the mass is the volume's, and the stored heat of a
    // uniform change is the integral of the tables' heat capacities (aluminium, 200 to 300 K:
    // the trapezoid of 798 and 903 J/(kg K); carbon fibre, of 642 and 935).
    void heatOfTheLayers() {
        const WallMaterialData* al = findWallMaterial("aluminium");
        const WallMaterialData* cf = findWallMaterial("carbon-fibre");
        QVERIFY(al && cf);
        const double ai = 2 * PI * 0.1, ao = 2 * PI * 0.13, v = PI * (0.13 * 0.13 - 0.1 * 0.1);
        const ConductingWall w({{*al, 0.005}, {*cf, 0.025}}, ai, ao, v);
        const double vAl = PI * (0.105 * 0.105 - 0.1 * 0.1), vCf = v - vAl;
        QVERIFY(std::fabs(w.mass() / (vAl * 2702 + vCf * 1400) - 1) < 1e-12);
        std::vector<double> t(w.nodes(), 200.0);
        const double expected =
            vAl * 2702 * (798 + 903) / 2 * -100 + vCf * 1400 * (642 + 935) / 2 * -100;
        QVERIFY(std::fabs(w.storedHeat(t.data(), 300) / expected - 1) < 1e-12);
        QCOMPARE(w.depth(w.nodes() - 1), 0.03);
    }

    // The non-metals against the tables they come from, at the tables' own temperatures:
    // Incropera, DeWitt, Bergman and Lavine, Fundamentals of Heat and Mass Transfer, 6th ed.,
    // Table A.2 (graphite fibre epoxy composite, 25 % by volume, heat flow perpendicular to
    // the fibres) and Table A.3 (glass fibre board, organic bonded); EN 12524:2000's design
    // values for high-density polyethylene; exactly.
    void nonMetalsFromTheirTables_data() {
        QTest::addColumn<QString>("material");
        QTest::addColumn<double>("temperature");  // K
        QTest::addColumn<double>("density");      // kg/m3
        QTest::addColumn<double>("conductivity"); // W/(m K)
        QTest::addColumn<double>("heatCapacity"); // J/(kg K)
        QTest::newRow("carbon-fibre, 100 K, Table A.2")
            << "carbon-fibre" << 100.0 << 1400.0 << 0.46 << 337.0;
        QTest::newRow("carbon-fibre, 200 K, Table A.2")
            << "carbon-fibre" << 200.0 << 1400.0 << 0.68 << 642.0;
        QTest::newRow("carbon-fibre, 300 K, Table A.2")
            << "carbon-fibre" << 300.0 << 1400.0 << 0.87 << 935.0;
        QTest::newRow("carbon-fibre, 400 K, Table A.2")
            << "carbon-fibre" << 400.0 << 1400.0 << 1.1 << 1216.0;
        QTest::newRow("hdpe, 300 K, EN 12524") << "hdpe" << 300.0 << 980.0 << 0.50 << 1800.0;
        QTest::newRow("mineral-wool, 300 K, Table A.3")
            << "mineral-wool" << 300.0 << 105.0 << 0.036 << 795.0;
    }
    void nonMetalsFromTheirTables() {
        QFETCH(QString, material);
        QFETCH(double, temperature);
        QFETCH(double, density);
        QFETCH(double, conductivity);
        QFETCH(double, heatCapacity);
        const WallMaterialData* m = findWallMaterial(material.toStdString());
        QVERIFY(m);
        QCOMPARE(m->density, density);
        QCOMPARE(m->conductivity(temperature), conductivity);
        QCOMPARE(m->heatCapacity(temperature), heatCapacity);
    }

    // The tables: linear between their points, the ends held; every name found.
    void materials() {
        const WallMaterialData* ss = findWallMaterial("stainless-steel");
        QVERIFY(ss);
        QCOMPARE(ss->conductivity(300), 14.9);
        QVERIFY(std::fabs(ss->heatCapacity(250) - (402 + 477) / 2.0) < 1e-12);
        QCOMPARE(ss->heatCapacity(50), 272.0);
        QVERIFY(!findWallMaterial("wood"));
        for (const char* name : {"carbon-steel", "stainless-steel", "aluminium", "carbon-fibre",
                                 "hdpe", "mineral-wool"})
            QVERIFY2(findWallMaterial(name), name);
    }
};

QTEST_APPLESS_MAIN(TestVesselWall)
#include "tst_vessel_wall.moc"
