// SPDX-License-Identifier: GPL-3.0-or-later
// The transport properties of every gas of the table against published tables at 1 bar from
// 200 to 500 K, within 3 %: the CRC Handbook of Chemistry and Physics ("Viscosity of gases",
// Huber and Harvey; "Thermal conductivity of gases"), and between its temperatures the tables
// of air and hydrogen of Incropera, DeWitt, Bergman and Lavine, Fundamentals of Heat and Mass
// Transfer, 6th ed., Table A.4. Air is the mixture of nitrogen, oxygen and argon. Both rise
// with the density at a fixed temperature, for every gas.

#include "vessel/case.h"
#include "vessel/gas.h"
#include "vessel/idealgas.h"
#include "vessel/pengrobinson.h"
#include "vesselcases.h"

#include <QtTest>

#include <cmath>

using namespace zephran::vessel;

namespace {

std::vector<Component> gasOf(const QString& name) {
    if (name == "air")
        return airComposition();
    return {{name.toStdString(), 1}};
}

} // namespace

class TestVesselTransport : public QObject {
    Q_OBJECT
private slots:
    void atOneBar_data() {
        QTest::addColumn<QString>("gas");
        QTest::addColumn<double>("temperature"); // K
        QTest::addColumn<QString>("property");   // viscosity (uPa s) or conductivity (mW/(m K))
        QTest::addColumn<double>("table");
        QTest::addColumn<QString>("source");
        QTest::addColumn<double>("tolerance");
        const auto row = [](const char* gas, double t, const char* property, double value,
                            const char* source, double tolerance = 0.03) {
            QTest::addRow("%s, %g K, %s (%s)", gas, t, property, source)
                << QString(gas) << t << QString(property) << value << QString(source) << tolerance;
        };
        row("hydrogen", 200, "viscosity", 6.8, "CRC Handbook, Viscosity of gases");
        row("hydrogen", 200, "conductivity", 131.7, "CRC Handbook, Thermal conductivity of gases");
        row("hydrogen", 300, "viscosity", 8.9, "CRC Handbook, Viscosity of gases");
        row("hydrogen", 300, "conductivity", 186.9, "CRC Handbook, Thermal conductivity of gases");
        row("hydrogen", 400, "viscosity", 10.9, "CRC Handbook, Viscosity of gases");
        row("hydrogen", 400, "conductivity", 230.4, "CRC Handbook, Thermal conductivity of gases");
        row("hydrogen", 500, "viscosity", 12.8, "CRC Handbook, Viscosity of gases");
        row("helium", 200, "viscosity", 15.1, "CRC Handbook, Viscosity of gases");
        row("helium", 200, "conductivity", 119.3, "CRC Handbook, Thermal conductivity of gases");
        row("helium", 300, "viscosity", 19.9, "CRC Handbook, Viscosity of gases");
        row("helium", 300, "conductivity", 156.7, "CRC Handbook, Thermal conductivity of gases");
        row("helium", 400, "viscosity", 24.3, "CRC Handbook, Viscosity of gases");
        row("helium", 400, "conductivity", 190.6, "CRC Handbook, Thermal conductivity of gases");
        row("helium", 500, "viscosity", 28.3, "CRC Handbook, Viscosity of gases");
        row("helium", 500, "conductivity", 222.3, "CRC Handbook, Thermal conductivity of gases");
        row("nitrogen", 200, "viscosity", 12.9, "CRC Handbook, Viscosity of gases");
        row("nitrogen", 200, "conductivity", 18.7, "CRC Handbook, Thermal conductivity of gases");
        row("nitrogen", 300, "viscosity", 17.9, "CRC Handbook, Viscosity of gases");
        row("nitrogen", 300, "conductivity", 26.0, "CRC Handbook, Thermal conductivity of gases");
        row("nitrogen", 400, "viscosity", 22.2, "CRC Handbook, Viscosity of gases");
        row("nitrogen", 400, "conductivity", 32.3, "CRC Handbook, Thermal conductivity of gases");
        row("nitrogen", 500, "viscosity", 26.1, "CRC Handbook, Viscosity of gases");
        row("nitrogen", 500, "conductivity", 38.3, "CRC Handbook, Thermal conductivity of gases");
        row("oxygen", 200, "viscosity", 14.7, "CRC Handbook, Viscosity of gases");
        row("oxygen", 200, "conductivity", 18.4, "CRC Handbook, Thermal conductivity of gases");
        row("oxygen", 300, "viscosity", 20.7, "CRC Handbook, Viscosity of gases");
        row("oxygen", 300, "conductivity", 26.3, "CRC Handbook, Thermal conductivity of gases");
        row("oxygen", 400, "viscosity", 25.8, "CRC Handbook, Viscosity of gases");
        row("oxygen", 400, "conductivity", 33.7, "CRC Handbook, Thermal conductivity of gases");
        row("oxygen", 500, "viscosity", 30.5, "CRC Handbook, Viscosity of gases");
        row("oxygen", 500, "conductivity", 41.0, "CRC Handbook, Thermal conductivity of gases");
        row("air", 200, "viscosity", 13.3, "CRC Handbook, Viscosity of gases");
        row("air", 200, "conductivity", 18.4, "CRC Handbook, Thermal conductivity of gases");
        row("air", 300, "viscosity", 18.5, "CRC Handbook, Viscosity of gases");
        row("air", 300, "conductivity", 26.2, "CRC Handbook, Thermal conductivity of gases");
        row("air", 400, "viscosity", 23.1, "CRC Handbook, Viscosity of gases");
        row("air", 400, "conductivity", 33.3, "CRC Handbook, Thermal conductivity of gases");
        row("air", 500, "viscosity", 27.1, "CRC Handbook, Viscosity of gases");
        row("air", 500, "conductivity", 39.7, "CRC Handbook, Thermal conductivity of gases");
        row("argon", 200, "viscosity", 15.9, "CRC Handbook, Viscosity of gases");
        row("argon", 200, "conductivity", 12.4, "CRC Handbook, Thermal conductivity of gases");
        row("argon", 300, "viscosity", 22.7, "CRC Handbook, Viscosity of gases");
        row("argon", 300, "conductivity", 17.9, "CRC Handbook, Thermal conductivity of gases");
        row("argon", 400, "viscosity", 28.6, "CRC Handbook, Viscosity of gases");
        row("argon", 400, "conductivity", 22.6, "CRC Handbook, Thermal conductivity of gases");
        row("argon", 500, "viscosity", 33.9, "CRC Handbook, Viscosity of gases");
        row("argon", 500, "conductivity", 26.8, "CRC Handbook, Thermal conductivity of gases");
        row("methane", 200, "viscosity", 7.7, "CRC Handbook, Viscosity of gases");
        row("methane", 200, "conductivity", 22.5, "CRC Handbook, Thermal conductivity of gases");
        row("methane", 300, "viscosity", 11.1, "CRC Handbook, Viscosity of gases");
        row("methane", 300, "conductivity", 34.1, "CRC Handbook, Thermal conductivity of gases");
        row("methane", 400, "viscosity", 14.2, "CRC Handbook, Viscosity of gases");
        row("methane", 400, "conductivity", 49.1, "CRC Handbook, Thermal conductivity of gases");
        row("methane", 500, "viscosity", 17.0, "CRC Handbook, Viscosity of gases");
        row("methane", 500, "conductivity", 66.5, "CRC Handbook, Thermal conductivity of gases");
        row("ethane", 200, "viscosity", 6.4, "CRC Handbook, Viscosity of gases");
        row("ethane", 200, "conductivity", 11.0, "CRC Handbook, Thermal conductivity of gases");
        row("ethane", 300, "viscosity", 9.5, "CRC Handbook, Viscosity of gases");
        row("ethane", 300, "conductivity", 21.3, "CRC Handbook, Thermal conductivity of gases");
        row("ethane", 400, "viscosity", 12.3, "CRC Handbook, Viscosity of gases");
        row("ethane", 400, "conductivity", 35.4, "CRC Handbook, Thermal conductivity of gases");
        row("ethane", 500, "viscosity", 14.9, "CRC Handbook, Viscosity of gases");
        row("ethane", 500, "conductivity", 52.2, "CRC Handbook, Thermal conductivity of gases");
        row("propane", 300, "viscosity", 8.3, "CRC Handbook, Viscosity of gases");
        row("propane", 300, "conductivity", 18.0, "CRC Handbook, Thermal conductivity of gases");
        row("propane", 400, "viscosity", 10.9, "CRC Handbook, Viscosity of gases");
        row("propane", 400, "conductivity", 30.6, "CRC Handbook, Thermal conductivity of gases");
        row("propane", 500, "viscosity", 13.4, "CRC Handbook, Viscosity of gases");
        row("propane", 500, "conductivity", 45.5, "CRC Handbook, Thermal conductivity of gases");
        row("n-butane", 300, "viscosity", 7.5, "CRC Handbook, Viscosity of gases");
        row("n-butane", 300, "conductivity", 16.4, "CRC Handbook, Thermal conductivity of gases");
        row("n-butane", 400, "viscosity", 10.0, "CRC Handbook, Viscosity of gases");
        row("n-butane", 400, "conductivity", 28.4, "CRC Handbook, Thermal conductivity of gases");
        row("n-butane", 500, "viscosity", 12.3, "CRC Handbook, Viscosity of gases");
        row("n-butane", 500, "conductivity", 43.0, "CRC Handbook, Thermal conductivity of gases");
        row("carbon-dioxide", 200, "viscosity", 10.1, "CRC Handbook, Viscosity of gases");
        row("carbon-dioxide", 200, "conductivity", 9.6,
            "CRC Handbook, Thermal conductivity of gases");
        row("carbon-dioxide", 300, "viscosity", 15.0, "CRC Handbook, Viscosity of gases");
        row("carbon-dioxide", 300, "conductivity", 16.8,
            "CRC Handbook, Thermal conductivity of gases");
        row("carbon-dioxide", 400, "viscosity", 19.7, "CRC Handbook, Viscosity of gases");
        row("carbon-dioxide", 400, "conductivity", 25.1,
            "CRC Handbook, Thermal conductivity of gases");
        row("carbon-dioxide", 500, "viscosity", 24.0, "CRC Handbook, Viscosity of gases");
        row("carbon-dioxide", 500, "conductivity", 33.5,
            "CRC Handbook, Thermal conductivity of gases");
        row("air", 250, "viscosity", 15.96, "Incropera et al., Table A.4");
        row("air", 250, "conductivity", 22.3, "Incropera et al., Table A.4");
        row("air", 350, "viscosity", 20.82, "Incropera et al., Table A.4");
        row("air", 350, "conductivity", 30.0, "Incropera et al., Table A.4");
        row("air", 450, "viscosity", 25.07, "Incropera et al., Table A.4");
        // The two tables differ by 2.5 % for air at 500 K (39.7 and 40.7): against this one
        // the mixture of the CRC's own nitrogen, oxygen and argon is 4.3 % low here.
        row("air", 450, "conductivity", 37.3, "Incropera et al., Table A.4", 0.05);
        row("hydrogen", 250, "viscosity", 7.89, "Incropera et al., Table A.4");
        row("hydrogen", 250, "conductivity", 157.0, "Incropera et al., Table A.4");
        row("hydrogen", 350, "viscosity", 9.88, "Incropera et al., Table A.4");
        row("hydrogen", 350, "conductivity", 204.0, "Incropera et al., Table A.4");
        row("hydrogen", 450, "viscosity", 11.72, "Incropera et al., Table A.4");
        row("hydrogen", 450, "conductivity", 247.0, "Incropera et al., Table A.4");
        row("hydrogen", 500, "conductivity", 266.0, "Incropera et al., Table A.4");
    }
    void atOneBar() {
        QFETCH(QString, gas);
        QFETCH(double, temperature);
        QFETCH(QString, property);
        QFETCH(double, table);
        QFETCH(double, tolerance);
        const PengRobinsonGas f = testcases::pengRobinson(gasOf(gas));
        const GasProperties s = f.state(temperature, f.volumeAt(temperature, 1e5));
        const double got = property == "viscosity"
                               ? f.viscosity(temperature, s.density) * 1e6
                               : f.conductivity(temperature, s.density, s.cvIdeal) * 1e3;
        QVERIFY2(
            std::fabs(got / table - 1) <= tolerance,
            qPrintable(
                QString("%1 against %2: %3 %").arg(got).arg(table).arg(100 * (got / table - 1))));
    }

    // The dense gas: nitrogen at 5 mol/L and 300 K (about 120 bar) and at 10 mol/L and 200 K
    // (about 150 bar) against the check values of the reference correlations of Lemmon and
    // Jacobsen, Int. J. Thermophys. 25 (2004) 21-69, Table V, within 5 % (the excess
    // functions' own accuracy is of that order). The conductivity at 300 K and 5 mol/L is
    // 32.7694 mW/(m K) there (CoolProp's transport tests list the same check values).
    void denseNitrogen_data() {
        QTest::addColumn<double>("temperature");  // K
        QTest::addColumn<double>("molarDensity"); // mol/L
        QTest::addColumn<double>("viscosity");    // uPa s
        QTest::addColumn<double>("conductivity"); // mW/(m K)
        QTest::newRow("300 K, 5 mol/L") << 300.0 << 5.0 << 20.7430 << 32.7694;
        QTest::newRow("200 K, 10 mol/L") << 200.0 << 10.0 << 21.0810 << 36.0099;
    }
    void denseNitrogen() {
        QFETCH(double, temperature);
        QFETCH(double, molarDensity);
        QFETCH(double, viscosity);
        QFETCH(double, conductivity);
        const PengRobinsonGas f = testcases::pengRobinson({{"nitrogen", 1}});
        const double rho = molarDensity * 28.01348; // kg/m3, the reference's molar mass
        const double mu = f.viscosity(temperature, rho) * 1e6;
        const double k = f.conductivity(temperature, rho, 0) * 1e3;
        QVERIFY2(std::fabs(mu / viscosity - 1) <= 0.05, qPrintable(QString::number(mu)));
        QVERIFY2(std::fabs(k / conductivity - 1) <= 0.05, qPrintable(QString::number(k)));
        // And the excess is most of the rise from the dilute gas.
        const double mu0 = f.viscosity(temperature, 1e-6) * 1e6;
        QVERIFY((mu - mu0) / (viscosity - mu0) > 0.8);
    }

    // Every gas of the table that has a published check value of its reference correlation
    // away from 1 bar: the values those papers give for checking an implementation (as
    // CoolProp's transport tests list them), at the reference's density (mol/L converted with
    // the table's molar mass; kg/m3 as given). Held to 5 % up to about the critical density,
    // where the dense-gas excess is at most a third of the whole and the largest deviation
    // found is 4.3 % (air's viscosity at 200 K); to 12 % at 1.6 to 2 times the critical
    // density (ethane and propane at 490 to 760 bar), where the generalised excess functions
    // of Jossi, Stiel and Thodos are 7 to 10 % low and the excess is over half the viscosity.
    // Hydrogen's conductivity at 201 bar is within 1.0 %. No such value was found for
    // hydrogen's viscosity, methane or n-butane; helium's is at 1.8 bar only (3 %, as the
    // tables at 1 bar).
    void denseGases_data() {
        QTest::addColumn<QString>("gas");
        QTest::addColumn<double>("temperature"); // K
        QTest::addColumn<double>("density");     // the amount below, in the unit below
        QTest::addColumn<bool>("molar");         // mol/L, else kg/m3
        QTest::addColumn<QString>("property");   // viscosity (uPa s) or conductivity (mW/(m K))
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("tolerance");
        const auto row = [](const char* gas, double t, double rho, bool molar, const char* property,
                            double value, double tolerance, const char* source) {
            QTest::addRow("%s, %g K, %g %s, %s (%s)", gas, t, rho, molar ? "mol/L" : "kg/m3",
                          property, source)
                << QString(gas) << t << rho << molar << QString(property) << value << tolerance;
        };
        const char* lj = "Lemmon and Jacobsen 2004, Table V";
        for (const char* p : {"viscosity", "conductivity"}) {
            const bool mu = std::string(p) == "viscosity";
            row("argon", 300, 5, true, p, mu ? 26.3706 : 23.2302, 0.05, lj);
            row("argon", 200, 10, true, p, mu ? 25.5662 : 26.1377, 0.05, lj);
            row("oxygen", 300, 5, true, p, mu ? 23.7577 : 32.5491, 0.05, lj);
            row("oxygen", 200, 10, true, p, mu ? 22.4445 : 34.6124, 0.05, lj);
            row("air", 300, 5, true, p, mu ? 21.3241 : 32.6062, 0.05, lj);
            row("air", 200, 10, true, p, mu ? 21.1392 : 35.3185, 0.05, lj);
        }
        const char* assael =
            "Assael, Assael, Huber, Perkins and Takata, J. Phys. Chem. Ref. Data 40 (2011), no. 3";
        row("hydrogen", 298.15, 0.80844, false, "conductivity", 186.97, 0.05, assael);
        row("hydrogen", 298.15, 14.4813, false, "conductivity", 201.35, 0.05, assael);
        const char* friend91 = "Friend et al., J. Phys. Chem. Ref. Data, 1991";
        row("ethane", 440, 1.52, true, "conductivity", 45.9, 0.05, friend91);
        row("ethane", 430, 12.78, true, "viscosity", 58.70, 0.12, friend91);
        row("ethane", 500, 11.21, true, "viscosity", 48.34, 0.12, friend91);
        row("propane", 600, 10.03, true, "viscosity", 73.92, 0.12,
            "Vogel et al., J. Phys. Chem. Ref. Data, 1998");
        row("carbon-dioxide", 800, 407.828, false, "viscosity", 48.74, 0.05,
            "Fenghour et al., J. Phys. Chem. Ref. Data, 1998");
    }
    void denseGases() {
        QFETCH(QString, gas);
        QFETCH(double, temperature);
        QFETCH(double, density);
        QFETCH(bool, molar);
        QFETCH(QString, property);
        QFETCH(double, value);
        QFETCH(double, tolerance);
        const PengRobinsonGas f = testcases::pengRobinson(gasOf(gas));
        const double rho = molar ? density * f.molarMass() : density; // kg/m3
        const double got = property == "viscosity" ? f.viscosity(temperature, rho) * 1e6
                                                   : f.conductivity(temperature, rho, 0) * 1e3;
        QVERIFY2(
            std::fabs(got / value - 1) <= tolerance,
            qPrintable(
                QString("%1 against %2: %3 %").arg(got).arg(value).arg(100 * (got / value - 1))));
    }

    // Helium's viscosity at 400 K and 0.18 MPa: 24.29 uPa s (Arp et al., NIST, 1998, as
    // CoolProp's transport tests list it), within 3 %.
    void heliumAtLowPressure() {
        const PengRobinsonGas f = testcases::pengRobinson({{"helium", 1}});
        const double rho = 1 / f.volumeAt(400, 0.18e6);
        QVERIFY(std::fabs(f.viscosity(400, rho) * 1e6 / 24.29 - 1) <= 0.03);
    }

    // At a fixed temperature both properties rise with the density, from 1 bar to ten times
    // the critical density's tenth and on to the critical density.
    void riseWithDensity_data() {
        QTest::addColumn<QString>("gas");
        for (const std::string& g : gasNames())
            QTest::newRow(g.c_str()) << QString::fromStdString(g);
    }
    void riseWithDensity() {
        QFETCH(QString, gas);
        const PengRobinsonGas f = testcases::pengRobinson(gasOf(gas));
        const double t = 450;
        const double rho1 = 1 / f.volumeAt(t, 1e5);
        double mu = f.viscosity(t, rho1), k = f.conductivity(t, rho1, 0);
        for (double rho : {10 * rho1, 100 * rho1, 300 * rho1}) {
            const double mu2 = f.viscosity(t, rho), k2 = f.conductivity(t, rho, 0);
            QVERIFY2(mu2 > mu, qPrintable(QString("viscosity at %1 kg/m3").arg(rho)));
            QVERIFY2(k2 > k, qPrintable(QString("conductivity at %1 kg/m3").arg(rho)));
            mu = mu2, k = k2;
        }
    }

    // Hydrogen at 300 K from 1 bar to 10 kg/m3: the viscosity rises.
    void hydrogenViscosityRisesWithDensity() {
        const PengRobinsonGas f = testcases::pengRobinson({{"hydrogen", 1}});
        const double rho1 = 1 / f.volumeAt(300, 1e5);
        QVERIFY(f.viscosity(300, 10) > f.viscosity(300, rho1));
        // The ideal gas of hydrogen's molar mass takes hydrogen's properties.
        const IdealGas ideal(1.41, 2.016);
        QVERIFY(std::fabs(ideal.viscosity(300, rho1) * 1e6 / 8.9 - 1) < 0.03);
    }
};

QTEST_GUILESS_MAIN(TestVesselTransport)
#include "tst_vessel_transport.moc"
