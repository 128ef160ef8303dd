// SPDX-License-Identifier: GPL-3.0-or-later
// Faults of the file system that even root cannot bypass, made for real: an immutable
// directory or file (chattr +i), a file size limit that makes the write fail half-way
// (RLIMIT_FSIZE, as a full disk does), a tiny tmpfs, a folder that is gone, a writer killed
// mid-report. Each gives the clear message at once, leaves no partial file, and the next
// command works once the fault is gone.

#include "fakewindow.h"
#include "fixedclock.h"
#include "output/commands/commands.h"
#include "output/files/reportfile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace zephran;
using zephran::test::FakeWindow;

namespace {

const std::string WRITTEN = "PLEASE SEE    'ZEPHRANRESULTS.TXT'     FILE IN THE SAME DIRECTORY "
                            "AS THIS PROGRAM FOR DETAILED RESULTS ";

ReportEnv envFor(const QString& dir) { return test::fixedClockEnv(dir.toStdString()); }

bool chattr(const QString& flag, const QString& path) {
    return QProcess::execute("chattr", {flag, path}) == 0;
}

QStringList filesIn(const QString& dir) {
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// Bytes free in the file system that holds dir.
qint64 freeBytes(const QString& dir) {
    struct statvfs v {};
    if (statvfs(dir.toLocal8Bit().constData(), &v) != 0)
        return -1;
    return qint64(v.f_bavail) * qint64(v.f_frsize);
}

// A window that notes, when a message comes up, what the report's folder holds then.
class WatchingWindow : public FakeWindow {
public:
    QString dir;
    QStringList filesAtMessage;
    qint64 freeAtMessage = -1;
    void messageBox(const std::string& text, const std::string& title, MsgIcon icon) override {
        filesAtMessage = filesIn(dir);
        freeAtMessage = freeBytes(dir);
        FakeWindow::messageBox(text, title, icon);
    }
};

// Runs the worked example's report into dir, with another volume or hole if asked; returns
// the one message it showed. rowsWalked, if given, counts the rows the walk reached.
std::string report(const QString& dir, const char* volume = "10", const char* hole = "1",
                   qint64* rowsWalked = nullptr, WatchingWindow* watcher = nullptr) {
    WatchingWindow own;
    WatchingWindow& w = watcher ? *watcher : own;
    w.dir = dir;
    w.type({.k = "1.4",
            .diameter = hole,
            .volume = volume,
            .pressure = "10",
            .molwt = "28",
            .temperature = "30",
            .elapsed = "2"});
    CALCSTATE s = test::acceptedRecord();
    ReportEnv env = envFor(dir);
    if (rowsWalked) {
        *rowsWalked = 0;
        env.onRow = [rowsWalked](std::int64_t) { ++*rowsWalked; };
    }
    DETAILEDREPORT(s, w, env);
    return w.messages.size() == 1
               ? w.messages[0].text
               : std::string("(messages: ") + std::to_string(w.messages.size()) + ")";
}

// A tmpfs of the given size, mounted for the life of the object.
struct Tmpfs {
    QTemporaryDir tmp;
    QString path = tmp.filePath("mnt");
    bool mounted = false;
    explicit Tmpfs(const char* size) {
        QDir().mkdir(path);
        const QByteArray options = QByteArray("size=") + size;
        mounted =
            mount("tmpfs", path.toLocal8Bit().constData(), "tmpfs", 0, options.constData()) == 0;
    }
    ~Tmpfs() {
        if (mounted)
            umount(path.toLocal8Bit().constData());
    }
};

void expectRefusal(const std::string& message, const QString& dir, const QString& reason) {
    const QString text = QString::fromStdString(message);
    QVERIFY2(text.startsWith("THE DETAILED REPORT COULD NOT BE WRITTEN TO " +
                             QDir(dir).filePath("ZEPHRANRESULTS.TXT") + " ("),
             qPrintable(text));
    QVERIFY2(text.contains(reason, Qt::CaseInsensitive), qPrintable(text));
}

} // namespace

class TestReportFaults : public QObject {
    Q_OBJECT
private slots:
    void programDirectoryNotWritable() {
        QTemporaryDir tmp;
        const QString dir = tmp.filePath("prog");
        QVERIFY(QDir().mkdir(dir));
        if (geteuid() == 0) {
            if (!chattr("+i", dir))
                QSKIP("this file system has no immutable flag");
        } else {
            QVERIFY(QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner));
        }
        const std::string message = report(dir);
        if (geteuid() == 0)
            chattr("-i", dir);
        else
            QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        expectRefusal(message, dir, geteuid() == 0 ? "not permitted" : "denied");
        QCOMPARE(filesIn(dir), QStringList());
        QCOMPARE(report(dir), WRITTEN);
    }

    void readOnlyOldReportInTheWay() {
        QTemporaryDir tmp;
        const QString path = tmp.filePath("ZEPHRANRESULTS.TXT");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("an old report");
        }
        QFile::setPermissions(path, QFile::ReadOwner);
        const bool immutable = geteuid() == 0 && chattr("+i", path);
        if (geteuid() == 0 && !immutable)
            QSKIP("this file system has no immutable flag");
        if (geteuid() != 0)
            QFile::setPermissions(tmp.path(), QFile::ReadOwner | QFile::ExeOwner);
        const std::string message = report(tmp.path());
        if (immutable)
            chattr("-i", path);
        else
            QFile::setPermissions(tmp.path(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        expectRefusal(message, tmp.path(), "cannot delete the old file");
        QCOMPARE(filesIn(tmp.path()), QStringList{"ZEPHRANRESULTS.TXT"});
        QCOMPARE(report(tmp.path()), WRITTEN);
    }

    // The write fails after some bytes went out: the walk ends there, and nothing of the
    // file (neither a name nor its blocks) is left by the time the message is up.
    void writeFailsHalfWay() {
        Tmpfs fs("1g");
        if (!fs.mounted)
            QSKIP("cannot mount a tmpfs here");
        const qint64 freeBefore = freeBytes(fs.path);
        rlimit old{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = old;
        small.rlim_cur = 3000; // the head fits, the first chunk of rows does not
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        WatchingWindow w;
        qint64 rows = 0;
        // About a million rows: a walk that went on would take some seconds.
        const std::string message = report(fs.path, "10", "0.001", &rows, &w);
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        expectRefusal(message, fs.path, "cannot write the file");
        QVERIFY2(rows > 0 && rows < 1000, qPrintable(QString::number(rows)));
        QCOMPARE(w.filesAtMessage, QStringList());
        QCOMPARE(w.freeAtMessage, freeBefore);
        QCOMPARE(report(fs.path), WRITTEN);
    }

    // Where the file cannot be made, or the schedule cannot be written at all, the message
    // comes before the walk reaches its first row.
    // clang-format off
    void refusedBeforeTheWalk_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("hole");
        QTest::addColumn<QString>("reason");
        // 0.0001 in gives 102148437 rows of 250 s; 1e-30 in a time beyond any count.
        QTest::newRow("missing folder, 1e8 rows") << "missing" << "0.0001" << "no such file";
        QTest::newRow("missing folder, endless schedule") << "missing" << "1e-30" << "too long";
        QTest::newRow("read-only folder, 1e8 rows") << "read-only" << "0.0001" << "";
        QTest::newRow("writable folder, endless schedule") << "writable" << "1e-30"
                                                           << "no longer changes the time";
    }
    // clang-format on
    void refusedBeforeTheWalk() {
        QFETCH(QString, folder);
        QFETCH(QString, hole);
        QFETCH(QString, reason);
        QTemporaryDir tmp;
        const QString dir = tmp.filePath("prog");
        if (folder != "missing")
            QVERIFY(QDir().mkdir(dir));
        const bool immutable = folder == "read-only" && geteuid() == 0;
        if (immutable && !chattr("+i", dir))
            QSKIP("this file system has no immutable flag");
        if (folder == "read-only" && !immutable)
            QVERIFY(QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner));
        qint64 rows = -1;
        const std::string message = report(dir, "10", qPrintable(hole), &rows);
        if (immutable)
            chattr("-i", dir);
        if (folder == "read-only" && !immutable)
            QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (folder == "read-only")
            reason = immutable ? "not permitted" : "denied";
        expectRefusal(message, dir, reason);
        QCOMPARE(rows, qint64(0));
        if (folder != "missing")
            QCOMPARE(filesIn(dir), QStringList());
    }

    // A report is refused before a byte is written when it needs more than the free room,
    // and written when it fits, however tightly: the estimate is the report's own size.
    // clang-format off
    void diskRoom_data() {
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("volume");
        QTest::addColumn<bool>("fits");
        // The worked example's report has 7048 bytes.
        QTest::newRow("worked example on 8 KiB") << "8k" << "10" << true;
        QTest::newRow("worked example on 4 KiB") << "4k" << "10" << false;
        // About 1000 rows of the 250 s step need some 330 kB.
        QTest::newRow("1e4 m3 on 32 KiB") << "32k" << "1.0e4" << false;
        QTest::newRow("1e4 m3 on 1 MiB") << "1m" << "1.0e4" << true;
    }
    // clang-format on
    void diskRoom() {
        QFETCH(QString, size);
        QFETCH(QString, volume);
        QFETCH(bool, fits);
        Tmpfs fs(qPrintable(size));
        if (!fs.mounted)
            QSKIP("cannot mount a tmpfs here");
        qint64 rows = -1;
        const std::string message = report(fs.path, qPrintable(volume), "1", &rows);
        if (fits) {
            QCOMPARE(message, WRITTEN);
            QCOMPARE(filesIn(fs.path), QStringList{"ZEPHRANRESULTS.TXT"});
        } else {
            expectRefusal(message, fs.path, "more room than the disk has");
            QCOMPARE(rows, qint64(0));
            QCOMPARE(filesIn(fs.path), QStringList());
        }
    }

    // A writer killed in the middle of a large report leaves nothing behind, and the next
    // report is written as if it had never been.
    void killedWriterLeavesNothing() {
        Tmpfs fs("1g");
        if (!fs.mounted)
            QSKIP("cannot mount a tmpfs here");
        const qint64 freeBefore = freeBytes(fs.path);
        int ready[2];
        QCOMPARE(pipe(ready), 0);
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            ::close(ready[0]);
            FakeWindow w;
            w.type({.k = "1.4",
                    .diameter = "0.001",
                    .volume = "10",
                    .pressure = "10",
                    .molwt = "28",
                    .temperature = "30",
                    .elapsed = "2"}); // about 330 MB
            CALCSTATE s = test::acceptedRecord();
            ReportEnv env = envFor(fs.path);
            env.onRow = [&](std::int64_t row) {
                if (row == 5000) { // some chunks are out by now
                    const char c = 'x';
                    (void)!::write(ready[1], &c, 1);
                }
            };
            DETAILEDREPORT(s, w, env);
            _exit(0);
        }
        ::close(ready[1]);
        char c = 0;
        const bool signalled = ::read(ready[0], &c, 1) == 1;
        ::close(ready[0]);
        kill(child, SIGKILL);
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(signalled);
        QVERIFY(WIFSIGNALED(status));
        QCOMPARE(filesIn(fs.path), QStringList());
        QCOMPARE(freeBytes(fs.path), freeBefore);
        QCOMPARE(report(fs.path), WRITTEN);
        QCOMPARE(filesIn(fs.path), QStringList{"ZEPHRANRESULTS.TXT"});
    }

    // A file of the report's name that appears while the report is written (another copy
    // of the program, say) is replaced whole, and nothing else is left.
    void reportAppearingMeanwhileIsReplaced() {
        QTemporaryDir tmp;
        FakeWindow w;
        w.type(test::exampleInputs());
        CALCSTATE s = test::acceptedRecord();
        ReportEnv env = envFor(tmp.path());
        env.onRow = [&](std::int64_t row) {
            if (row == 0) {
                QFile f(tmp.filePath("ZEPHRANRESULTS.TXT"));
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write("someone else's");
            }
        };
        DETAILEDREPORT(s, w, env);
        QCOMPARE(w.messages.size(), std::size_t(1));
        QCOMPARE(w.messages[0].text, WRITTEN);
        QCOMPARE(filesIn(tmp.path()), QStringList{"ZEPHRANRESULTS.TXT"});
        QFile f(tmp.filePath("ZEPHRANRESULTS.TXT"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.size(), qint64(7048)); // the worked example's report
    }

    // The named temporary file, where no unnamed file can be made: a name of its own beside the
    // target (the process id and a random part), in place on commit, gone on discard, and
    // either way nothing else left, a file of the user's called NAME.tmp included.
    // clang-format off
    void namedTemporaryFile_data() {
        QTest::addColumn<bool>("commit");
        QTest::newRow("committed") << true;
        QTest::newRow("discarded") << false;
    }
    // clang-format on
    void namedTemporaryFile() {
        QFETCH(bool, commit);
        QTemporaryDir tmp;
        {
            QFile mine(tmp.filePath("ZEPHRANRESULTS.TXT.tmp"));
            QVERIFY(mine.open(QIODevice::WriteOnly));
            mine.write("the user's own");
        }
        const std::filesystem::path path = tmp.filePath("ZEPHRANRESULTS.TXT").toStdString();
        ReportFile file(path, ReportFile::Temporary::Named);
        QVERIFY(file.open());
        QVERIFY(file.write("text\r\n"));
        const QStringList during = filesIn(tmp.path());
        QCOMPARE(during.size(), 2);
        const QString temp = during.filter(".zephran-").value(0);
        long pid = 0;
        QVERIFY2(isTemporaryNameOf(temp.toStdString(), "ZEPHRANRESULTS.TXT", &pid),
                 qPrintable(temp));
        QCOMPARE(pid, long(getpid()));
        if (commit) {
            const Outcome committed = file.commit();
            QVERIFY2(committed, committed.reason().c_str());
        } else {
            file.discard();
        }
        QCOMPARE(filesIn(tmp.path()),
                 commit ? (QStringList{"ZEPHRANRESULTS.TXT", "ZEPHRANRESULTS.TXT.tmp"})
                        : QStringList{"ZEPHRANRESULTS.TXT.tmp"});
        QFile mine(tmp.filePath("ZEPHRANRESULTS.TXT.tmp"));
        QVERIFY(mine.open(QIODevice::ReadOnly));
        QCOMPARE(mine.readAll(), QByteArray("the user's own"));
    }

    // The names the program gives its temporary files, and only those, are taken as its own.
    // clang-format off
    void temporaryNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("ours");
        QTest::newRow("made here") << QString::fromStdString(
            temporaryNameFor("r.txt").filename().string()) << true;
        QTest::newRow("the user's r.txt.tmp") << "r.txt.tmp" << false;
        QTest::newRow("another target's") << "s.txt.zephran-12-abcdef.tmp" << false;
        QTest::newRow("no process id") << "r.txt.zephran--abcdef.tmp" << false;
        QTest::newRow("random part too short") << "r.txt.zephran-12-abc.tmp" << false;
        QTest::newRow("capitals") << "r.txt.zephran-12-ABCDEF.tmp" << false;
        QTest::newRow("more after it") << "r.txt.zephran-12-abcdef.tmp.bak" << false;
    }
    // clang-format on
    void temporaryNames() {
        QFETCH(QString, name);
        QFETCH(bool, ours);
        QCOMPARE(isTemporaryNameOf(name.toStdString(), "r.txt"), ours);
    }

    // A temporary file that a killed writer left is removed by the next writer of the same
    // target; one of a writer still running, and the user's files, stay.
    void leftTemporaryFileRemoved() {
        QTemporaryDir tmp;
        // A process that has ended: a child that exited at once.
        const pid_t gone = fork();
        if (gone == 0)
            _exit(0);
        waitpid(gone, nullptr, 0);
        const QString left = QString("ZEPHRANRESULTS.TXT.zephran-%1-abcdef.tmp").arg(gone);
        const QString running = QString("ZEPHRANRESULTS.TXT.zephran-%1-ghijkl.tmp").arg(getpid());
        for (const QString& name : {left, running, QString("ZEPHRANRESULTS.TXT.tmp")}) {
            QFile f(tmp.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(1000, 'x'));
        }
        const std::filesystem::path path = tmp.filePath("ZEPHRANRESULTS.TXT").toStdString();
        ReportFile file(path, ReportFile::Temporary::Named);
        QVERIFY(file.open());
        QVERIFY(file.write("text\r\n"));
        QVERIFY(file.commit());
        QCOMPARE(filesIn(tmp.path()),
                 (QStringList{"ZEPHRANRESULTS.TXT", "ZEPHRANRESULTS.TXT.tmp", running}));
    }

    // The file gathers its bytes into whole pieces: whatever the sizes of the writes, the
    // file holds them in order, the last part piece too.
    // clang-format off
    void piecesGathered_data() {
        const qint64 P = ReportFile::PIECE;
        QTest::addColumn<QList<qint64>>("writes");
        QTest::newRow("less than a piece") << QList<qint64>{100, 0, 200};
        QTest::newRow("exactly a piece") << QList<qint64>{P};
        QTest::newRow("filled to a piece, then one byte") << QList<qint64>{P - 1, 1, 1};
        QTest::newRow("blocks across pieces") << QList<qint64>{3000, 98880, 98880, 98881, 55};
        QTest::newRow("several pieces in one") << QList<qint64>{7, 5 * P + 3, P - 10, 1};
    }
    // clang-format on
    void piecesGathered() {
        QFETCH(QList<qint64>, writes);
        QTemporaryDir tmp;
        const std::filesystem::path path = tmp.filePath("ZEPHRANRESULTS.TXT").toStdString();
        QByteArray all;
        {
            ReportFile file(path);
            QVERIFY(file.open());
            for (const qint64 n : writes) {
                QByteArray part(n, Qt::Uninitialized);
                for (qint64 i = 0; i < n; ++i)
                    part[i] = static_cast<char>('a' + (all.size() + i) % 23);
                QVERIFY(file.write(part.constData(), static_cast<std::size_t>(n)));
                all += part;
            }
            QVERIFY(file.commit());
        }
        QFile f(tmp.filePath("ZEPHRANRESULTS.TXT"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), all);
    }

    // Bytes that waited for a whole piece and that the system then refuses fail the commit,
    // which leaves no file.
    void waitingBytesRefusedAtCommit() {
        QTemporaryDir tmp;
        const std::filesystem::path path = tmp.filePath("ZEPHRANRESULTS.TXT").toStdString();
        rlimit old{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = old;
        small.rlim_cur = 1000;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        ReportFile file(path);
        const bool opened = file.open().ok();
        const bool written = file.write(std::string(1500, 'x')).ok();
        const Outcome committed = file.commit();
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        QVERIFY(opened);
        QVERIFY(written);
        QVERIFY(!committed);
        QVERIFY2(committed.reason().rfind("cannot write the file", 0) == 0,
                 committed.reason().c_str());
        file.discard();
        QCOMPARE(filesIn(tmp.path()), QStringList());
    }

    // The report itself, with unnamed files, touches no file but its own.
    void userFilesBesideTheReportStay() {
        QTemporaryDir tmp;
        {
            QFile f(tmp.filePath("ZEPHRANRESULTS.TXT.tmp"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(100000, 'x'));
        }
        QCOMPARE(report(tmp.path()), WRITTEN);
        QCOMPARE(filesIn(tmp.path()),
                 (QStringList{"ZEPHRANRESULTS.TXT", "ZEPHRANRESULTS.TXT.tmp"}));
        QCOMPARE(QFileInfo(tmp.filePath("ZEPHRANRESULTS.TXT.tmp")).size(), qint64(100000));
    }
};

QTEST_APPLESS_MAIN(TestReportFaults)
#include "tst_reportfaults.moc"
