// SPDX-License-Identifier: GPL-3.0-or-later
// The numerical integration table of docs/validation.md: the closed form of STATEAT and
// TDEPRESS against a fourth-order Runge-Kutta integration of the mass balance it rests on
// (tools/validation/ode.h), for k 1.05 to 1.67, small and large holes and vessels and
// pressures from just above the end pressure to 200 kgf/cm2 g.

#include "reference.h"

#include <QtTest>
#include <cmath>
#include <string>

using namespace zephran;
using namespace zephran::validation;

namespace {
QByteArray text(const char* what, double value) {
    return QByteArray(what) + " " + QByteArray::number(value, 'g', 3);
}
} // namespace

class TestValidationOde : public QObject {
    Q_OBJECT
private slots:
    // clang-format off
    void closedFormAgreesWithIntegration_data() {
        QTest::addColumn<int>("index");
        for (int i = 0; i < static_cast<int>(odeCases().size()); ++i)
            QTest::newRow(odeCases()[i].name) << i;
    }
    // clang-format on
    // Pressure, temperature and weight left at several times and the time to 2328 lbf/ft2
    // agree to the asked 1e-6, and in fact to double rounding.
    void closedFormAgreesWithIntegration() {
        QFETCH(int, index);
        const OdeComparison r = compareWithOde(odeCases()[index]);
        QVERIFY(r.tdepress > 0);
        QVERIFY2(std::fabs(r.devEnd) <= ODE_TOLERANCE, text("time", r.devEnd));
        QVERIFY2(r.devPres <= ODE_TOLERANCE, text("pressure", r.devPres));
        QVERIFY2(r.devTemp <= ODE_TOLERANCE, text("temperature", r.devTemp));
        QVERIFY2(r.devWt <= ODE_TOLERANCE, text("weight", r.devWt));
        QVERIFY2(std::fabs(r.devEnd) < 1e-10, text("time", r.devEnd));
        QVERIFY2(r.devPres < 1e-12 && r.devTemp < 1e-12 && r.devWt < 1e-12,
                 text("state", std::fmax(r.devPres, std::fmax(r.devTemp, r.devWt))));
    }

    // RELCOEF is what the differential equation implies: d(P^EXPP)/dt formed from dm/dt of
    // the mass balance is the same constant at every weight between the start and the end.
    void relcoefIsWhatTheEquationImplies_data() { closedFormAgreesWithIntegration_data(); }
    void relcoefIsWhatTheEquationImplies() {
        QFETCH(int, index);
        const CALCSTATE s = programState(odeCases()[index]);
        const Ode o = odeOf(s);
        const double n = s.EXPP;
        const double mEnd = s.WTEND;
        for (double f : {0.0, 0.25, 0.5, 0.75, 1.0}) {
            const double m = o.m0 + f * (mEnd - o.m0);
            const OdeState g = gasOf(o, m);
            const double dPdt = (o.k * g.pres / m) * dmdt(o, m); // m proportional to P^(1/k)
            const double dPndt = n * std::pow(g.pres, n - 1) * dPdt;
            QVERIFY2(std::fabs(relDev(RELCOEF(s), dPndt)) < 1e-12,
                     text("RELCOEF against the equation", relDev(RELCOEF(s), dPndt)));
        }
    }

    // The table covers what was asked for.
    void tableCoversTheRange() {
        double kmin = 10, kmax = 0, pmax = 0, dropMin = 1e9, dmin = 1e9, dmax = 0, vmin = 1e9,
               vmax = 0;
        for (const Case& c : odeCases()) {
            const CALCSTATE s = programState(c);
            kmin = std::fmin(kmin, s.KRATIO), kmax = std::fmax(kmax, s.KRATIO);
            pmax = std::fmax(pmax, std::stod(c.typed.pressure));
            dropMin = std::fmin(dropMin, s.PRES0 / ENDPRES);
            dmin = std::fmin(dmin, std::stod(c.typed.diameter)),
            dmax = std::fmax(dmax, std::stod(c.typed.diameter));
            vmin = std::fmin(vmin, std::stod(c.typed.volume)),
            vmax = std::fmax(vmax, std::stod(c.typed.volume));
        }
        QCOMPARE(kmin, 1.05);
        QCOMPARE(kmax, 1.67);
        QCOMPARE(pmax, 200.0);
        QVERIFY(dropMin > 1 && dropMin < 1.001); // just above the end pressure
        QVERIFY(dmin <= 0.1 && dmax >= 12);
        QVERIFY(vmin <= 0.01 && vmax >= 1000);
    }

    // Halving the step divides the deviation from the closed form by about 16: the
    // integration is of fourth order and converges to the closed form, not near it by chance.
    void integrationConvergesWithFourthOrder() {
        const Case& we = workedExampleCase();
        double prev = weightDevWithSteps(we, 10);
        for (int n : {20, 40, 80, 160}) {
            const double dev = weightDevWithSteps(we, n);
            const double ratio = prev / dev;
            QVERIFY2(ratio > 14 && ratio < 19, text("ratio", ratio));
            prev = dev;
        }
    }

    // The state with another discharge coefficient is the program's state at a scaled time
    // (Cd 0.8 in the nitrogen comparison, Cd 1 in the literature cases): checked by
    // integrating with that coefficient.
    // clang-format off
    void dischargeCoefficientScalesTime_data() {
        QTest::addColumn<double>("cd");
        QTest::addColumn<bool>("nitrogen"); // else the choked-tank example
        QTest::newRow("nitrogen run, Cd 0.8") << Haque{}.cdFit << true;
        QTest::newRow("choked tank, Cd 1") << chokedTankVessel().cd << false;
    }
    // clang-format on
    void dischargeCoefficientScalesTime() {
        QFETCH(double, cd);
        QFETCH(bool, nitrogen);
        const CALCSTATE s = nitrogen ? haqueState() : programStateOf(chokedTankVessel());
        const Ode o = odeOf(s, cd);
        const OdeEnd e = odeTimeTo(o, ENDPRES, ODE_STEPS_PER_TAU);
        QVERIFY2(std::fabs(relDev(s.TDEPRESS * (DISCHARGECOEF / cd), e.time)) < 1e-10,
                 text("time", relDev(s.TDEPRESS * (DISCHARGECOEF / cd), e.time)));
        CALCSTATE a = s;
        const double t = 0.3 * e.time;
        stateWithCd(a, t, cd);
        const OdeState g = odeAt(o, t, ODE_STEPS);
        QVERIFY(std::fabs(relDev(a.PRES, g.pres)) < 1e-12);
        QVERIFY(std::fabs(relDev(a.WT, g.wt)) < 1e-12);
    }

    // The reference formulas of the literature cases are the solution of the same mass
    // balance with exact constants: the time constant V / (Cd A c0 C*) is the initial mass over
    // the initial mass flow, and the isentropic time to the end of choked flow,
    // (2 tau / (k-1)) ((p0/p)^((k-1)/(2k)) - 1), is the integrated one.
    // clang-format off
    void referenceFormulasAgreeWithIntegration_data() {
        QTest::addColumn<bool>("bsl"); // else the choked-tank example
        QTest::newRow("BSL 15.5 free batch expansion") << true;
        QTest::newRow("choked tank") << false;
    }
    // clang-format on
    void referenceFormulasAgreeWithIntegration() {
        QFETCH(bool, bsl);
        const Vessel v = bsl ? bslVessel() : chokedTankVessel();
        const Ode o = exactOdeOf(v);
        QVERIFY2(std::fabs(relDev(odeTau(o), timeConstant(v))) < 1e-12,
                 text("time constant", relDev(odeTau(o), timeConstant(v))));
        QVERIFY(std::fabs(relDev(o.m0 * LB_KG, initialMass(v))) < 1e-12);
        const double pChoke = chokedLimitPa(v) / psfPa();
        QVERIFY(pChoke < o.p0);
        const OdeEnd e = odeTimeTo(o, pChoke, ODE_STEPS_PER_TAU);
        const double formula = isentropicTimeTo(v, chokedLimitPa(v));
        QVERIFY2(std::fabs(relDev(e.time, formula)) < 1e-10, text("time", relDev(e.time, formula)));
    }

    // The closed form of reference.h with the program's unit factors is the program, so that
    // swapping a factor for its exact value (docs/validation.md, Section 4) shows that factor's
    // effect alone; and its initial leak rate is the mass balance's dm/dt at the start.
    void closedFormWithProgramFactorsIsTheProgram_data() { closedFormAgreesWithIntegration_data(); }
    void closedFormWithProgramFactorsIsTheProgram() {
        QFETCH(int, index);
        const Case& c = odeCases()[index];
        CALCSTATE s = programState(c);
        const Typed in{std::stod(c.typed.k),           std::stod(c.typed.diameter),
                       std::stod(c.typed.volume),      std::stod(c.typed.pressure),
                       std::stod(c.typed.temperature), std::stod(c.typed.molwt)};
        const double t = 0.5 * s.TDEPRESS;
        const ModelOut o = closedForm(in, programFactors(), t);
        const Ode ode = odeOf(s);
        QVERIFY(std::fabs(relDev(o.wt0Kg, WTKG(s.WT0))) < 1e-14);
        QVERIFY(std::fabs(relDev(o.tdepress, s.TDEPRESS)) < 1e-13);
        QVERIFY(std::fabs(relDev(o.rate0Kgs, -dmdt(ode, ode.m0) * KGPERLB)) < 1e-13);
        STATEAT(s, t);
        QVERIFY(std::fabs(relDev(o.presPsf, s.PRES)) < 1e-13);
        QVERIFY(std::fabs(relDev(o.tempR, s.TEMP)) < 1e-13);
        QVERIFY(std::fabs(relDev(o.wtKg, WTKG(s.WT))) < 1e-13);
        QVERIFY(std::fabs(o.presShown - PRESKGF(s.PRES)) < 1e-12 * std::fabs(PRESKGF(s.PRES0)));
        QVERIFY(std::fabs(o.tempShown - TEMPDEGC(s.TEMP)) < 1e-10);
    }

    // The program's initial leak rate, from STATEAT's difference quotients, is the analytic
    // one of the closed form.
    void initialRateFromStateAt() {
        for (const Case* c : {&workedExampleCase(), &nitrogenRunCase()}) {
            const CALCSTATE s = programState(*c);
            const Ode o = odeOf(s);
            const double exact = -dmdt(o, o.m0) * KGPERLB;
            QVERIFY2(std::fabs(relDev(programInitialRate(s), exact)) < 1e-8,
                     text("rate", relDev(programInitialRate(s), exact)));
        }
    }
};

QTEST_APPLESS_MAIN(TestValidationOde)
#include "tst_validation_ode.moc"
