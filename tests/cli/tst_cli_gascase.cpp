// SPDX-License-Identifier: GPL-3.0-or-later
// zephran-cli vessel, size and fit for an engineer's case, run as a user runs them: one gas for
// both models (the fixed model on the gas's molecular weight and ideal-gas k, a typed k that
// differs noted), the figures added to the summary against closed forms (the ideal gas's
// mass, the vessel's geometry, the fixed model's choked flow and isentropic end), the MDMT,
// the default target, the rows at given times, the discharge coefficient fitted back from a
// record made with a known one, and a header's faults named at once.

#include "clirun.h"
#include "vessel/gas.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace zephran::vessel;

namespace {

using zephran::test::Run;
using zephran::test::runCli;

constexpr double PI = 3.14159265358979323846;

const QStringList CASE{"--hole=1", "--volume=10", "--pressure=10", "--temperature=30"};
const QStringList SEVEN = QStringList{"--k=1.4", "--molecular-weight=28"} + CASE;

// The CSV's rows as maps of column to cell (quoted cells kept whole).
QList<QMap<QString, QString>> rows(const QByteArray& csv) {
    const auto split = [](const QByteArray& line) {
        QStringList cells;
        QString cell;
        bool quoted = false;
        for (const char c : line) {
            if (c == '"')
                quoted = !quoted;
            else if (c == ',' && !quoted)
                cells << cell, cell.clear();
            else
                cell += QLatin1Char(c);
        }
        cells << cell;
        return cells;
    };
    QList<QMap<QString, QString>> out;
    const QList<QByteArray> lines = csv.trimmed().split('\n');
    const QStringList head = split(lines[0]);
    for (int i = 1; i < lines.size(); ++i) {
        const QStringList cells = split(lines[i]);
        QMap<QString, QString> m;
        for (int j = 0; j < head.size() && j < cells.size(); ++j)
            m[head[j]] = cells[j];
        out.push_back(m);
    }
    return out;
}

QMap<QString, QString> one(const QStringList& args) {
    const Run r = runCli(args);
    const auto t = rows(r.out);
    return t.isEmpty() ? QMap<QString, QString>{} : t[0];
}

double rel(double a, double b) { return std::fabs(a / b - 1); }

} // namespace

class TestCliGasCase : public QObject {
    Q_OBJECT
private slots:
    // The ideal-gas k of the table's gases at 300 K against the published ideal-gas heat
    // capacities (NIST-JANAF; cp0 in J/(mol K): N2 29.12, O2 29.38, CH4 35.69, CO2 37.22,
    // H2 28.85, Ar 20.79; air 29.10), k = cp0 / (cp0 - R).
    void idealGasK_data() {
        QTest::addColumn<QString>("gas");
        QTest::addColumn<double>("cp0");
        QTest::addColumn<double>("molarMass");
        QTest::newRow("nitrogen") << "nitrogen" << 29.12 << 28.014;
        QTest::newRow("oxygen") << "oxygen" << 29.38 << 31.999;
        QTest::newRow("methane") << "methane" << 35.69 << 16.043;
        QTest::newRow("carbon dioxide") << "carbon-dioxide" << 37.22 << 44.01;
        QTest::newRow("hydrogen") << "hydrogen" << 28.85 << 2.016;
        QTest::newRow("argon") << "argon" << 20.79 << 39.948;
        QTest::newRow("air") << "air" << 29.10 << 28.96;
    }
    void idealGasK() {
        QFETCH(QString, gas);
        QFETCH(double, cp0);
        QFETCH(double, molarMass);
        const std::vector<Component> air = airComposition();
        const std::vector<Component> g =
            gas == "air" ? air : std::vector<Component>{{gas.toStdString(), 1}};
        const auto f = idealGasFigures(g, 300);
        QVERIFY(f);
        const double k = cp0 / (cp0 - R_MOLAR);
        QVERIFY2(std::fabs(f->k - k) < 0.003, qPrintable(QString::number(f->k)));
        QVERIFY(std::fabs(f->molecularWeight - molarMass) < 0.02);
        QVERIFY(!idealGasFigures({}, 300));
        QVERIFY(!idealGasFigures({{"xenon", 1}}, 300));
    }

    // With a gas, k and the molecular weight may be left out: the fixed model takes the gas's.
    // Argon's cp0 is 5/2 R at every temperature: its k is 5/3, exactly the fixed model of k
    // 1.6666666666666667 and 39.948 typed.
    void fixedModelOnTheGas() {
        const auto gas = one(QStringList{"vessel", "--gas=argon"} + CASE);
        QCOMPARE(gas["status"], QString("ok"));
        QCOMPARE(gas["note"], QString());
        const auto typed = one(
            QStringList{"vessel", "--k=1.6666666666666667", "--molecular-weight=39.948"} + CASE);
        for (const char* c :
             {"fixed_time_to_end_s", "fixed_peak_rate_kg_s", "fixed_min_gas_temperature_c"})
            QCOMPARE(gas[c], typed[c]);
        // size's closed form for the fixed model takes the gas's k and molecular weight too.
        const auto sized = one(
            QStringList{"size", "--gas=argon", "--volume=10", "--pressure=10", "--temperature=30"});
        const auto sizedTyped =
            one(QStringList{"size", "--k=1.6666666666666667", "--molecular-weight=39.948",
                            "--volume=10", "--pressure=10", "--temperature=30"});
        QCOMPARE(sized["status"], QString("ok"));
        QCOMPARE(sized["fixed_model_hole_mm"], sizedTyped["fixed_model_hole_mm"]);
    }

    // A typed k or molecular weight that differs from the gas's to the digits given is noted;
    // nothing else changes. One that agrees is not.
    void typedAgainstTheGas_data() {
        QTest::addColumn<QString>("k");
        QTest::addColumn<QString>("m");
        QTest::addColumn<QString>("note");
        QTest::newRow("agree to their digits") << "1.4"
                                               << "28"
                                               << "";
        QTest::newRow("k differs") << "1.3"
                                   << "28"
                                   << "the given k 1.3 differs from nitrogen's";
        QTest::newRow("molecular weight differs")
            << "1.4"
            << "30"
            << "the given molecular-weight 30 differs from nitrogen's 28.014";
        QTest::newRow("k too many digits") << "1.4000"
                                           << "28"
                                           << "the given k 1.4000";
    }
    void typedAgainstTheGas() {
        QFETCH(QString, k);
        QFETCH(QString, m);
        QFETCH(QString, note);
        const auto bare = one(QStringList{"vessel", "--gas=nitrogen"} + CASE);
        auto given =
            one(QStringList{"vessel", "--gas=nitrogen", "-k", k, "--molecular-weight=" + m} + CASE);
        QVERIFY2(note.isEmpty() ? given["note"].isEmpty() : given["note"].startsWith(note),
                 qPrintable(given["note"]));
        given.remove("k"), given.remove("molecular-weight"), given.remove("note");
        auto without = bare;
        without.remove("k"), without.remove("molecular-weight"), without.remove("note");
        QCOMPARE(given, without);
        // In JSON, a field of its own.
        const Run j = runCli(QStringList{"vessel", "--format=json", "--gas=nitrogen", "--k=" + k,
                                         "--molecular-weight=" + m} +
                             CASE);
        QVERIFY(j.out.contains(note.isEmpty() ? QByteArray("\"note\":null")
                                              : "\"note\":\"" + note.toUtf8()));
    }

    // The gas's own refusals: an empty mixture with its own message, a typed k that is no
    // number, and a file whose header has a gas and no k or molecular weight column.
    void gasRefusals_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("comma alone") << QStringList{"--gas=,"} << "is an empty mixture";
        QTest::newRow("no names") << QStringList{"--gas= : , :"} << "is an empty mixture";
        QTest::newRow("fraction without a name")
            << QStringList{"--gas=:1"} << "is an empty mixture";
        QTest::newRow("k no number") << QStringList{"--gas=nitrogen", "--k=abc"}
                                     << "(k) must be a number, or left empty with a gas";
    }
    void gasRefusals() {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const auto r = one(QStringList{"vessel", "--molecular-weight=28"} + args + CASE);
        QCOMPARE(r["status"], QString("refused"));
        QVERIFY2(r["message"].contains(message), qPrintable(r["message"]));
    }
    void fileWithAGasNeedsNoK() {
        const Run r = runCli({"vessel", "-"}, "hole,volume,pressure,temperature,gas\n"
                                              "1,10,10,30,nitrogen\n1,10,10,30,\n");
        QCOMPARE(r.code, 1);
        const auto t = rows(r.out);
        QCOMPARE(t.size(), 2);
        QCOMPARE(t[0]["status"], QString("ok"));
        QCOMPARE(t[1]["status"], QString("refused")); // no gas: k is needed
        // Without a gas column, the header must have k and molecular-weight; and every fault of
        // a header is named at once.
        const Run h = runCli({"vessel", "-"}, "k,k,volume\n1,1,2\n");
        QCOMPARE(h.code, 2);
        for (const char* part :
             {"the column k stands 2 times", "hole", "pressure", "temperature", "molecular-weight"})
            QVERIFY2(h.err.contains(part), h.err.constData());
    }

    // The figures added to the summary, against closed forms: the ideal gas's mass P V M / (R T),
    // the default end pressure (back pressure + 1 % of the initial gauge pressure), the
    // cylinder of its volume and length-to-diameter ratio with its heads, and the fixed
    // model's choked flow at the start and isentropic end at 2328 lbf/ft2.
    void summaryFigures_data() {
        QTest::addColumn<QString>("heads");
        QTest::newRow("flat") << "flat";
        QTest::newRow("elliptical") << "elliptical";
    }
    void summaryFigures() {
        QFETCH(QString, heads);
        const auto r = one(QStringList{"vessel", "--heads=" + heads} + SEVEN);
        QCOMPARE(r["status"], QString("ok"));
        const double p0 = 11 * 0.980665e5, t0 = 303.15, back = 101325;
        QVERIFY(rel(r["initial_mass_kg"].toDouble(), p0 * 10 * 28 / (8314.462618 * t0)) < 1e-12);
        QVERIFY(rel(r["end_pressure_bar_abs"].toDouble(), (back + 0.01 * (p0 - back)) / 1e5) <
                1e-9);
        const bool ell = heads == "elliptical";
        const double d = std::cbrt(10 / (PI * 3 / 4 + (ell ? PI / 12 : 0))), l = 3 * d;
        QVERIFY(rel(r["inside_diameter_m"].toDouble(), d) < 1e-12);
        QVERIFY(rel(r["cylinder_length_m"].toDouble(), l) < 1e-12);
        const double headsVolume = ell ? PI * d * d * d / 12 : 0;
        QVERIFY(std::fabs(r["heads_volume_m3"].toDouble() - headsVolume) < 1e-12);
        QVERIFY(std::fabs(PI / 4 * d * d * l + headsVolume - 10) < 1e-9);
        if (!ell)
            QVERIFY(rel(r["inside_area_m2"].toDouble(), PI * d * l + 2 * PI / 4 * d * d) < 1e-12);
        // 10 mm of carbon steel (7854 kg/m3) round the vessel: its mass within the thin-wall
        // estimate of area x thickness x density.
        const double thin = r["inside_area_m2"].toDouble() * 0.010 * 7854;
        QVERIFY(rel(r["wall_mass_kg"].toDouble(), thin) < 0.02);
        // The fixed model: choked flow through the 1 in hole with Cd 0.72 at the start, within
        // its own conversions (its 0.454 kg a pound and 22/7 put it up to 0.2 % high, as the
        // results command gives it); the gas cooled isentropically to its end pressure.
        const double k = 1.4, area = PI / 4 * 0.0254 * 0.0254;
        const double peak =
            0.72 * area * p0 *
            std::sqrt(k * 28 / (8314.462618 * t0) * std::pow(2 / (k + 1), (k + 1) / (k - 1)));
        QVERIFY2(rel(r["fixed_peak_rate_kg_s"].toDouble(), peak) < 2e-3,
                 qPrintable(r["fixed_peak_rate_kg_s"]));
        const double end = 2328 * 47.88025898033584; // Pa
        const double tEnd = t0 * std::pow(end / p0, (k - 1) / k) - 273.15;
        QVERIFY(std::fabs(r["fixed_min_gas_temperature_c"].toDouble() - tEnd) < 0.5);
        // The fixed model's time to its end is results' time for complete depressurisation.
        const Run res = runCli(QStringList{"results", "--elapsed=1"} + SEVEN);
        QVERIFY(rel(r["fixed_time_to_end_s"].toDouble() / 60,
                    rows(res.out)[0]["time_to_depressurise_min"].toDouble()) < 1e-12);
        // Its peak rate is results' own, digit for digit.
        QCOMPARE(r["fixed_peak_rate_kg_s"], rows(res.out)[0]["peak_rate_kg_s"]);
    }

    // The time to the default target (the lower of 50 % of the initial gauge pressure and
    // 6.9 bar g) is given when none is typed: that of the same target typed.
    void defaultTarget() {
        const auto r = one(QStringList{"vessel"} + SEVEN);
        const double p0 = 11 * 0.980665, back = 1.01325;
        const double target = std::min(back + 0.5 * (p0 - back), back + 6.9);
        const auto typed = one(
            QStringList{"vessel", "--target-pressure=" + QString::number(target, 'g', 17)} + SEVEN);
        QVERIFY(!r["time_to_target_s"].isEmpty());
        QVERIFY(rel(r["time_to_target_s"].toDouble(), typed["time_to_target_s"].toDouble()) < 1e-9);
    }

    // The inner surface against the MDMT: below it exactly when its lowest temperature is.
    void mdmt_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("mdmt");
        QTest::addColumn<QString>("below");
        QTest::newRow("vessel, cold MDMT") << "vessel"
                                           << "-40"
                                           << "false";
        QTest::newRow("vessel, warm MDMT") << "vessel"
                                           << "29.9"
                                           << "true";
        QTest::newRow("size, cold MDMT") << "size"
                                         << "-40"
                                         << "false";
        QTest::newRow("size, warm MDMT") << "size"
                                         << "29.9"
                                         << "true";
        QTest::newRow("vessel, none") << "vessel"
                                      << ""
                                      << "";
        QTest::newRow("vessel, no number") << "vessel"
                                           << "cold"
                                           << "refused";
        QTest::newRow("size, out of range") << "size"
                                            << "-300"
                                            << "refused";
    }
    void mdmt() {
        QFETCH(QString, command);
        QFETCH(QString, mdmt);
        QFETCH(QString, below);
        QStringList args{command, "--gas=nitrogen", "--wall-thickness=5"};
        args += command == "size" ? QStringList{"--volume=10", "--pressure=10", "--temperature=30"}
                                  : CASE;
        if (!mdmt.isEmpty())
            args << "--mdmt=" + mdmt;
        const auto r = one(args);
        if (below == "refused") {
            QCOMPARE(r["status"], QString("refused"));
            QVERIFY(r["message"].contains("minimum design metal temperature (mdmt)"));
            return;
        }
        QCOMPARE(r["status"], QString("ok"));
        QCOMPARE(r["below_mdmt"], below);
        const double lowest = r["min_wall_inner_temperature_c"].toDouble();
        QVERIFY(lowest < 30 && lowest > -40);
        if (!mdmt.isEmpty())
            QCOMPARE(lowest < mdmt.toDouble(), below == "true");
    }

    // --table with --times: rows at exactly those times (past the end of the run: said, left
    // out); with --step: every S seconds and the end of the run.
    void rowsAtTimes_data() {
        QTest::addColumn<QStringList>("option");
        QTest::addColumn<QStringList>("times");
        QTest::newRow("times") << QStringList{"--times=0,12.5,100,60"}
                               << QStringList{"0", "12.5", "60", "100"};
        QTest::newRow("step") << QStringList{"--step=100"}
                              << QStringList{"0", "100", "200", "300", "end"};
    }
    void rowsAtTimes() {
        QFETCH(QStringList, option);
        QFETCH(QStringList, times);
        const Run r = runCli(QStringList{"vessel", "--table"} + option + SEVEN);
        QCOMPARE(r.code, 0);
        const auto t = rows(r.out);
        QCOMPARE(t.size(), times.size());
        const auto summary = one(QStringList{"vessel"} + SEVEN);
        for (int i = 0; i < times.size(); ++i)
            QCOMPARE(t[i]["time_s"], times[i] == "end" ? summary["end_time_s"] : times[i]);
        const Run past = runCli(QStringList{"vessel", "--table", "--times=10,5000"} + SEVEN);
        QCOMPARE(rows(past.out).size(), 1);
        QVERIFY2(past.err.contains("no rows past the end of the run"), past.err.constData());
        QCOMPARE(runCli(QStringList{"vessel", "--times=10"} + SEVEN).code, 2);
        QCOMPARE(runCli(QStringList{"vessel", "--table", "--times=-1"} + SEVEN).code, 2);
    }

    // A record made by the vessel model with a known discharge coefficient: fit finds it back,
    // and the model then agrees with the record.
    void fitFindsTheCoefficient_data() {
        QTest::addColumn<QStringList>("gas");
        QTest::addColumn<double>("cd");
        QTest::newRow("nitrogen, 0.8") << QStringList{"--gas=nitrogen"} << 0.8;
        QTest::newRow("ideal gas, 0.65") << QStringList{"--k=1.4", "--molecular-weight=28"} << 0.65;
    }
    void fitFindsTheCoefficient() {
        QFETCH(QStringList, gas);
        QFETCH(double, cd);
        const Run made = runCli(QStringList{"vessel", "--table", "--times=0,20,40,60,90,120,180",
                                            "--discharge-coefficient=" + QString::number(cd)} +
                                gas + CASE);
        QCOMPARE(made.code, 0);
        QByteArray record = "time_s,pressure_bar_abs\n";
        for (const auto& row : rows(made.out))
            record += row["time_s"].toUtf8() + "," + row["pressure_bar_abs"].toUtf8() + "\n";
        QTemporaryDir dir;
        const QString file = dir.filePath("record.csv");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(record);
        f.close();
        const Run fit = runCli(QStringList{"fit", "--pressure-record=" + file} + gas + CASE);
        QCOMPARE(fit.code, 0);
        const auto r = rows(fit.out)[0];
        QCOMPARE(r["status"], QString("ok"));
        QVERIFY2(std::fabs(r["discharge_coefficient"].toDouble() - cd) < 1e-5,
                 qPrintable(r["discharge_coefficient"]));
        QVERIFY(r["max_pressure_deviation_pct"].toDouble() < 0.01);
        QCOMPARE(r["pressure_within_10_pct"], QString("yes"));
        // A record without its columns names both at once.
        QFile bad(dir.filePath("bad.csv"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("t,p\n0,10\n");
        bad.close();
        const Run none =
            runCli(QStringList{"fit", "--pressure-record=" + bad.fileName()} + gas + CASE);
        QCOMPARE(none.code, 1);
        QVERIFY2(none.err.contains("no column time_s, pressure_bar_abs"), none.err.constData());
    }

    // What fit refuses: a command line it cannot run (2), a record it cannot take (1, named).
    void fitRefusals_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("said");
        const QByteArray good = "time_s,pressure_bar_abs\n0,10\n30,5\n";
        QTest::newRow("no record") << QStringList{} << QByteArray() << 2 << "--pressure-record";
        QTest::newRow("an end time")
            << QStringList{"--end-time=10"} << good << 2 << "--end-time is not an option of fit";
        QTest::newRow("a file of cases") << QStringList{"cases.csv"} << good << 2 << "one case";
        QTest::newRow("times falling")
            << QStringList{} << QByteArray("time_s,pressure_bar_abs\n0,10\n30,5\n20,4\n") << 1
            << "line 4: the times must rise";
        QTest::newRow("no pressure above 2 bar")
            << QStringList{} << QByteArray("time_s,pressure_bar_abs\n0,1.9\n") << 1
            << "no point of the record is above 2 bar abs";
        QTest::newRow("a pressure of no number")
            << QStringList{} << QByteArray("pressure_bar_abs,time_s\nhigh,0\n") << 1
            << "line 2: the pressure (pressure_bar_abs) must be a number";
    }
    void fitRefusals() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, record);
        QFETCH(int, code);
        QFETCH(QString, said);
        QTemporaryDir dir;
        QStringList line{"fit"};
        if (!record.isEmpty()) {
            QFile f(dir.filePath("record.csv"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(record);
            f.close();
            line << "--pressure-record=" + f.fileName();
        }
        const Run r = runCli(line + args + SEVEN);
        QCOMPARE(r.code, code);
        QVERIFY2(r.err.contains(said.toUtf8()), r.err.constData());
    }
};

QTEST_GUILESS_MAIN(TestCliGasCase)
#include "tst_cli_gascase.moc"
