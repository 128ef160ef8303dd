// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed model as a special case of the vessel model: with the ideal gas, no heat, choked
// flow kept down to 2328 lbf/ft2 and the fixed model's constants, the vessel model's pressure,
// temperature and gas left agree with gasStateAt at every sampled time within 1e-6, for every case
// of the validation table (k from 1.05 to 1.67, holes, volumes and pressures over their range,
// cases just above the end pressure).

#include "model/rate.h"
#include "model/release.h"
#include "ode.h"
#include "vessel/adapter.h"
#include "vessel/case.h"
#include "vessel/result.h"
#include "vessel/vessel.h"

#include <QtTest>
#include <cmath>

using namespace zephran;
using namespace zephran::vessel;

namespace {

double rel(double a, double ref) { return std::fabs(a / ref - 1); }

VesselCase fixedLawCase(const CALCSTATE& s) {
    VesselCase c = caseFromRecord(s);
    c.fixedModelLaw = true;
    c.relativeTolerance = 1e-10;
    // Heat that would move the result if the setting let it through.
    c.outsideCoefficient = 50;
    c.insideCoefficient = 500;
    c.ambientTemperature = c.initialTemperature + 100;
    return c;
}

} // namespace

class TestVesselFixedModel : public QObject {
    Q_OBJECT
private slots:
    void statesAgree_data() {
        QTest::addColumn<int>("index");
        const auto& cases = validation::odeCases();
        for (std::size_t i = 0; i < cases.size(); ++i)
            QTest::newRow(cases[i].name) << static_cast<int>(i);
    }
    void statesAgree() {
        QFETCH(int, index);
        const CALCSTATE s = validation::programState(validation::odeCases()[index]);
        const VesselResult r = runVessel(fixedLawCase(s));
        QVERIFY2(r.status == VesselStatus::Ok, r.message.c_str());
        QVERIFY(r.series.size() >= 500);
        double worst = 0;
        for (const Sample& x : r.series) {
            const GasState st = gasStateAt(s, x.time);
            const double dp = rel(x.pressure, st.pressure * PA_PER_PSF);
            const double dt = rel(x.gasTemperature, st.temperature * K_PER_DEGR);
            const double dm = rel(x.gasMass, st.weight * KG_PER_LB);
            worst = std::max({worst, dp, dt, dm});
            QVERIFY2(dp <= 1e-6 && dt <= 1e-6 && dm <= 1e-6,
                     qPrintable(QString("t %1 s: pressure %2, temperature %3, gas left %4")
                                    .arg(x.time)
                                    .arg(dp)
                                    .arg(dt)
                                    .arg(dm)));
            QVERIFY(x.releaseRate > 0);
            QCOMPARE(x.wallTemperature, s.TEMP0 * K_PER_DEGR); // no heat reaches the wall
        }
        // The ends of the two models: the time to the end pressure is TDEPRESS, the end of
        // choked flow (against the fixed model's atmosphere) chokedFlowEnd's.
        QVERIFY(r.events.timeToEnd.has_value());
        QVERIFY2(rel(*r.events.timeToEnd, s.TDEPRESS) <= 1e-6,
                 qPrintable(QString::number(*r.events.timeToEnd / s.TDEPRESS - 1)));
        QVERIFY(rel(r.events.initialMass, s.WT0 * KG_PER_LB) <= 1e-12);
        const ChokedFlowEnd end = chokedFlowEnd(s);
        QCOMPARE(r.events.chokedAtStart, end.chokedAtStart);
        if (end.chokedAtStart && end.time < s.TDEPRESS)
            QVERIFY2(rel(r.events.chokedUntil, end.time) <= 1e-6,
                     qPrintable(QString::number(r.events.chokedUntil / end.time - 1)));
        // The peak rate is the fixed model's rate at the start.
        QVERIFY(rel(r.events.peakRate, releaseRateAt(s, 0) * KG_PER_LB) <= 1e-6);
        // The lowest gas temperature is the end's (isentropic all the way).
        QVERIFY(rel(r.events.lowestGasTemperature.value, s.TEMPEND * K_PER_DEGR) <= 1e-6);
    }

    // The setting is the core's own: it needs the ideal gas, and a user's case without it is
    // another model (heat, subsonic flow) whose end comes later.
    void settingNeedsTheIdealGas() {
        VesselCase c = fixedLawCase(validation::programState(validation::odeCases()[0]));
        c.gasModel = GasModel::PengRobinson;
        c.components = {{"nitrogen", 1}};
        const VesselResult r = runVessel(c);
        QCOMPARE(r.status, VesselStatus::Refused);
        QCOMPARE(r.input, std::string("gas"));
    }
};

QTEST_APPLESS_MAIN(TestVesselFixedModel)
#include "tst_vessel_fixedmodel.moc"
