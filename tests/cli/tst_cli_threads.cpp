// SPDX-License-Identifier: GPL-3.0-or-later
// The threads zephran-cli works on, run as a user runs it: as many as the CPUs of its
// affinity mask (counted in /proc while a study runs), or as --threads or ZEPHRAN_THREADS ask;
// the usage errors of a count out of range; and a study's bytes the same on any number of
// threads, its cases handed out piece by piece.

#include "clirun.h"
#include "output/files/cpus.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QtTest>

#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

namespace {

using zephran::test::Run;
using zephran::test::runCli;

const QByteArray RESULTS_HEADER =
    "case,k,hole_in,volume_m3,pressure_kgf_cm2_g,temperature_c,molecular_weight,elapsed_min\n";
const QByteArray VESSEL_HEADER = "case,k,hole,volume,pressure,temperature,molecular-weight,gas\n";

// A study of the fixed model: cases of all kinds, a refused one and a malformed row among them.
QByteArray resultsStudy(int rows) {
    QByteArray csv = RESULTS_HEADER;
    for (int i = 1; i <= rows; ++i) {
        csv += "C-" + QByteArray::number(i);
        if (i % 97 == 0)
            csv += ",1.4,1,10\n"; // malformed: too few fields
        else if (i % 89 == 0)
            csv += ",1.4,1,10,10,30,28,9999\n"; // refused: longer than the release
        else
            csv += ",1.4," + QByteArray::number(0.5 + (i % 41) / 20.0) + "," +
                   QByteArray::number(1 + i % 37) + "," + QByteArray::number(2 + i % 23) +
                   ",30,28," + QByteArray::number(i % 7) + "\n";
    }
    return csv;
}

// A study of the vessel model: slow and fast cases mixed, so that pieces end out of order.
QByteArray vesselStudy(int rows, bool refusedOnly = false) {
    QByteArray csv = VESSEL_HEADER;
    const char* gases[] = {"nitrogen", "methane", "air", "hydrogen"};
    for (int i = 1; i <= rows; ++i) {
        csv += "V-" + QByteArray::number(i);
        if (refusedOnly || i % 13 == 0)
            csv += ",1.4,1,0,10,30,28,nitrogen\n"; // refused: no volume
        else if (i % 31 == 0)
            csv += ",1.4,1\n"; // malformed
        else
            csv += ",1.4," + QByteArray::number(0.3 + (i % 17) / 8.0) + "," +
                   QByteArray::number(1 + (i * 7) % 90) + "," + QByteArray::number(5 + i % 40) +
                   ",20,28," + gases[i % 4] + "\n";
    }
    return csv;
}

// The first CPUs of this process's affinity mask; fewer when it has fewer.
std::vector<int> firstCpus(int n) {
    std::vector<int> cpus;
#ifdef __linux__
    cpu_set_t all;
    if (sched_getaffinity(0, sizeof all, &all) != 0)
        return cpus;
    for (int c = 0; c < CPU_SETSIZE && int(cpus.size()) < n; ++c)
        if (CPU_ISSET(c, &all))
            cpus.push_back(c);
#endif
    return cpus;
}

struct Counted {
    int threads = -1; // the program's threads once its first case was written
    Run run;
};

// Runs zephran-cli on those CPUs with the study on standard input, which is kept open until
// the first case's row is out and the program's threads are counted: by then every thread it
// works on has started (they start before the first piece is taken, and the study holds more
// rows than can be in flight), and none has ended (they end with the input).
Counted countThreads(const QStringList& args, const std::vector<int>& cpus, const QByteArray& input,
                     const QByteArray& variable = {}) {
    Counted c;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(zephran::THREADS_VARIABLE);
    if (!variable.isEmpty())
        env.insert(zephran::THREADS_VARIABLE, variable);
    p.setProcessEnvironment(env);
#ifdef __linux__
    p.setChildProcessModifier([cpus] {
        cpu_set_t set;
        CPU_ZERO(&set);
        for (int cpu : cpus)
            CPU_SET(cpu, &set);
        if (sched_setaffinity(0, sizeof set, &set) != 0)
            _exit(125);
    });
#endif
    p.start(QStringLiteral(ZEPHRAN_BIN_DIR "/zephran-cli"), args);
    if (!p.waitForStarted())
        return c;
    p.write(input);
    QByteArray out;
    const QDeadlineTimer bound(120000); // only against a hang
    while (out.count('\n') < 2 && p.state() == QProcess::Running && !bound.hasExpired()) {
        p.waitForReadyRead(100);
        out += p.readAllStandardOutput();
    }
    if (out.count('\n') >= 2)
        c.threads = int(QDir(QStringLiteral("/proc/%1/task").arg(p.processId()))
                            .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                            .size());
    p.closeWriteChannel();
    p.waitForFinished(120000);
    out += p.readAllStandardOutput();
    c.run = {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, out,
             p.readAllStandardError()};
    return c;
}

} // namespace

class TestCliThreads : public QObject {
    Q_OBJECT
private slots:
    void threadsStarted_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("cpus");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("variable"); // ZEPHRAN_THREADS, empty for none
        QTest::addColumn<int>("threads");         // 0: those of the mask (the quota may cut them)
        QTest::newRow("results on one CPU") << "results" << 1 << QStringList() << QByteArray() << 0;
        QTest::newRow("results on two CPUs")
            << "results" << 2 << QStringList() << QByteArray() << 0;
        QTest::newRow("vessel on one CPU") << "vessel" << 1 << QStringList() << QByteArray() << 0;
        QTest::newRow("vessel on two CPUs") << "vessel" << 2 << QStringList() << QByteArray() << 0;
        QTest::newRow("size on two CPUs") << "size" << 2 << QStringList() << QByteArray() << 0;
        QTest::newRow("--threads beyond the mask")
            << "results" << 1 << QStringList{"--threads", "3"} << QByteArray() << 3;
        QTest::newRow("--threads below the mask")
            << "vessel" << 2 << QStringList{"--threads=1"} << QByteArray() << 1;
        QTest::newRow("ZEPHRAN_THREADS") << "vessel" << 1 << QStringList() << QByteArray("4") << 4;
        QTest::newRow("--threads over ZEPHRAN_THREADS")
            << "results" << 2 << QStringList{"--threads", "3"} << QByteArray("5") << 3;
    }
    void threadsStarted() {
#ifndef __linux__
        QSKIP("the affinity mask and /proc are Linux's");
#else
        QFETCH(QString, command);
        QFETCH(int, cpus);
        QFETCH(QStringList, options);
        QFETCH(QByteArray, variable);
        QFETCH(int, threads);
        const std::vector<int> mask = firstCpus(cpus);
        if (int(mask.size()) < cpus)
            QSKIP("this machine gives fewer CPUs");
        if (threads == 0) // the test's own quota holds for the program too
            threads = std::min(cpus, zephran::cpusGiven());
        // More rows than can be in flight (2 x 16384 for results, 2 x 4096 for vessel, 2 x 1024
        // for size): the first row is written before the input ends.
        const QByteArray study = command == "results" ? resultsStudy(2 * 16384 + 1000)
                                                      : vesselStudy(2 * 4096 + 100, true);
        const QStringList args = QStringList{command} + options + QStringList{"-"};
        const Counted c = countThreads(args, mask, study, variable);
        QCOMPARE(c.threads, threads);
        // And the bytes of a run on one thread.
        const Run one = runCli(QStringList{command, "--threads=1", "-"}, study);
        QCOMPARE(c.run.code, one.code);
        QVERIFY(c.run.out == one.out);
#endif
    }

    // A study's output is byte for byte the same on any number of threads: the pieces are
    // written in input order, whichever thread worked them and whenever it was done.
    void sameBytesOnAnyThreads_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("study");
        QTest::addColumn<QString>("threads");
        const QByteArray results = resultsStudy(3 * 16384 + 77); // more than is in flight
        const QByteArray vessel = vesselStudy(240);
        for (const char* n : {"2", "5", "16"}) {
            QTest::addRow("results on %s", n) << QStringList{"results", "-"} << results << n;
            QTest::addRow("results json on %s", n)
                << QStringList{"results", "--format=json", "-"} << results << n;
            QTest::addRow("vessel on %s", n) << QStringList{"vessel", "-"} << vessel << n;
        }
        QTest::addRow("results texts on 7")
            << QStringList{"results", "--texts", "-"} << results << "7";
        QTest::addRow("vessel json on 7")
            << QStringList{"vessel", "--format=json", "-"} << vessel << "7";
    }
    void sameBytesOnAnyThreads() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, study);
        QFETCH(QString, threads);
        const Run one = runCli(QStringList{"--threads=1"} + args, study);
        const Run many = runCli(QStringList{"--threads", threads} + args, study);
        QCOMPARE(one.code, 1); // the study's refused and malformed rows
        QCOMPARE(many.code, one.code);
        QCOMPARE(many.err, one.err);
        QCOMPARE(many.out.count('\n'), one.out.count('\n'));
        QVERIFY(many.out == one.out);
    }

    void countOutOfRange_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QByteArray>("error");
        const QStringList one{"--k=1.4",       "--hole=1",         "--volume=10",
                              "--pressure=10", "--temperature=30", "--molecular-weight=28",
                              "--elapsed=2"};
        const QByteArray range = "the count of threads is a whole number from 1 to 1024";
        QTest::newRow("none") << (QStringList{"results", "--threads=0"} + one) << QByteArray()
                              << "--threads 0: " + range;
        QTest::newRow("too many") << (QStringList{"results", "--threads=1025"} + one)
                                  << QByteArray() << "--threads 1025: " + range;
        QTest::newRow("not a number") << (QStringList{"vessel", "--threads=all"} + one)
                                      << QByteArray() << "--threads all: " + range;
        QTest::newRow("variable out of range")
            << (QStringList{"results"} + one) << QByteArray("0") << "ZEPHRAN_THREADS=0: " + range;
        QTest::newRow("a command on one thread")
            << (QStringList{"table", "--threads=2"} + one) << QByteArray()
            << QByteArray("--threads is an option of results, report, vessel, size and validate");
    }
    // A command that runs on one thread takes no count of threads from the environment: a
    // ZEPHRAN_THREADS out of range leaves it alone.
    void oneThreadCommandLeavesTheVariable() {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(zephran::THREADS_VARIABLE, "0");
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(ZEPHRAN_BIN_DIR "/zephran-cli"),
                {"table", "--k=1.4", "--hole=1", "--volume=10", "--pressure=10", "--temperature=30",
                 "--molecular-weight=28"});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(p.readAllStandardError().isEmpty());
        QVERIFY(p.readAllStandardOutput().startsWith("time_s,"));
    }

    void countOutOfRange() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, variable);
        QFETCH(QByteArray, error);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(zephran::THREADS_VARIABLE);
        if (!variable.isEmpty())
            env.insert(zephran::THREADS_VARIABLE, variable);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(ZEPHRAN_BIN_DIR "/zephran-cli"), args);
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 2);
        QVERIFY(p.readAllStandardOutput().isEmpty());
        QCOMPARE(p.readAllStandardError().split('\n').first(), "zephran-cli: " + error);
    }

    // A valid ZEPHRAN_THREADS changes nothing in what a case gives.
    void variableKeepsTheResult() {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(zephran::THREADS_VARIABLE, "3");
        p.setProcessEnvironment(env);
        const QByteArray study = resultsStudy(500);
        p.start(QStringLiteral(ZEPHRAN_BIN_DIR "/zephran-cli"), {"results", "-"});
        QVERIFY(p.waitForStarted());
        p.write(study);
        p.closeWriteChannel();
        QVERIFY(p.waitForFinished(60000));
        QVERIFY(p.readAllStandardOutput() == runCli({"results", "--threads=1", "-"}, study).out);
    }
};

QTEST_GUILESS_MAIN(TestCliThreads)
#include "tst_cli_threads.moc"
