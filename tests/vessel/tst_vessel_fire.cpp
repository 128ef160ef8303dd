// SPDX-License-Identifier: GPL-3.0-or-later
// The fire and the shell in it: the presets against the published heat loads at a cold wall,
// the flame of a typed heat load, the equilibrium wall against its exact solutions, the
// metals' properties up to 1200 degC against their formulas' published values and against
// measured tables, carbon steel's strength against its table, the thin shell's stresses against
// their closed forms and the thick cylinder's exact solution, and the refused parameters.

#include "vessel/fire.h"
#include "vessel/hightemperature.h"
#include "vessel/strength.h"

#include <QtTest>
#include <cmath>

using namespace zephran::vessel;

Q_DECLARE_METATYPE(HotMetal)

namespace {

constexpr double KELVIN = 273.15;
constexpr double SIGMA = 5.670374419e-8;

// The incident flux written out here, not taken from the code under test.
double incident(const FireParameters& p, double tw) {
    return p.absorptivity * p.flameEmissivity * SIGMA * std::pow(p.flameTemperature, 4) +
           p.convection * (p.flameTemperature - tw);
}

FireParameters fire(double ef, double tf, double h, double a, double es) {
    return {ef, tf, h, a, es};
}

// Composite Simpson's rule with n (even) intervals.
template <class F> double simpson(F f, double a, double b, int n) {
    const double dx = (b - a) / n;
    double s = f(a) + f(b);
    for (int i = 1; i < n; ++i)
        s += (i % 2 ? 4 : 2) * f(a + i * dx);
    return s * dx / 3;
}

} // namespace

class TestVesselFire : public QObject {
    Q_OBJECT

private slots:
    // Each preset brings its published heat load to a wall at 20 degC, within 1 %.
    void presetLoads_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("published"); // kW/m2
        QTest::newRow("pool") << "pool" << 100.0;
        QTest::newRow("pool-peak") << "pool-peak" << 150.0;
        QTest::newRow("jet") << "jet" << 250.0;
        QTest::newRow("jet-peak") << "jet-peak" << 350.0;
    }
    void presetLoads() {
        QFETCH(QString, name);
        QFETCH(double, published);
        const FirePreset* f = findFirePreset(name.toStdString());
        QVERIFY(f);
        QVERIFY(fireError(f->parameters).empty());
        QVERIFY(std::abs(incident(f->parameters, KELVIN + 20) / 1e3 / published - 1) < 0.01);
        QVERIFY(std::abs(incidentFlux(f->parameters, KELVIN + 20) / 1e3 / published - 1) < 0.01);
        // The flux into the cold wall differs from the incident load by the wall's own
        // emission alone, well under the 1 %.
        QVERIFY(std::abs(netFlux(f->parameters, KELVIN + 20) / 1e3 / published - 1) < 0.01);
    }

    void presetNames() {
        QCOMPARE(firePresetNames(), std::string("pool, pool-peak, jet, jet-peak"));
        QVERIFY(!findFirePreset("pool fire"));
        QVERIFY(!findFirePreset(""));
        // The hotter load has the hotter flame.
        QVERIFY(findFirePreset("pool")->parameters.flameTemperature <
                findFirePreset("pool-peak")->parameters.flameTemperature);
        QVERIFY(findFirePreset("pool-peak")->parameters.flameTemperature <
                findFirePreset("jet")->parameters.flameTemperature);
        QVERIFY(findFirePreset("jet")->parameters.flameTemperature <
                findFirePreset("jet-peak")->parameters.flameTemperature);
    }

    // A typed heat load gives the flame temperature that brings it to the cold wall; without
    // convection that is the closed form T_f = (q / (alpha eps_f sigma))^(1/4).
    void typedLoad_data() {
        QTest::addColumn<double>("flux"); // W/m2
        QTest::addColumn<double>("emissivity");
        QTest::addColumn<double>("convection");
        QTest::addColumn<double>("absorptivity");
        QTest::newRow("radiation alone, 100 kW/m2") << 100e3 << 1.0 << 0.0 << 1.0;
        QTest::newRow("radiation alone, grey, 60 kW/m2") << 60e3 << 0.35 << 0.0 << 0.85;
        QTest::newRow("with convection, 250 kW/m2") << 250e3 << 0.9 << 100.0 << 0.8;
        QTest::newRow("convection dominant, 20 kW/m2") << 20e3 << 0.05 << 500.0 << 0.5;
        QTest::newRow("barely above the cold flame") << 500.0 << 1.0 << 10.0 << 1.0;
    }
    void typedLoad() {
        QFETCH(double, flux);
        QFETCH(double, emissivity);
        QFETCH(double, convection);
        QFETCH(double, absorptivity);
        const auto f = fireFromIncidentFlux(
            flux, fire(emissivity, FIRE_COLD_WALL, convection, absorptivity, 0.7));
        QVERIFY(f);
        QCOMPARE(f->flameEmissivity, emissivity);
        QCOMPARE(f->convection, convection);
        QCOMPARE(f->absorptivity, absorptivity);
        QVERIFY(std::abs(incident(*f, FIRE_COLD_WALL) / flux - 1) < 1e-12);
        if (convection == 0)
            QVERIFY(std::abs(f->flameTemperature /
                                 std::pow(flux / (absorptivity * emissivity * SIGMA), 0.25) -
                             1) < 1e-12);
    }

    // A load no flame between the cold wall and 3000 K gives, and a refused surface.
    void typedLoadRefused_data() {
        QTest::addColumn<double>("flux");
        QTest::addColumn<double>("convection");
        QTest::addColumn<double>("absorptivity");
        // A black flame at 20 degC already brings sigma T^4 = 418.7 W/m2.
        QTest::newRow("below the cold flame's") << 400.0 << 50.0 << 1.0;
        QTest::newRow("zero") << 0.0 << 50.0 << 1.0;
        QTest::newRow("negative") << -1e3 << 50.0 << 1.0;
        QTest::newRow("beyond a 3000 K flame") << 5e6 << 50.0 << 1.0;
        QTest::newRow("not a number") << std::nan("") << 50.0 << 1.0;
        QTest::newRow("infinite") << HUGE_VAL << 50.0 << 1.0;
        QTest::newRow("negative convection") << 100e3 << -1.0 << 1.0;
        QTest::newRow("absorptivity above 1") << 100e3 << 50.0 << 1.5;
    }
    void typedLoadRefused() {
        QFETCH(double, flux);
        QFETCH(double, convection);
        QFETCH(double, absorptivity);
        QVERIFY(
            !fireFromIncidentFlux(flux, fire(1.0, FIRE_COLD_WALL, convection, absorptivity, 0.7)));
    }

    // The equilibrium wall: the net flux vanishes there, is positive below and negative above;
    // exact without convection, T_f (alpha eps_f / eps_s)^(1/4), and at the flame temperature
    // whenever alpha eps_f = eps_s.
    void equilibrium_data() {
        QTest::addColumn<double>("emissivity");
        QTest::addColumn<double>("flame");
        QTest::addColumn<double>("convection");
        QTest::addColumn<double>("absorptivity");
        QTest::addColumn<double>("surface");
        QTest::addColumn<double>("exact"); // K; 0 when there is no closed form
        const double t = 1400;
        QTest::newRow("black, no convection") << 1.0 << t << 0.0 << 1.0 << 1.0 << t;
        QTest::newRow("grey, no convection")
            << 0.5 << t << 0.0 << 0.8 << 0.7 << t * std::pow(0.5 * 0.8 / 0.7, 0.25);
        QTest::newRow("alpha eps_f = eps_s, with convection")
            << 0.5 << t << 80.0 << 0.8 << 0.4 << t;
        QTest::newRow("surface emitting less, with convection")
            << 1.0 << 1200.0 << 50.0 << 0.7 << 0.2 << 0.0;
        QTest::newRow("surface emitting more, with convection")
            << 0.3 << 1500.0 << 100.0 << 0.7 << 0.9 << 0.0;
        QTest::newRow("cold flame")
            << 1.0 << FIRE_COLD_WALL << 20.0 << 0.7 << 0.7 << FIRE_COLD_WALL;
        QTest::newRow("hottest flame")
            << 1.0 << FIRE_MAX_FLAME_TEMPERATURE << 1000.0 << 1.0 << 0.01 << 0.0;
    }
    void equilibrium() {
        QFETCH(double, emissivity);
        QFETCH(double, flame);
        QFETCH(double, convection);
        QFETCH(double, absorptivity);
        QFETCH(double, surface);
        QFETCH(double, exact);
        const FireParameters p = fire(emissivity, flame, convection, absorptivity, surface);
        QVERIFY(fireError(p).empty());
        const double te = equilibriumTemperature(p);
        QVERIFY(std::isfinite(te));
        if (exact > 0)
            QVERIFY(std::abs(te / exact - 1) < 1e-12);
        const double scale = incident(p, 0);
        QVERIFY(std::abs(netFlux(p, te)) < 1e-10 * scale);
        QVERIFY(netFlux(p, te * (1 - 1e-6)) > 0);
        QVERIFY(netFlux(p, te * (1 + 1e-6)) < 0);
    }

    // Each preset's wall settles where the net flux vanishes, hotter for the hotter fire.
    void presetEquilibrium() {
        double last = 0;
        for (const char* name : {"pool", "pool-peak", "jet", "jet-peak"}) {
            const FireParameters& p = findFirePreset(name)->parameters;
            const double te = equilibriumTemperature(p);
            QVERIFY(std::abs(netFlux(p, te)) < 1e-10 * incident(p, 0));
            // With alpha eps_f = 0.7 = eps_s the wall reaches the flame's temperature.
            QVERIFY(std::abs(te / p.flameTemperature - 1) < 1e-12);
            QVERIFY(te > last);
            last = te;
        }
    }

    // One bad parameter at a time is refused, the message naming it, and has no equilibrium.
    void refused_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("named");
        QTest::newRow("flame emissivity 0") << 0 << 0.0 << "flame emissivity";
        QTest::newRow("flame emissivity above 1") << 0 << 1.01 << "flame emissivity";
        QTest::newRow("flame emissivity NaN") << 0 << std::nan("") << "flame emissivity";
        QTest::newRow("flame below the cold wall") << 1 << 290.0 << "flame temperature";
        QTest::newRow("flame above 3000 K") << 1 << 3001.0 << "flame temperature";
        QTest::newRow("flame infinite") << 1 << HUGE_VAL << "flame temperature";
        QTest::newRow("convection negative") << 2 << -0.1 << "convection";
        QTest::newRow("convection above 1000") << 2 << 1001.0 << "convection";
        QTest::newRow("convection NaN") << 2 << std::nan("") << "convection";
        QTest::newRow("absorptivity 0") << 3 << 0.0 << "absorptivity";
        QTest::newRow("absorptivity above 1") << 3 << 2.0 << "absorptivity";
        QTest::newRow("surface emissivity 0") << 4 << 0.0 << "surface emissivity";
        QTest::newRow("surface emissivity negative") << 4 << -0.5 << "surface emissivity";
    }
    void refused() {
        QFETCH(int, field);
        QFETCH(double, value);
        QFETCH(QString, named);
        FireParameters p = fire(1.0, 1300, 50, 0.7, 0.7);
        QVERIFY(fireError(p).empty());
        double* fields[] = {&p.flameEmissivity, &p.flameTemperature, &p.convection, &p.absorptivity,
                            &p.surfaceEmissivity};
        *fields[field] = value;
        const std::string e = fireError(p);
        QVERIFY2(e.find(named.toStdString()) != std::string::npos, e.c_str());
        QVERIFY(std::isnan(equilibriumTemperature(p)));
    }

    // Carbon steel's specific heat: the peak of 5000 J/(kg K) at 735 degC from both sides, and
    // the formula's pieces meeting at 600 degC and 900 degC (within 0.5 J/(kg K), the rounding
    // of the published coefficients), so that a wrong coefficient shows as a step.
    void carbonSteelHeatCapacity() {
        QCOMPARE(hotHeatCapacity(HotMetal::CarbonSteel, KELVIN + 735), 5000.0);
        QVERIFY(std::abs(hotHeatCapacity(HotMetal::CarbonSteel, KELVIN + 735 - 1e-9) - 5000) <
                1e-3);
        for (const double th : {600.0, 900.0}) {
            const double below = hotHeatCapacity(HotMetal::CarbonSteel, KELVIN + th - 1e-9);
            const double above = hotHeatCapacity(HotMetal::CarbonSteel, KELVIN + th);
            QVERIFY2(std::abs(below - above) < 0.5, qPrintable(QString::number(th)));
        }
        QCOMPARE(hotHeatCapacity(HotMetal::CarbonSteel, KELVIN + 900), 650.0);
        QCOMPARE(hotHeatCapacity(HotMetal::CarbonSteel, KELVIN + 1200), 650.0);
        // Beyond the range the end values are held.
        QCOMPARE(hotHeatCapacity(HotMetal::CarbonSteel, KELVIN - 50),
                 hotHeatCapacity(HotMetal::CarbonSteel, KELVIN + 20));
        QCOMPARE(hotHeatCapacity(HotMetal::CarbonSteel, KELVIN + 1500), 650.0);
        QVERIFY(std::isnan(hotHeatCapacity(HotMetal::CarbonSteel, std::nan(""))));
    }

    // Carbon steel's conductivity: 54 W/(m K) less 3.33e-2 per degC, meeting the constant
    // 27.3 W/(m K) at 800 degC within the rounding of the published 27.3.
    void carbonSteelConductivity() {
        QVERIFY(std::abs(hotConductivity(HotMetal::CarbonSteel, KELVIN + 20) - 53.334) < 1e-9);
        QVERIFY(std::abs(hotConductivity(HotMetal::CarbonSteel, KELVIN + 800 - 1e-9) - 27.3) < 0.1);
        QCOMPARE(hotConductivity(HotMetal::CarbonSteel, KELVIN + 800), 27.3);
        QCOMPARE(hotConductivity(HotMetal::CarbonSteel, KELVIN + 1200), 27.3);
        QCOMPARE(hotConductivity(HotMetal::CarbonSteel, KELVIN + 2000), 27.3);
    }

    // The formulas against measured properties: Incropera, DeWitt, Bergman and Lavine,
    // Fundamentals of Heat and Mass Transfer, 6th ed., Table A.1 (plain carbon steel, AISI
    // 304). The specific heat of carbon steel agrees within 5 %, its conductivity within 15 %
    // (the table's steel is purer), stainless steel's within 10 %.
    void againstMeasured_data() {
        QTest::addColumn<HotMetal>("metal");
        QTest::addColumn<double>("t"); // K
        QTest::addColumn<double>("k");
        QTest::addColumn<double>("c");
        QTest::addColumn<double>("kTol");
        QTest::addColumn<double>("cTol");
        const HotMetal cs = HotMetal::CarbonSteel, ss = HotMetal::StainlessSteel;
        QTest::newRow("carbon steel 300 K") << cs << 300.0 << 60.5 << 434.0 << 0.15 << 0.05;
        QTest::newRow("carbon steel 400 K") << cs << 400.0 << 56.7 << 487.0 << 0.15 << 0.05;
        QTest::newRow("carbon steel 600 K") << cs << 600.0 << 48.0 << 559.0 << 0.15 << 0.05;
        QTest::newRow("carbon steel 800 K") << cs << 800.0 << 39.2 << 685.0 << 0.15 << 0.05;
        QTest::newRow("AISI 304 300 K") << ss << 300.0 << 14.9 << 477.0 << 0.10 << 0.10;
        QTest::newRow("AISI 304 400 K") << ss << 400.0 << 16.6 << 515.0 << 0.10 << 0.10;
        QTest::newRow("AISI 304 600 K") << ss << 600.0 << 19.8 << 557.0 << 0.10 << 0.10;
        QTest::newRow("AISI 304 800 K") << ss << 800.0 << 22.6 << 582.0 << 0.10 << 0.10;
    }
    void againstMeasured() {
        QFETCH(HotMetal, metal);
        QFETCH(double, t);
        QFETCH(double, k);
        QFETCH(double, c);
        QFETCH(double, kTol);
        QFETCH(double, cTol);
        QVERIFY(std::abs(hotConductivity(metal, t) / k - 1) < kTol);
        QVERIFY(std::abs(hotHeatCapacity(metal, t) / c - 1) < cTol);
    }

    // The heat between two temperatures is the specific heat's integral: against Simpson's
    // rule on each smooth piece, across the peak, and beyond the range.
    void heatBetween_data() {
        QTest::addColumn<HotMetal>("metal");
        QTest::addColumn<double>("from"); // degC
        QTest::addColumn<double>("to");
        const HotMetal cs = HotMetal::CarbonSteel, ss = HotMetal::StainlessSteel;
        QTest::newRow("carbon steel, 20 to 600") << cs << 20.0 << 600.0;
        QTest::newRow("carbon steel, 100 to 1100, across the peak") << cs << 100.0 << 1100.0;
        QTest::newRow("carbon steel, 700 to 800") << cs << 700.0 << 800.0;
        QTest::newRow("carbon steel, 735 to 736") << cs << 735.0 << 736.0;
        QTest::newRow("carbon steel, -20 to 1300") << cs << -20.0 << 1300.0;
        QTest::newRow("stainless steel, 20 to 1200") << ss << 20.0 << 1200.0;
        QTest::newRow("stainless steel, 0 to 1250") << ss << 0.0 << 1250.0;
    }
    void heatBetween() {
        QFETCH(HotMetal, metal);
        QFETCH(double, from);
        QFETCH(double, to);
        const auto c = [&](double th) { return hotHeatCapacity(metal, KELVIN + th); };
        // Simpson on each piece between the formula's breaks (and the range's ends).
        const double breaks[] = {-1e9, 20, 600, 735, 900, 1200, 1e9};
        double expected = 0;
        for (int i = 0; i + 1 < 7; ++i) {
            const double a = std::max(from, breaks[i]), b = std::min(to, breaks[i + 1]);
            if (b > a)
                expected += simpson(c, a, b - 1e-12 * (b - a), 20000);
        }
        const double got = hotHeatBetween(metal, KELVIN + from, KELVIN + to);
        QVERIFY2(std::abs(got / expected - 1) < 1e-8,
                 qPrintable(QString("%1 against %2").arg(got).arg(expected)));
        QCOMPARE(hotHeatBetween(metal, KELVIN + to, KELVIN + from), -got);
    }

    // EN 1993-1-2:2005 Table 3.1, k_y,theta of carbon steel, at its temperatures and halfway.
    void strengthFactor_data() {
        QTest::addColumn<double>("theta"); // degC
        QTest::addColumn<double>("k");
        const double table[][2] = {{20, 1.000},  {100, 1.000}, {200, 1.000},  {300, 1.000},
                                   {400, 1.000}, {500, 0.780}, {600, 0.470},  {700, 0.230},
                                   {800, 0.110}, {900, 0.060}, {1000, 0.040}, {1100, 0.020},
                                   {1200, 0.000}};
        for (const auto& r : table)
            QTest::newRow(qPrintable(QString("%1 degC").arg(r[0]))) << r[0] << r[1];
        QTest::newRow("450 degC, halfway") << 450.0 << 0.890;
        QTest::newRow("550 degC, halfway") << 550.0 << 0.625;
        QTest::newRow("1150 degC, halfway") << 1150.0 << 0.010;
        QTest::newRow("below the table") << -40.0 << 1.000;
        QTest::newRow("above the table") << 1400.0 << 0.000;
    }
    void strengthFactor() {
        QFETCH(double, theta);
        QFETCH(double, k);
        QVERIFY(std::abs(carbonSteelStrengthFactor(KELVIN + theta) - k) < 1e-12);
    }

    void grades() {
        const SteelGrade* g = findSteelGrade("P235GH");
        QVERIFY(g);
        QCOMPARE(g->yieldStrength, 235e6);
        QCOMPARE(g->tensileStrength, 360e6);
        QVERIFY(!findSteelGrade("p235gh"));
        QCOMPARE(steelGradeNames(), std::string("P235GH"));
    }

    // The thin shell's stresses against their closed forms, and the hoop stress against the
    // thick cylinder's exact (Lame) stress at the bore, p (ro^2 + ri^2) / (ro^2 - ri^2), which
    // exceeds p dm / (2 t) by exactly p t / (2 dm).
    void shellStresses_data() {
        QTest::addColumn<double>("p");  // Pa
        QTest::addColumn<double>("dm"); // m
        QTest::addColumn<double>("t");  // m
        QTest::newRow("100 bar, 1 m, 20 mm") << 100e5 << 1.0 << 0.020;
        QTest::newRow("300 bar, 0.2 m, 10 mm") << 300e5 << 0.2 << 0.010;
        QTest::newRow("5 bar, 3 m, 8 mm") << 5e5 << 3.0 << 0.008;
        QTest::newRow("thick: 700 bar, 0.3 m, 40 mm") << 700e5 << 0.3 << 0.040;
        QTest::newRow("outside pressure: -1 bar, 1 m, 5 mm") << -1e5 << 1.0 << 0.005;
    }
    void shellStresses() {
        QFETCH(double, p);
        QFETCH(double, dm);
        QFETCH(double, t);
        QVERIFY(shellError(p, dm, t).empty());
        const double hoop = hoopStress(p, dm, t), axial = axialStress(p, dm, t);
        QCOMPARE(hoop, p * dm / (2 * t));
        QCOMPARE(axial, p * dm / (4 * t));
        QVERIFY(
            std::abs(shellEquivalentStress(p, dm, t) / (std::sqrt(3.0) / 4 * std::abs(p) * dm / t) -
                     1) < 1e-14);
        const double ri = (dm - t) / 2, ro = (dm + t) / 2;
        const double lame = p * (ro * ro + ri * ri) / (ro * ro - ri * ri);
        QVERIFY(std::abs((lame - hoop) / (p * t / (2 * dm)) - 1) < 1e-9);
    }

    // The von Mises equivalent of plane stress states whose equivalent is known.
    void vonMises_data() {
        QTest::addColumn<double>("s1");
        QTest::addColumn<double>("s2");
        QTest::addColumn<double>("expected");
        QTest::newRow("uniaxial") << 200e6 << 0.0 << 200e6;
        QTest::newRow("equibiaxial") << 150e6 << 150e6 << 150e6;
        QTest::newRow("pure shear") << 100e6 << -100e6 << std::sqrt(3.0) * 100e6;
        QTest::newRow("cylinder, hoop twice axial") << 2.0 << 1.0 << std::sqrt(3.0);
        QTest::newRow("uniaxial compression") << 0.0 << -80e6 << 80e6;
    }
    void vonMises() {
        QFETCH(double, s1);
        QFETCH(double, s2);
        QFETCH(double, expected);
        QVERIFY(std::abs(vonMisesStress(s1, s2) / expected - 1) < 1e-14);
        QVERIFY(std::abs(vonMisesStress(s2, s1) / expected - 1) < 1e-14);
    }

    void shellRefused_data() {
        QTest::addColumn<double>("p");
        QTest::addColumn<double>("dm");
        QTest::addColumn<double>("t");
        QTest::addColumn<QString>("named");
        QTest::newRow("diameter 0") << 1e5 << 0.0 << 0.01 << "diameter";
        QTest::newRow("diameter negative") << 1e5 << -1.0 << 0.01 << "diameter";
        QTest::newRow("diameter NaN") << 1e5 << std::nan("") << 0.01 << "diameter";
        QTest::newRow("thickness 0") << 1e5 << 1.0 << 0.0 << "thickness";
        QTest::newRow("thickness half the diameter") << 1e5 << 1.0 << 0.5 << "thickness";
        QTest::newRow("thickness infinite") << 1e5 << 1.0 << HUGE_VAL << "thickness";
        QTest::newRow("pressure NaN") << std::nan("") << 1.0 << 0.01 << "pressure";
    }
    void shellRefused() {
        QFETCH(double, p);
        QFETCH(double, dm);
        QFETCH(double, t);
        QFETCH(QString, named);
        const std::string e = shellError(p, dm, t);
        QVERIFY2(e.find(named.toStdString()) != std::string::npos, e.c_str());
    }

    // The rupture test, at its boundary included; the utilisation refused outside (0, 1].
    void rupture_data() {
        QTest::addColumn<double>("stress");
        QTest::addColumn<double>("strength");
        QTest::addColumn<double>("utilisation");
        QTest::addColumn<bool>("ruptured");
        QTest::newRow("well below") << 100e6 << 360e6 << 1.0 << false;
        QTest::newRow("at the strength") << 360e6 << 360e6 << 1.0 << true;
        QTest::newRow("at the utilised strength") << 180e6 << 360e6 << 0.5 << true;
        QTest::newRow("just below the utilised strength") << 179.9e6 << 360e6 << 0.5 << false;
        QTest::newRow("strength gone") << 1.0 << 0.0 << 1.0 << true;
    }
    void rupture() {
        QFETCH(double, stress);
        QFETCH(double, strength);
        QFETCH(double, utilisation);
        QFETCH(bool, ruptured);
        QVERIFY(utilisationError(utilisation).empty());
        QCOMPARE(ruptures(stress, strength, utilisation), ruptured);
    }

    void utilisationRefused() {
        for (const double u : {0.0, -0.5, 1.01, std::nan("")})
            QVERIFY(utilisationError(u).find("utilisation") != std::string::npos);
    }

    // A P235GH shell of 1 m and 10 mm at 50 bar: whole at 400 degC, ruptured at 700 degC on
    // its tensile strength (von Mises 216.5 MPa against 360 MPa x k_y,theta: 360 at 400 degC,
    // 82.8 at 700 degC).
    void shellInFire() {
        const SteelGrade* g = findSteelGrade("P235GH");
        const double s = shellEquivalentStress(50e5, 1.0, 0.010);
        QVERIFY(std::abs(s - 216.506e6) < 1e3);
        QVERIFY(!ruptures(s, g->tensileStrength * carbonSteelStrengthFactor(KELVIN + 400), 1));
        QVERIFY(ruptures(s, g->tensileStrength * carbonSteelStrengthFactor(KELVIN + 700), 1));
    }
};

QTEST_APPLESS_MAIN(TestVesselFire)
#include "tst_vessel_fire.moc"
