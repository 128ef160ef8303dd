// SPDX-License-Identifier: GPL-3.0-or-later
// zephran-cli vessel and size under bad input and faults, run as a user runs them: a CSV that
// results would refuse, numbers the model cannot carry, a sizing that cannot meet its target
// or runs out of its budget, the vessel options under the comma rule, typed values the fixed
// model's reader would take otherwise, texts too long to echo, and a write that fails.

#include "clirun.h"

#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using zephran::test::Run;
using zephran::test::runCli;

const QStringList SEVEN{"--k=1.4",       "--hole=1",         "--volume=10",
                        "--pressure=10", "--temperature=30", "--molecular-weight=28"};
const QStringList NO_HOLE{"--k=1.4", "--volume=10", "--pressure=10", "--temperature=30",
                          "--molecular-weight=28"};
const QByteArray HEADER = "k,hole,volume,pressure,temperature,molecular-weight\n";
const QByteArray ROW = "1.4,1,10,10,30,28\n";

QStringList with(const QStringList& base, const QStringList& more) {
    QStringList out = base;
    for (const QString& m : more) {
        const QString name = m.section('=', 0, 0);
        out.removeIf([&](const QString& a) { return a.section('=', 0, 0) == name; });
        out += m;
    }
    return out;
}

} // namespace

class TestCliVesselFaults : public QObject {
    Q_OBJECT
private slots:
    // Each row: the command, its standard input, the exit status, a text the output or the
    // error must hold, and one neither may hold.
    void badInput_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QString>("notSaid");
        const QByteArray noMolWt = "k,hole,volume,pressure,temperature\n1.4,1,10,10,30\n";
        QTest::newRow("vessel: no molecular-weight column")
            << QStringList{"vessel", "-"} << noMolWt << 2
            << "the header has no column molecular-weight"
            << "ENTER CORRECT VALUE";
        QTest::newRow("size: no molecular-weight column")
            << QStringList{"size", "-"} << noMolWt << 2
            << "the header has no column molecular-weight"
            << "ENTER CORRECT VALUE";
        QTest::newRow("size: no hole column is no fault")
            << QStringList{"size", "-"}
            << QByteArray("k,volume,pressure,temperature,molecular-weight\n1.4,10,10,30,28\n") << 0
            << ",ok,"
            << "header";
        QTest::newRow("vessel: a column twice")
            << QStringList{"vessel", "-"}
            << QByteArray(HEADER.trimmed() + ",k\n1.4,1,10,10,30,28,1.3\n") << 2
            << "the column k stands 2 times in the header"
            << ",ok,";
        QTest::newRow("vessel: a byte-order mark")
            << QStringList{"vessel", "-"} << QByteArray("\xef\xbb\xbf" + HEADER + ROW) << 0
            << ",ok,"
            << "names a column";
        QTest::newRow("vessel: lines ending in CR alone")
            << QStringList{"vessel", "-"} << QByteArray(HEADER + ROW).replace('\n', '\r') << 2
            << "CR alone"
            << "molecular-weight1.4";
        QTest::newRow("vessel: a quote not closed marks its line")
            << QStringList{"vessel", "-"} << QByteArray(HEADER + "\"" + ROW + ROW) << 1
            << "malformed"
            << "refused";
        QTest::newRow("vessel: no line end within the limit")
            << QStringList{"vessel", "-"} << QByteArray(2 << 20, '1') << 2
            << "longer than 1048576 bytes"
            << ",ok,";
        QTest::newRow("vessel: at absolute zero, refused, no NaN and no figures")
            << with(QStringList{"vessel"} + SEVEN, {"--temperature=-273.15"}) << QByteArray() << 1
            << ",refused,,,,,,,,,,,"
            << "nan";
        QTest::newRow("vessel json: at absolute zero, null figures")
            << with(QStringList{"vessel", "--format=json"} + SEVEN, {"--temperature=-273.15"})
            << QByteArray() << 1 << "\"peak_rate_kg_s\":null"
            << "nan";
        QTest::newRow("vessel: the step limit on a thin wall says it is the wall")
            << with(QStringList{"vessel"} + SEVEN, {"--wall-thickness=1e-9"}) << QByteArray() << 1
            << "the heat exchange of the wall, on a time scale of"
            << ",ok,";
        QTest::newRow("size: a wall of 3e-6 mm, no ok for a miss")
            << (QStringList{"size", "--wall-thickness=3e-6"} + NO_HOLE) << QByteArray() << 1
            << ",failed,5.9"
            << ",ok,5.9";
        QTest::newRow("size: a wall of 1e-9 mm ends on its budget")
            << (QStringList{"size", "--wall-thickness=1e-9"} + NO_HOLE) << QByteArray() << 1
            << "the sizing stopped at its budget of 100 model runs or 1000000 integration steps"
            << ",ok,5.9";
        QTest::newRow("size: near absolute zero, refused, no ok for a miss")
            << with(QStringList{"size"} + NO_HOLE, {"--temperature=-273"}) << QByteArray() << 1
            << ",refused,5.9"
            << ",ok,5.9";
        QTest::newRow("size: a small vessel without a hole")
            << with(QStringList{"size"} + NO_HOLE, {"--volume=1e-5"}) << QByteArray() << 0 << ",ok,"
            << "hole diameter (hole)";
        QTest::newRow("vessel: a wall thickness under the comma rule")
            << (QStringList{"vessel", "--decimal-comma", "--wall-thickness=10,5"} + SEVEN)
            << QByteArray() << 0 << ",ok,"
            << "must be a number";
        QTest::newRow("vessel: a mark of each kind under the comma rule")
            << (QStringList{"vessel", "--decimal-comma", "--wall-thickness=1.000,5"} + SEVEN)
            << QByteArray() << 1 << "(wall-thickness) must be a number"
            << ",ok,";
        QTest::newRow("vessel: a negative hole is not taken by its size")
            << with(QStringList{"vessel"} + SEVEN, {"--hole=-1"}) << QByteArray() << 1
            << "the diameter of the leak hole (hole) must be greater than 0; it is -1"
            << ",ok,";
        QTest::newRow("vessel: a pressure of nan is not 0")
            << with(QStringList{"vessel"} + SEVEN, {"--pressure=nan"}) << QByteArray() << 1
            << "the pressure in the vessel (pressure) must be a number; it is nan"
            << "0.98";
        QTest::newRow("vessel: a temperature of inf is not 0")
            << with(QStringList{"vessel"} + SEVEN, {"--temperature=inf"}) << QByteArray() << 1
            << "(temperature) must be a number; it is inf"
            << ",ok,";
        QTest::newRow("vessel: a 10 kB gas name is echoed cut")
            << (QStringList{"vessel", "--gas=" + QString(10000, 'a')} + SEVEN) << QByteArray() << 1
            << "the gas (gas) " + QString(40, 'a') + "... (10000 bytes) is not in the table"
            << QString(41, 'a') + " is not";
        QTest::newRow("vessel: a 10 kB wall thickness is echoed cut")
            << (QStringList{"vessel", "--wall-thickness=" + QString(10000, '9') + "x"} + SEVEN)
            << QByteArray() << 1 << QString(40, '9') + "... (10001 bytes)"
            << ",ok,";
    }
    void badInput() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(int, code);
        QFETCH(QString, said);
        QFETCH(QString, notSaid);
#ifdef ZEPHRAN_SANITIZED
        if (args.contains("size") &&
            (args.contains("--wall-thickness=3e-6") || args.contains("--wall-thickness=1e-9")))
            QSKIP("a sizing of some hundred long runs: the normal build checks it");
#endif
        const Run r = runCli(args, input);
        const QString all = QString::fromUtf8(r.out + r.err);
        QCOMPARE(r.code, code);
        QVERIFY2(all.contains(said), qPrintable(all.left(2000)));
        QVERIFY2(!all.contains(notSaid, Qt::CaseInsensitive), qPrintable(all.left(2000)));
        if (args.contains("--format=json"))
            QVERIFY(!QJsonDocument::fromJson(r.out).isNull());
    }

    // The comma rule gives the vessel options the numbers the point gives them.
    void commaRuleGivesThePointsNumbers() {
        const Run point = runCli(
            QStringList{"vessel", "--wall-thickness=10.5", "--ambient=20.5", "--end-time=100.5"} +
            SEVEN);
        const Run comma = runCli(QStringList{"vessel", "--decimal-comma", "--wall-thickness=10,5",
                                             "--ambient=20,5", "--end-time=100,5"} +
                                 SEVEN);
        QCOMPARE(point.code, 0);
        QCOMPARE(comma.code, 0);
        // From the status on (the typed cells differ).
        const auto figures = [](const QByteArray& out) { return out.mid(out.indexOf(",ok,")); };
        QCOMPARE(figures(comma.out), figures(point.out));
    }

    // A write that fails ends the command at once, and a file that took part of the output
    // ends on a whole row (a file size limit stands for a full disk).
    void failedWriteEndsOnAWholeRow_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("vessel") << "vessel";
        QTest::newRow("results") << "results";
    }
    void failedWriteEndsOnAWholeRow() {
        QFETCH(QString, command);
        QTemporaryDir dir;
        QFile in(dir.filePath("cases.csv"));
        QVERIFY(in.open(QIODevice::WriteOnly));
        const bool results = command == "results";
        in.write(results ? "k,hole_in,volume_m3,pressure_kgf_cm2_g,temperature_c,"
                           "molecular_weight,elapsed_min\n"
                         : HEADER);
        for (int i = 0; i < 3000; ++i)
            in.write(results ? "1.4,1,10,10,30,28,2\n" : ROW);
        in.close();
        for (int kib : {63, 65, 67}) {
            const QString out = dir.filePath("out.csv");
            QProcess p;
            p.start("sh", {"-c",
                           QString("ulimit -f %1; trap '' XFSZ; exec \"$0\" %2 \"$1\" > "
                                   "\"$2\"")
                               .arg(kib)
                               .arg(command),
                           QStringLiteral(ZEPHRAN_BIN_DIR "/zephran-cli"), in.fileName(), out});
            QVERIFY(p.waitForFinished(120000));
            QCOMPARE(p.exitCode(), 1);
            QVERIFY(p.readAllStandardError().contains("cannot write the output"));
            QFile f(out);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray text = f.readAll();
            QVERIFY(!text.isEmpty());
            QVERIFY2(text.endsWith('\n'), qPrintable(QString::number(kib)));
            const QList<QByteArray> lines = text.trimmed().split('\n');
            for (const QByteArray& l : lines)
                QCOMPARE(l.count(','), lines[0].count(','));
        }
    }

    void fullDeviceEndsTheRun_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("vessel") << (QStringList{"vessel"} + SEVEN);
        QTest::newRow("size") << (QStringList{"size"} + NO_HOLE);
    }
    void fullDeviceEndsTheRun() {
        QFETCH(QStringList, args);
        QProcess p;
        p.setStandardOutputFile("/dev/full");
        p.start(QStringLiteral(ZEPHRAN_BIN_DIR "/zephran-cli"), args);
        QVERIFY(p.waitForFinished(120000));
        QCOMPARE(p.exitCode(), 1);
        QVERIFY(p.readAllStandardError().contains("cannot write the output: No space left"));
    }
};

QTEST_APPLESS_MAIN(TestCliVesselFaults)
#include "tst_cli_vessel_faults.moc"
