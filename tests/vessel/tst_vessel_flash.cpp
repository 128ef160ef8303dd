// SPDX-License-Identifier: GPL-3.0-or-later
// Phase equilibrium of the Peng-Robinson fluid: the pure components' vapour pressures
// against the reference equations of state, the equilibrium conditions and the material
// balance of the isothermal flash, its agreement with the stability test, the flash at
// (u, v) returning the (T, P) of the state it was given inside and outside the two-phase
// region and near the critical point, and the phase model without interaction parameters
// against the single-phase gas.

#include "vessel/flash.h"
#include "vessel/gas.h"
#include "vessel/interaction.h"
#include "vessel/pengrobinson.h"
#include "vesselcases.h"

#include <QtTest>
#include <cmath>

using namespace zephran::vessel;

namespace {

PhaseModel model(const QStringList& names, Interaction k = Interaction::Published) {
    std::vector<std::string> n;
    for (const QString& s : names)
        n.push_back(s.toStdString());
    return *PhaseModel::make(n, k);
}

std::vector<double> fractions(const QList<double>& x) { return {x.begin(), x.end()}; }

// ln(p/pc) = (Tc/T) sum n_i (1 - T/Tc)^t_i, the reference equations' form for the vapour
// pressure.
double wagnerPressure(double t, double tc, double pc, const std::vector<double>& n,
                      const std::vector<double>& e) {
    const double th = 1 - t / tc;
    double s = 0;
    for (std::size_t i = 0; i < n.size(); ++i)
        s += n[i] * std::pow(th, e[i]);
    return pc * std::exp(tc / t * s);
}

// The total internal energy and volume per mole of an isothermal flash's result.
struct Whole {
    double u, v;
};
Whole whole(const PhaseModel& m, const FlashState& f) {
    if (f.phases == 1)
        return {m.internalEnergy(f.vapour, f.temperature, f.volume), f.volume};
    const double b = f.vapourFraction;
    return {b * m.internalEnergy(f.vapour, f.temperature, f.vapourVolume) +
                (1 - b) * m.internalEnergy(f.liquid, f.temperature, f.liquidVolume),
            b * f.vapourVolume + (1 - b) * f.liquidVolume};
}

} // namespace

class TestVesselFlash : public QObject {
    Q_OBJECT
private slots:
    // The saturation pressure of equal fugacities against the reference equations of state
    // from 0.5 to 0.95 of the critical temperature (carbon dioxide from its triple point,
    // 0.71 Tc): their tabulated saturation states (ethane: Buecker and Wagner, J. Phys. Chem.
    // Ref. Data 35 (2006) 205, Table 29; n-butane: Buecker and Wagner, ibid. 929, Table 44;
    // propane: Lemmon, McLinden and Wagner, J. Chem. Eng. Data 54 (2009) 3141, Table A1) and
    // their vapour-pressure equations (propane: ibid., n = -6.7722, 1.6938, -1.3341, -3.1876,
    // 0.94937 at t = 1, 1.5, 2.2, 4.8, 6.2 with Tc = 369.89 K, pc = 4.2512 MPa; carbon
    // dioxide: Span and Wagner, J. Phys. Chem. Ref. Data 25 (1996) 1509, eq. 3.13, a =
    // -7.0602087, 1.9391218, -1.6463597, -3.2995634 at t = 1, 1.5, 2, 4 with Tc = 304.1282 K,
    // pc = 7.3773 MPa). Peng-Robinson is within 3 %, except propane at 0.50 Tc, where its
    // acentric-factor correlation is 4.3 % high (held to 5 %).
    void vapourPressure_data() {
        QTest::addColumn<QString>("gas");
        QTest::addColumn<double>("temperature"); // K
        QTest::addColumn<double>("reference");   // Pa
        QTest::addColumn<double>("tolerance");
        QTest::newRow("ethane, 180 K") << "ethane" << 180.0 << 0.078638e6 << 0.03;
        QTest::newRow("ethane, 210 K") << "ethane" << 210.0 << 0.333796e6 << 0.03;
        QTest::newRow("ethane, 240 K") << "ethane" << 240.0 << 0.966788e6 << 0.03;
        QTest::newRow("ethane, 270 K") << "ethane" << 270.0 << 2.209980e6 << 0.03;
        QTest::newRow("n-butane, 220 K") << "n-butane" << 220.0 << 0.007805e6 << 0.03;
        QTest::newRow("n-butane, 300 K") << "n-butane" << 300.0 << 0.25760e6 << 0.03;
        QTest::newRow("n-butane, 400 K") << "n-butane" << 400.0 << 2.4954e6 << 0.03;
        QTest::newRow("propane, 223.15 K") << "propane" << 223.15 << 0.070569e6 << 0.03;
        QTest::newRow("propane, 323.15 K") << "propane" << 323.15 << 1.7133e6 << 0.03;
        const std::vector<double> n3{-6.7722, 1.6938, -1.3341, -3.1876, 0.94937};
        const std::vector<double> t3{1, 1.5, 2.2, 4.8, 6.2};
        for (double tr : {0.50, 0.55, 0.65, 0.75, 0.85, 0.95}) {
            const double t = tr * 369.89;
            QTest::newRow(qPrintable(QString("propane, %1 Tc").arg(tr, 0, 'f', 2)))
                << "propane" << t << wagnerPressure(t, 369.89, 4.2512e6, n3, t3)
                << (tr < 0.525 ? 0.05 : 0.03);
        }
        const std::vector<double> nc{-7.0602087, 1.9391218, -1.6463597, -3.2995634};
        const std::vector<double> tco{1, 1.5, 2, 4};
        for (double t : {216.6, 230.0, 250.0, 270.0, 288.9}) {
            QTest::newRow(qPrintable(QString("carbon dioxide, %1 K").arg(t)))
                << "carbon-dioxide" << t << wagnerPressure(t, 304.1282, 7.3773e6, nc, tco) << 0.03;
        }
    }
    void vapourPressure() {
        QFETCH(QString, gas);
        QFETCH(double, temperature);
        QFETCH(double, reference);
        QFETCH(double, tolerance);
        const PhaseModel m = model({gas});
        const auto s = saturation(m, temperature);
        QVERIFY(s.has_value());
        QVERIFY2(std::fabs(s->pressure / reference - 1) <= tolerance,
                 qPrintable(QString("%1 Pa against %2").arg(s->pressure).arg(reference)));
        // A true equilibrium: equal fugacities on two distinct roots.
        const std::vector<double> x{1.0};
        const auto l = m.phase(x, temperature, s->pressure, PhaseModel::Root::Liquid);
        const auto v = m.phase(x, temperature, s->pressure, PhaseModel::Root::Vapour);
        QVERIFY(v->volume > 5 * l->volume || temperature > 0.9 * m.component(0).tc);
        QVERIFY(std::fabs(l->lnPhi[0] - v->lnPhi[0]) < 1e-9);
    }

    // Without interaction parameters the phase model is the single-phase gas: its pressure
    // and internal energy at (T, v) agree to round-off, for pure gases and mixtures.
    void noInteractionIsTheSingleGas_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<double>>("z");
        QTest::addColumn<double>("temperature");
        QTest::addColumn<double>("volume"); // m3/mol
        QTest::newRow("nitrogen, 300 K")
            << QStringList{"nitrogen"} << QList<double>{1} << 300.0 << 2.5e-4;
        QTest::newRow("hydrogen, 60 K (no attraction above 2.4 Tc)")
            << QStringList{"hydrogen"} << QList<double>{1} << 60.0 << 1e-4;
        QTest::newRow("methane-ethane, 220 K")
            << QStringList{"methane", "ethane"} << QList<double>{0.6, 0.4} << 220.0 << 1.2e-4;
        QTest::newRow("natural gas, 260 K")
            << QStringList{"methane", "ethane", "propane", "n-butane", "nitrogen", "carbon-dioxide"}
            << QList<double>{0.85, 0.06, 0.03, 0.01, 0.03, 0.02} << 260.0 << 3e-4;
        QTest::newRow("hydrogen-methane, 400 K")
            << QStringList{"hydrogen", "methane"} << QList<double>{0.3, 0.7} << 400.0 << 1e-3;
    }
    void noInteractionIsTheSingleGas() {
        QFETCH(QStringList, names);
        QFETCH(QList<double>, z);
        QFETCH(double, temperature);
        QFETCH(double, volume);
        const PhaseModel m = model(names, Interaction::None);
        std::vector<Component> gas;
        for (int i = 0; i < names.size(); ++i)
            gas.push_back({names[i].toStdString(), z[i]});
        const PengRobinsonGas g = testcases::pengRobinson(gas);
        const std::vector<double> x = fractions(z);
        const double mw = m.molarMass(x);
        QVERIFY(std::fabs(mw * 1000 / g.molarMass() - 1) < 1e-14);
        const double p = m.pressure(x, temperature, volume);
        QVERIFY(std::fabs(p / g.pressure(temperature, volume / mw) - 1) < 1e-12);
        double cv = 0, cvg = 0;
        const double u = m.internalEnergy(x, temperature, volume, &cv);
        const double ug = g.internalEnergy(temperature, volume / mw, &cvg) * mw;
        QVERIFY(std::fabs(u - ug) < 1e-9 * std::fabs(ug) + 1e-9);
        QVERIFY(std::fabs(cv / (cvg * mw) - 1) < 1e-12);
    }

    // The table of interaction parameters: symmetric, none for a component with itself, and 0
    // exactly for the pairs the source gives no value for.
    void interactionParameters() {
        const std::vector<std::string>& names = gasNames();
        int published = 0;
        for (const std::string& a : names)
            for (const std::string& b : names) {
                QCOMPARE(interactionParameter(a, b), interactionParameter(b, a));
                if (a == b)
                    QCOMPARE(interactionParameter(a, b), 0.0);
                if (!interactionPublished(a, b))
                    QCOMPARE(interactionParameter(a, b), 0.0);
                if (a < b && interactionPublished(a, b)) {
                    ++published;
                    QVERIFY(std::fabs(interactionParameter(a, b)) < 0.5);
                }
            }
        QCOMPARE(published, 25);
        for (const char* other : {"hydrogen", "nitrogen", "oxygen", "argon", "methane", "ethane",
                                  "propane", "n-butane", "carbon-dioxide"})
            QVERIFY(!interactionPublished("helium", other));
        for (const char* other : {"methane", "ethane", "propane", "n-butane", "carbon-dioxide"})
            QVERIFY(!interactionPublished("oxygen", other));
        QVERIFY(interactionPublished("methane", "carbon-dioxide"));
        QVERIFY(interactionParameter("methane", "carbon-dioxide") > 0.05);
    }

    // The isothermal flash: where the tangent-plane test finds the feed stable, one phase;
    // where unstable, two phases with equal fugacities, an exact material balance and a Gibbs
    // energy below the feed's.
    void isothermalFlash_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<double>>("z");
        QTest::addColumn<double>("temperature");
        QTest::addColumn<double>("pressure");
        QTest::addColumn<int>("phases");
        const QStringList c1c2{"methane", "ethane"};
        const QList<double> z64{0.6, 0.4};
        QTest::newRow("methane-ethane, 200 K, 30 bar") << c1c2 << z64 << 200.0 << 30e5 << 2;
        QTest::newRow("methane-ethane, 250 K, 60 bar") << c1c2 << z64 << 250.0 << 60e5 << 2;
        QTest::newRow("methane-ethane, 254.5 K, 69.6 bar (near critical)")
            << c1c2 << z64 << 254.5 << 69.6e5 << 2;
        QTest::newRow("methane-ethane, 300 K, 50 bar: gas") << c1c2 << z64 << 300.0 << 50e5 << 1;
        QTest::newRow("methane-ethane, 200 K, 60 bar: liquid") << c1c2 << z64 << 200.0 << 60e5 << 1;
        QTest::newRow("methane-ethane, 254.7 K, 71 bar: above the cricondenbar")
            << c1c2 << z64 << 254.7 << 71e5 << 1;
        QTest::newRow("carbon dioxide-methane, 250 K, 24 bar")
            << QStringList{"carbon-dioxide", "methane"} << QList<double>{0.95, 0.05} << 250.0
            << 24e5 << 2;
        QTest::newRow("nitrogen-carbon dioxide, 240 K, 50 bar")
            << QStringList{"nitrogen", "carbon-dioxide"} << QList<double>{0.3, 0.7} << 240.0 << 50e5
            << 2;
        QTest::newRow("natural gas, 230 K, 40 bar")
            << QStringList{"methane", "ethane", "propane", "n-butane", "nitrogen", "carbon-dioxide"}
            << QList<double>{0.80, 0.08, 0.05, 0.03, 0.02, 0.02} << 230.0 << 40e5 << 2;
        QTest::newRow("hydrogen-methane, 150 K, 30 bar")
            << QStringList{"hydrogen", "methane"} << QList<double>{0.1, 0.9} << 150.0 << 30e5 << 2;
        QTest::newRow("methane-ethane with no propane, 150 K, 6 bar")
            << QStringList{"methane", "ethane", "propane"} << QList<double>{0.6, 0.4, 0.0} << 150.0
            << 6e5 << 2;
        QTest::newRow("air, 300 K, 200 bar: gas")
            << QStringList{"nitrogen", "oxygen", "argon"} << QList<double>{0.7812, 0.2096, 0.0092}
            << 300.0 << 200e5 << 1;
    }
    void isothermalFlash() {
        QFETCH(QStringList, names);
        QFETCH(QList<double>, z);
        QFETCH(double, temperature);
        QFETCH(double, pressure);
        QFETCH(int, phases);
        const PhaseModel m = model(names);
        const std::vector<double> x = fractions(z);
        const auto feed = m.phase(x, temperature, pressure);
        QVERIFY(feed.has_value());
        const Stability st = stabilityTest(m, x, temperature, pressure, feed->z);
        QCOMPARE(st.stable, phases == 1);
        const FlashState f = flashPT(m, x, temperature, pressure);
        QCOMPARE(f.phases, phases);
        if (phases == 1)
            return;
        QVERIFY(st.tm < 0);
        QVERIFY(f.vapourFraction > 0 && f.vapourFraction < 1);
        const auto l = m.phase(f.liquid, temperature, pressure);
        const auto v = m.phase(f.vapour, temperature, pressure);
        double gSplit = 0, gFeed = 0, sx = 0, sy = 0;
        for (std::size_t i = 0; i < x.size(); ++i) {
            // The material balance, exact to round-off.
            const double balance =
                f.vapourFraction * f.vapour[i] + (1 - f.vapourFraction) * f.liquid[i];
            QVERIFY2(std::fabs(balance - x[i]) <= 1e-14,
                     qPrintable(QString("component %1: %2 against %3")
                                    .arg(i)
                                    .arg(balance, 0, 'g', 17)
                                    .arg(x[i], 0, 'g', 17)));
            if (x[i] == 0) {
                // An absent component stays absent.
                QCOMPARE(f.liquid[i], 0.0);
                QCOMPARE(f.vapour[i], 0.0);
                continue;
            }
            // Equal fugacities x_i phi_i^L = y_i phi_i^V.
            QVERIFY(std::fabs(std::log(f.liquid[i]) + l->lnPhi[i] - std::log(f.vapour[i]) -
                              v->lnPhi[i]) < 1e-10);
            sx += f.liquid[i];
            sy += f.vapour[i];
            gSplit += f.vapourFraction * f.vapour[i] * (std::log(f.vapour[i]) + v->lnPhi[i]) +
                      (1 - f.vapourFraction) * f.liquid[i] * (std::log(f.liquid[i]) + l->lnPhi[i]);
            gFeed += x[i] * (std::log(x[i]) + feed->lnPhi[i]);
        }
        QVERIFY(std::fabs(sx - 1) < 1e-14 && std::fabs(sy - 1) < 1e-14);
        QVERIFY(gSplit < gFeed);
        QVERIFY(f.liquidVolume < f.vapourVolume);
    }

    // The flash at (u, v) of the state an isothermal flash gives at (T, P) returns that T and
    // P within 1e-9, with the same number of phases: gas, liquid, two phases, near the
    // mixture's critical point (254.7 K, 69.7 bar), started without a guess and from one.
    void roundTrip_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<double>>("z");
        QTest::addColumn<double>("temperature");
        QTest::addColumn<double>("pressure");
        QTest::addColumn<double>("guess"); // relative to T; 0 for none
        const QStringList c1c2{"methane", "ethane"};
        const QList<double> z64{0.6, 0.4};
        for (double g : {0.0, 1.05}) {
            const QString s = g > 0 ? ", from a guess" : "";
            QTest::newRow(qPrintable("gas, 300 K, 50 bar" + s))
                << c1c2 << z64 << 300.0 << 50e5 << g;
            QTest::newRow(qPrintable("liquid, 180 K, 40 bar" + s))
                << c1c2 << z64 << 180.0 << 40e5 << g;
            QTest::newRow(qPrintable("two phases, 200 K, 30 bar" + s))
                << c1c2 << z64 << 200.0 << 30e5 << g;
            QTest::newRow(qPrintable("two phases, 230 K, 19 bar, nearly dew" + s))
                << c1c2 << z64 << 230.0 << 19e5 << g;
            QTest::newRow(qPrintable("two phases, 250 K, 68.6 bar, nearly bubble" + s))
                << c1c2 << z64 << 250.0 << 68.6e5 << g;
            QTest::newRow(qPrintable("near critical, 254.5 K, 69.6 bar" + s))
                << c1c2 << z64 << 254.5 << 69.6e5 << g;
            QTest::newRow(qPrintable("near critical, 254.9 K, 69.6 bar" + s))
                << c1c2 << z64 << 254.9 << 69.6e5 << g;
            QTest::newRow(qPrintable("near critical, one phase, 254.7 K, 70 bar" + s))
                << c1c2 << z64 << 254.7 << 70e5 << g;
            QTest::newRow(qPrintable("carbon dioxide-methane, 250 K, 24 bar" + s))
                << QStringList{"carbon-dioxide", "methane"} << QList<double>{0.95, 0.05} << 250.0
                << 24e5 << g;
            QTest::newRow(qPrintable("methane-ethane with no propane, 150 K, 6 bar" + s))
                << QStringList{"methane", "ethane", "propane"} << QList<double>{0.6, 0.4, 0.0}
                << 150.0 << 6e5 << g;
            QTest::newRow(qPrintable("hydrogen-helium-methane, 170 K, 42 bar" + s))
                << QStringList{"hydrogen", "helium", "methane"} << QList<double>{0.2, 0.1, 0.7}
                << 170.0 << 42e5 << g;
            QTest::newRow(qPrintable("natural gas, 230 K, 40 bar" + s))
                << QStringList{"methane",  "ethane",   "propane",
                               "n-butane", "nitrogen", "carbon-dioxide"}
                << QList<double>{0.80, 0.08, 0.05, 0.03, 0.02, 0.02} << 230.0 << 40e5 << g;
        }
    }
    void roundTrip() {
        QFETCH(QStringList, names);
        QFETCH(QList<double>, z);
        QFETCH(double, temperature);
        QFETCH(double, pressure);
        QFETCH(double, guess);
        const PhaseModel m = model(names);
        const std::vector<double> x = fractions(z);
        const FlashState f = flashPT(m, x, temperature, pressure);
        QVERIFY(f.phases > 0);
        const Whole w = whole(m, f);
        const FlashState b = flashUV(m, x, w.u, w.v, guess * temperature);
        QCOMPARE(b.phases, f.phases);
        QVERIFY2(std::fabs(b.temperature / temperature - 1) < 1e-9,
                 qPrintable(QString("T %1").arg(b.temperature, 0, 'g', 15)));
        QVERIFY2(std::fabs(b.pressure / pressure - 1) < 1e-9,
                 qPrintable(QString("P %1").arg(b.pressure, 0, 'g', 15)));
        if (f.phases == 2) {
            QVERIFY(std::fabs(b.vapourFraction - f.vapourFraction) < 1e-8);
            for (std::size_t i = 0; i < x.size(); ++i)
                QVERIFY(std::fabs(b.vapour[i] * b.vapourFraction +
                                  b.liquid[i] * (1 - b.vapourFraction) - x[i]) <= 1e-14);
        }
        // The result's own energy and volume are the ones asked for.
        const Whole r = whole(m, b);
        QVERIFY(std::fabs(r.v / w.v - 1) < 1e-9);
        QVERIFY(std::fabs(r.u - w.u) < 1e-9 * std::fabs(w.u) + 1e-6);
    }

    // A pure component at (u, v) inside its saturation dome: the flash finds the saturation
    // temperature and pressure of the state, and its vapour fraction, from 0.5 to 0.99 Tc.
    void pureRoundTrip_data() {
        QTest::addColumn<QString>("gas");
        QTest::addColumn<double>("reduced"); // T / Tc
        QTest::addColumn<double>("beta");
        for (const char* g : {"propane", "carbon-dioxide", "nitrogen"})
            for (double tr : {0.5, 0.8, 0.99})
                for (double b : {0.01, 0.5, 0.99})
                    QTest::newRow(qPrintable(QString("%1, %2 Tc, vapour %3").arg(g).arg(tr).arg(b)))
                        << QString(g) << tr << b;
    }
    void pureRoundTrip() {
        QFETCH(QString, gas);
        QFETCH(double, reduced);
        QFETCH(double, beta);
        const PhaseModel m = model({gas});
        const std::vector<double> x{1.0};
        const double t = reduced * m.component(0).tc;
        const auto s = saturation(m, t);
        QVERIFY(s.has_value());
        const double v = beta * s->vapourVolume + (1 - beta) * s->liquidVolume;
        const double u = beta * m.internalEnergy(x, t, s->vapourVolume) +
                         (1 - beta) * m.internalEnergy(x, t, s->liquidVolume);
        const FlashState f = flashUV(m, x, u, v);
        QCOMPARE(f.phases, 2);
        QVERIFY(std::fabs(f.temperature / t - 1) < 1e-9);
        QVERIFY(std::fabs(f.pressure / s->pressure - 1) < 1e-9);
        QVERIFY(std::fabs(f.vapourFraction - beta) < 1e-8);
        // Outside the dome, at the same volume and warmer, one phase.
        const double uHot = m.internalEnergy(x, 1.2 * m.component(0).tc, v);
        QCOMPARE(flashUV(m, x, uHot, v).phases, 1);
    }

    // The cost of a flash at (u, v) of methane-ethane: a gas, and inside the envelope from the
    // previous step's temperature (a benchmark; it asserts nothing on time).
    void uvFlashCost_data() {
        QTest::addColumn<double>("temperature");
        QTest::addColumn<double>("pressure");
        QTest::newRow("gas, 300 K, 50 bar") << 300.0 << 50e5;
        QTest::newRow("two phases, 250 K, 60 bar") << 250.0 << 60e5;
    }
    void uvFlashCost() {
        QFETCH(double, temperature);
        QFETCH(double, pressure);
        const PhaseModel m = model({"methane", "ethane"});
        const std::vector<double> x{0.6, 0.4};
        const Whole w = whole(m, flashPT(m, x, temperature, pressure));
        FlashState f;
        QBENCHMARK { f = flashUV(m, x, w.u, w.v, 1.001 * temperature); }
        QVERIFY(std::fabs(f.temperature / temperature - 1) < 1e-9);
    }
};

QTEST_APPLESS_MAIN(TestVesselFlash)
#include "tst_vessel_flash.moc"
