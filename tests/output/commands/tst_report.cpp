// SPDX-License-Identifier: GPL-3.0-or-later
#include "fakewindow.h"
#include "fixedclock.h"
#include "model/schedule.h"
#include "output/commands/commands.h"
#include "output/files/cpus.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#ifdef __linux__
#include <sched.h>
#endif

using namespace zephran;
using zephran::test::FakeWindow;

namespace {

const char* CAPTION = "ZEPHRAN - SEE 'ZEPHRANRESULTS.TXT' FILE IN THE SAME DIRECTORY AS THIS "
                      "PROGRAM FOR DETAILED RESULTS ";
const char* WRITTEN = "PLEASE SEE    'ZEPHRANRESULTS.TXT'     FILE IN THE SAME DIRECTORY AS THIS "
                      "PROGRAM FOR DETAILED RESULTS ";

ReportEnv envFor(const QString& dir) { return test::fixedClockEnv(dir.toStdString()); }

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QList<QByteArray> linesOf(const QByteArray& bytes) {
    QList<QByteArray> lines = bytes.split('\n');
    for (auto& l : lines)
        if (l.endsWith('\r'))
            l.chop(1);
    return lines;
}

// Stops the report at its stopAt-th look at the request (never, with 0) and keeps what it
// was told of the rows.
struct StopAfter : ReportProgress {
    int stopAt = 0, looks = 0;
    std::vector<std::pair<std::int64_t, std::int64_t>> told; // done, total
    void rowsDone(std::int64_t done, std::int64_t total) override {
        told.emplace_back(done, total);
    }
    bool stopRequested() override { return ++looks == stopAt; }
};

struct Run {
    FakeWindow w;
    CALCSTATE s;
    QTemporaryDir dir;
    Run() { s.INPUTOK = TRUEFLAG; }
    QString path() const { return dir.filePath("ZEPHRANRESULTS.TXT"); }
    void go() { DETAILEDREPORT(s, w, envFor(dir.path())); }
};

} // namespace

class TestReport : public QObject {
    Q_OBJECT
private slots:
    void workedExampleBytes() {
        Run r;
        r.w.typeExample("2");
        r.go();
        QFile golden(QStringLiteral(ZEPHRAN_TEST_DATA "/report-worked-example.txt"));
        QVERIFY(golden.open(QIODevice::ReadOnly));
        const QByteArray expected = golden.readAll();
        const QByteArray actual = readAll(r.path());
        if (actual != expected) {
            const auto a = linesOf(actual), e = linesOf(expected);
            for (int i = 0; i < qMin(a.size(), e.size()); ++i)
                QCOMPARE(a[i], e[i]);
            QCOMPARE(a.size(), e.size());
        }
        QCOMPARE(actual, expected);
        const std::vector<std::string> calls{std::string("caption [") + CAPTION + "]",
                                             "set Text13 [ 4.25]",
                                             std::string("message - ZEPHRAN [") + WRITTEN + "]"};
        QCOMPARE(r.w.calls, calls);
        // After the walk WT0 holds the weight of the last row.
        QVERIFY(std::abs(r.s.WT0 - 53.7) < 0.05);
        QCOMPARE(r.s.INPUTOK, TRUEFLAG);
    }

    // Every line ends with CR LF; the text is one quoted item.
    void framing() {
        Run r;
        r.w.typeExample("2");
        r.go();
        const QByteArray bytes = readAll(r.path());
        QVERIFY(bytes.startsWith("\"****"));
        QVERIFY(bytes.endsWith("\r\n\r\n\"\r\n"));
        QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
        QCOMPARE(bytes.count('\r'), bytes.count("\r\n"));
    }

    // clang-format off
    void stepForms_data() {
        QTest::addColumn<QString>("volume"); // TDEPRESS: 25.537 s per m3
        QTest::addColumn<QByteArray>("firstRow");
        QTest::addColumn<QByteArray>("laterRow"); // the start of row 3
        QTest::addColumn<QByteArray>("footnote");
        QTest::addColumn<QByteArray>("footnote2");
        QTest::addColumn<int>("rows");
        QTest::newRow("0.25 s") << "0.58" << QByteArray("        0Sec            9.99")
                                << QByteArray("        .5Sec           ")
                                << QByteArray(" * THE AVERAGE LEAK RATE IS THE .250 SEC AVERAGE LEAK RATE")
                                << QByteArray(" * IT IS THE AVERAGE OF LEAK RATE AT THE PRESENT ELAPSED "
                                              "TIME & LEAK RATE 0.25 Secs. BEFORE")
                                << 60;
        QTest::newRow("25 s") << "10" << QByteArray("           0Sec         9.99")
                              << QByteArray("           50Sec         ")
                              << QByteArray(" * THE AVERAGE LEAK RATE IS THE 25 SEC AVERAGE LEAK RATE")
                              << QByteArray(" * IT IS THE AVERAGE OF LEAK RATE AT THE PRESENT ELAPSED "
                                            "TIME & LEAK RATE 25 Secs. BEFORE")
                              << 11;
        QTest::newRow("100 s") << "58.7" << QByteArray("        0              9.99")
                               << QByteArray("        3.3              6.76")
                               << QByteArray(" * THE AVERAGE LEAK RATE IS THE 100 SEC AVERAGE LEAK RATE")
                               << QByteArray(" * IT IS THE AVERAGE OF LEAK RATE AT THE PRESENT ELAPSED "
                                             "TIME & LEAK RATE 100 Secs. BEFORE")
                               << 15;
        QTest::newRow("250 s") << "100" << QByteArray("        0              9.99")
                               << QByteArray("        8.3              5.63")
                               << QByteArray(" * THE AVERAGE LEAK RATE IS THE 250 SEC AVERAGE LEAK RATE")
                               << QByteArray(" * IT IS THE AVERAGE OF LEAK RATE AT THE PRESENT ELAPSED "
                                             "TIME & LEAK RATE 250 Secs. BEFORE")
                               << 11;
    }
    // clang-format on
    void stepForms() {
        QFETCH(QString, volume);
        QFETCH(QByteArray, firstRow);
        QFETCH(QByteArray, laterRow);
        QFETCH(QByteArray, footnote);
        QFETCH(QByteArray, footnote2);
        QFETCH(int, rows);
        Run r;
        r.w.type({.k = "1.4",
                  .diameter = "1",
                  .volume = volume.toStdString(),
                  .pressure = "10",
                  .molwt = "28",
                  .temperature = "30",
                  .elapsed = "0.1"});
        r.go();
        const auto lines = linesOf(readAll(r.path()));
        QVERIFY(lines.size() > 40);
        QVERIFY2(lines[28].startsWith(firstRow), lines[28].constData());
        QVERIFY2(lines[34].startsWith(laterRow), lines[34].constData());
        int rowCount = 0;
        for (const auto& l : lines)
            if (l.endsWith(QByteArray(97, '-')) && l.size() > 98 && !l.startsWith("TIME") &&
                !l.startsWith(" -"))
                ++rowCount;
        QCOMPARE(rowCount, rows);
        const int ruler = 28 + 3 * rows;
        QCOMPARE(lines[ruler], QByteArray(" ") + QByteArray(97, '-'));
        QCOMPARE(lines[ruler + 3], footnote);
        QCOMPARE(lines[ruler + 6], footnote2);
    }

    void givenConditionsAsTyped() {
        Run r;
        r.w.type({.k = "1.4",
                  .diameter = "1",
                  .volume = " 1 0 ",
                  .pressure = "10.0",
                  .molwt = "28",
                  .temperature = "30 degrees",
                  .elapsed = "2"});
        r.go();
        const QByteArray bytes = readAll(r.path());
        QVERIFY(bytes.contains(" (1)  PRESSURE IN THE SYSTEM (Kgf/Cm2 g) = 10.0\r\n"));
        QVERIFY(bytes.contains(" (2)  VOLUME OF THE SYSTEM (M3)          =  1 0 \r\n"));
        QVERIFY(!bytes.contains("degrees")); // the temperature is written nowhere
    }

    // Typed characters reach the file in the platform's 8-bit encoding, which the caller
    // supplies; the fixed texts are ASCII.
    void typedTextEncoded() {
        Run r;
        r.w.typeExample("2");
        r.w.boxes[Box::Text1] = "1.4 \xc2\xb0"; // "1.4 °" in UTF-8
        ReportEnv env = envFor(r.dir.path());
        env.toLocal8Bit = [](const std::string& utf8) {
            return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())).toLatin1().toStdString();
        };
        DETAILEDREPORT(r.s, r.w, env);
        QVERIFY(readAll(r.path()).contains("(k)     = 1.4 \xb0\r\n"));
    }

    // Typed control characters, line breaks among them, never reach the report: each of its
    // lines ends in CR LF and holds no other control character.
    void controlCharactersLeftOut() {
        Run r;
        r.w.typeExample("2\r\n");
        r.w.boxes[Box::Text3] = std::string("10\n\0\a\x1b\x7f", 7);
        r.w.boxes[Box::Text1] = "1.4\r";
        r.go();
        const QByteArray bytes = readAll(r.path());
        QVERIFY(bytes.size() > 0);
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const auto c = static_cast<unsigned char>(bytes[i]);
            const bool lineEnd = (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ||
                                 (c == '\n' && i > 0 && bytes[i - 1] == '\r');
            QVERIFY2(lineEnd || (c >= 0x20 && c != 0x7f),
                     qPrintable(QString("byte %1 at %2").arg(c).arg(i)));
        }
        QVERIFY(bytes.contains(" (2)  VOLUME OF THE SYSTEM (M3)          = 10\r\n"));
        QVERIFY(bytes.contains(" (5)  RATIO OF THE SPECIFIC HEATS (k)     = 1.4\r\n"));
        QVERIFY(bytes.contains("PERIOD OF 2 Min."));
    }

    void zeroElapsedSaysSo() {
        Run r;
        r.w.typeExample("0");
        r.go();
        QVERIFY(readAll(r.path()).contains(
            " AVERATE LEAK RATE OVER GIVEN PERIOD OF 0 Min. IS(i.e.,avg. of leak rate at time 0 "
            "to elapsed time) :    LEAK TO START\r\n"));
    }

    // A vessel already at the end pressure: one row at time 0, and an overall average of 0
    // rather than a division by the zero release time.
    void alreadyAtEndPressure() {
        Run r;
        r.w.type({.k = "1.4",
                  .diameter = "1",
                  .volume = "10",
                  .pressure = "0.13662995078509496",
                  .molwt = "28",
                  .temperature = "30",
                  .elapsed = "0"});
        r.go();
        QCOMPARE(r.s.PRES0, 2328.0);
        QCOMPARE(r.s.TDEPRESS, 0.0);
        const QByteArray bytes = readAll(r.path());
        const auto lines = linesOf(bytes);
        QVERIFY(lines[28].startsWith("        0Sec"));
        QCOMPARE(lines[31], QByteArray(" ") + QByteArray(97, '-'));
        QVERIFY(bytes.contains("time for complete depressurisation) :     0 Kg/Sec.\r\n"));
        QVERIFY(!bytes.toLower().contains("inf") && !bytes.toLower().contains("nan"));
    }

    // A refused command leaves no report at all, not even an earlier one.
    // clang-format off
    void refusals_data() {
        QTest::addColumn<QString>("k");
        QTest::addColumn<QString>("elapsed");
        QTest::addColumn<QString>("message");
        QTest::newRow("rejected input") << "1" << "2" << "ENTER CORRECT VALUE FOR K OF THE GAS";
        QTest::newRow("elapsed beyond the release")
            << "1.4" << "5"
            << "THE TIME FOR COMPLETE DEPRESSURISATION OF THE VESSEL IS:  4.2 Mins. ONLY. TIME "
               "ELAPSED SHOULD BE LESS THAN THIS";
    }
    // clang-format on
    void refusals() {
        QFETCH(QString, k);
        QFETCH(QString, elapsed);
        QFETCH(QString, message);
        Run r;
        r.w.typeExample("2");
        r.go();
        QVERIFY(QFile::exists(r.path()));
        r.w.boxes[Box::Text13] = "kept";
        r.w.messages.clear();
        r.w.type({.k = k.toStdString(),
                  .diameter = "1",
                  .volume = "10",
                  .pressure = "10",
                  .molwt = "28",
                  .temperature = "30",
                  .elapsed = elapsed.toStdString()});
        r.go();
        QVERIFY(!QFile::exists(r.path()));
        QCOMPARE(r.w.messages.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(r.w.messages[0].text), message);
        QCOMPARE(r.w.boxes[Box::Text13], std::string("kept"));
        QCOMPARE(r.w.caption, std::string(CAPTION));
        QCOMPARE(r.s.INPUTOK, TRUEFLAG);
        QCOMPARE(QDir(r.dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void secondReportReplacesFirst() {
        Run r;
        r.w.type({.k = "1.4",
                  .diameter = "1",
                  .volume = "58.7",
                  .pressure = "10",
                  .molwt = "28",
                  .temperature = "30",
                  .elapsed = "2"}); // a longer table
        r.go();
        const qint64 longSize = QFileInfo(r.path()).size();
        r.w.typeExample("2");
        r.go();
        QCOMPARE(readAll(r.path()).size(), QFileInfo(r.path()).size());
        QVERIFY(QFileInfo(r.path()).size() < longSize);
        QFile golden(QStringLiteral(ZEPHRAN_TEST_DATA "/report-worked-example.txt"));
        QVERIFY(golden.open(QIODevice::ReadOnly));
        QCOMPARE(readAll(r.path()), golden.readAll());
    }

    // What stands in the way of the file: a clear message naming the path and the reason,
    // no partial file, and the next command works.
    // clang-format off
    void cannotWrite_data() {
        QTest::addColumn<QString>("obstacle");
        QTest::addColumn<QString>("reason");
        QTest::newRow("directory where the report goes") << "dir" << "directory";
        QTest::newRow("program directory is a file") << "parentfile" << "Not a directory";
    }
    // clang-format on
    void cannotWrite() {
        QFETCH(QString, obstacle);
        QFETCH(QString, reason);
        Run r;
        QString dir = r.dir.path();
        if (obstacle == "dir") {
            QVERIFY(QDir(dir).mkdir("ZEPHRANRESULTS.TXT"));
        } else {
            QFile f(r.dir.filePath("notadir"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            dir = f.fileName();
        }
        r.w.typeExample("2");
        DETAILEDREPORT(r.s, r.w, envFor(dir));
        QCOMPARE(r.w.messages.size(), std::size_t(1));
        const QString text = QString::fromStdString(r.w.messages[0].text);
        QVERIFY2(text.startsWith("THE DETAILED REPORT COULD NOT BE WRITTEN TO " + dir +
                                 "/ZEPHRANRESULTS.TXT ("),
                 qPrintable(text));
        QVERIFY2(text.contains(reason), qPrintable(text));
        QCOMPARE(r.w.messages[0].title, std::string("ZEPHRAN"));
        QCOMPARE(QDir(r.dir.path()).entryList(QDir::Files | QDir::Hidden).filter(".tmp"),
                 QStringList());
        // The next command, with the obstacle gone, writes the report.
        if (obstacle == "dir")
            QVERIFY(QDir(dir).rmdir("ZEPHRANRESULTS.TXT"));
        r.w.messages.clear();
        r.go();
        QCOMPARE(QString::fromStdString(r.w.messages.at(0).text), QString(WRITTEN));
        QVERIFY(QFile::exists(r.path()));
    }

    // The rows formatted in blocks on several threads give the sequential walk's bytes and
    // leave the record as it does: every step size, blocks of one row, and schedules whose
    // length is not a multiple of the block.
    // clang-format off
    void blocksAsSequential_data() {
        QTest::addColumn<QString>("hole");
        QTest::addColumn<QString>("volume");
        QTest::addColumn<int>("threads");
        QTest::addColumn<int>("blockRows");
        QTest::addColumn<int>("rows"); // of the table
        QTest::newRow("0.25 s, blocks of 7") << "1" << "0.58" << 3 << 7 << 60;
        QTest::newRow("25 s, blocks of 7") << "1" << "39" << 4 << 7 << 40;
        QTest::newRow("25 s, blocks of 1") << "1" << "10" << 2 << 1 << 11;
        QTest::newRow("100 s, blocks of 4") << "1" << "58.7" << 5 << 4 << 15;
        QTest::newRow("250 s, blocks of 3") << "1" << "100" << 2 << 3 << 11;
        QTest::newRow("250 s, the real blocks") << "0.01" << "10" << 4 << 256 << 10215;
        QTest::newRow("250 s, more threads than blocks") << "0.1" << "10" << 16 << 50 << 103;
    }
    // clang-format on
    void blocksAsSequential() {
        QFETCH(QString, hole);
        QFETCH(QString, volume);
        QFETCH(int, threads);
        QFETCH(int, blockRows);
        QFETCH(int, rows);
        const auto write = [&](int t, int b, CALCSTATE& s) {
            Run r;
            r.w.type({.k = "1.4",
                      .diameter = hole.toStdString(),
                      .volume = volume.toStdString(),
                      .pressure = "10",
                      .molwt = "28",
                      .temperature = "30",
                      .elapsed = "0.1"});
            ReportEnv env = envFor(r.dir.path());
            env.threads = t;
            env.blockRows = b;
            DETAILEDREPORT(r.s, r.w, env);
            s = r.s;
            return readAll(r.path());
        };
        CALCSTATE seq, par;
        const QByteArray reference = write(1, blockRows, seq);
        QCOMPARE(stepCount(seq.TDEPRESS), std::int64_t(rows));
        QVERIFY(!reference.isEmpty());
        const QByteArray blocks = write(threads, blockRows, par);
        QVERIFY(blocks == reference); // QCOMPARE would print megabytes
        QCOMPARE(par.PRES, seq.PRES);
        QCOMPARE(par.TEMP, seq.TEMP);
        QCOMPARE(par.WT, seq.WT);
        QCOMPARE(par.WT0, seq.WT0);
    }

    // A long report left to choose its threads forms its rows on one thread per CPU given (the
    // affinity mask, the quota), or on ZEPHRAN_THREADS's count, or on the caller's; on one
    // alone it walks the rows on its own thread. The threads are counted in /proc as the
    // first block goes to the file, when every former has started.
    // clang-format off
    void autoThreads_data() {
        QTest::addColumn<int>("cpus");
        QTest::addColumn<int>("mostThreads");
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<int>("formers"); // -1: those of the mask, as the quota allows
        QTest::newRow("one CPU") << 1 << 0 << QByteArray() << 0;
        QTest::newRow("two CPUs") << 2 << 0 << QByteArray() << -1;
        QTest::newRow("ZEPHRAN_THREADS") << 1 << 0 << QByteArray("3") << 3;
        QTest::newRow("ZEPHRAN_THREADS not a count") << 1 << 0 << QByteArray("x") << 0;
        QTest::newRow("the caller's count") << 2 << 5 << QByteArray("3") << 5;
        QTest::newRow("the caller's one") << 2 << 1 << QByteArray() << 0;
    }
    // clang-format on
    void autoThreads() {
#ifndef __linux__
        QSKIP("the affinity mask and /proc are Linux's");
#else
        QFETCH(int, cpus);
        QFETCH(int, mostThreads);
        QFETCH(QByteArray, variable);
        QFETCH(int, formers);
        cpu_set_t all, some;
        QCOMPARE(sched_getaffinity(0, sizeof all, &all), 0);
        CPU_ZERO(&some);
        for (int c = 0, n = 0; c < CPU_SETSIZE && n < cpus; ++c)
            if (CPU_ISSET(c, &all)) {
                CPU_SET(c, &some);
                ++n;
            }
        if (CPU_COUNT(&some) < cpus)
            QSKIP("this machine gives fewer CPUs");
        if (formers < 0)
            formers =
                std::min(cpus, zephran::cpusGiven()) > 1 ? std::min(cpus, zephran::cpusGiven()) : 0;
        const auto threadsNow = [] {
            return int(QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
        };
        const int before = threadsNow();
        Run r;
        r.w.type({.k = "1.4",
                  .diameter = "0.01",
                  .volume = "10",
                  .pressure = "10",
                  .molwt = "28",
                  .temperature = "30",
                  .elapsed = "2"}); // 10215 rows, enough to share out
        ReportEnv env = envFor(r.dir.path());
        env.mostThreads = mostThreads;
        int during = -1;
        env.onRow = [&](std::int64_t) {
            if (during < 0)
                during = threadsNow();
        };
        if (variable.isEmpty())
            qunsetenv(THREADS_VARIABLE);
        else
            qputenv(THREADS_VARIABLE, variable);
        QCOMPARE(sched_setaffinity(0, sizeof some, &some), 0);
        const Outcome written = DETAILEDREPORT(r.s, r.w, env);
        QCOMPARE(sched_setaffinity(0, sizeof all, &all), 0);
        qunsetenv(THREADS_VARIABLE);
        QVERIFY(written.ok());
        QCOMPARE(during - before, formers);
#endif
    }

    // Progress goes up to all rows; a stop request ends the writing with its own message
    // and leaves nothing in the folder, neither the report (nor an older one) nor a
    // temporary file.
    // clang-format off
    void progressAndCancel_data() {
        QTest::addColumn<int>("threads");
        QTest::addColumn<int>("stopAt");
        QTest::newRow("sequential, to the end") << 1 << 0;
        QTest::newRow("blocks, to the end") << 4 << 0;
        QTest::newRow("sequential, cancelled") << 1 << 3;
        QTest::newRow("blocks, cancelled") << 4 << 3;
        QTest::newRow("blocks, cancelled at once") << 4 << 1;
    }
    // clang-format on
    void progressAndCancel() {
        QFETCH(int, threads);
        QFETCH(int, stopAt);
        Run r;
        r.w.type({.k = "1.4",
                  .diameter = "0.01",
                  .volume = "10",
                  .pressure = "10",
                  .molwt = "28",
                  .temperature = "30",
                  .elapsed = "2"}); // 10215 rows
        {
            QFile old(r.path());
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("an older report");
        }
        StopAfter progress;
        progress.stopAt = stopAt;
        ReportEnv env = envFor(r.dir.path());
        env.threads = threads;
        env.progress = &progress;
        DETAILEDREPORT(r.s, r.w, env);
        QCOMPARE(r.w.messages.size(), std::size_t(1));
        QCOMPARE(r.w.messages[0].title, std::string("ZEPHRAN"));
        QCOMPARE(r.w.messages[0].icon, MsgIcon::None);
        QVERIFY(!progress.told.empty());
        for (std::size_t i = 0; i < progress.told.size(); ++i) {
            QCOMPARE(progress.told[i].second, std::int64_t(10215));
            QVERIFY(progress.told[i].first > (i ? progress.told[i - 1].first : 0));
        }
        const QStringList left = QDir(r.dir.path()).entryList(QDir::Files | QDir::Hidden);
        if (stopAt == 0) {
            QCOMPARE(r.w.messages[0].text, std::string(WRITTEN));
            QCOMPARE(progress.told.back().first, std::int64_t(10215));
            QCOMPARE(left, QStringList("ZEPHRANRESULTS.TXT"));
        } else {
            QCOMPARE(r.w.messages[0].text,
                     std::string("THE DETAILED REPORT WAS NOT WRITTEN (CANCELLED)"));
            QCOMPARE(progress.looks, stopAt);
            QVERIFY(progress.told.back().first < 10215);
            QCOMPARE(left, QStringList());
        }
    }
};

QTEST_APPLESS_MAIN(TestReport)
#include "tst_report.moc"
