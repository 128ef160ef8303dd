// Faults of the file system that even root cannot bypass, made for real: an immutable
// directory or file (chattr +i), a file size limit that makes the write fail half-way
// (RLIMIT_FSIZE, as a full disk does), and a tiny tmpfs. Each gives the clear message, leaves
// no partial file, and the next command works once the fault is gone.

#include "commands.h"
#include "fakewindow.h"

#include <QtTest>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace zephran;
using zephran::test::FakeWindow;

namespace {

const std::string WRITTEN = "PLEASE SEE    'ZEPHRANRESULTS.TXT'     FILE IN THE SAME DIRECTORY "
                            "AS THIS PROGRAM FOR DETAILED RESULTS ";

ReportEnv envFor(const QString& dir) {
    return {dir.toStdString(), [] { return std::string("2026-12-22 10:00:00"); }, nullptr};
}

bool chattr(const QString& flag, const QString& path) {
    return QProcess::execute("chattr", {flag, path}) == 0;
}

// Runs the worked example's report into dir; returns the one message it showed.
std::string report(const QString& dir, const char* volume = "10") {
    FakeWindow w;
    w.type("1.4", "1", volume, "10", "28", "30", "2");
    CALCSTATE s;
    s.INPUTOK = TRUEFLAG;
    DETAILEDREPORT(s, w, envFor(dir));
    return w.messages.size() == 1 ? w.messages[0].text : std::string("(messages: ") +
                                                             std::to_string(w.messages.size()) + ")";
}

QStringList filesIn(const QString& dir) {
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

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

    // The write fails after some bytes went out: nothing of it may stay.
    void writeFailsHalfWay() {
        QTemporaryDir tmp;
        rlimit old{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = old;
        small.rlim_cur = 3000; // the worked example's report has 7048 bytes
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        const std::string message = report(tmp.path());
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        expectRefusal(message, tmp.path(), "cannot write the file");
        QCOMPARE(filesIn(tmp.path()), QStringList());
        QCOMPARE(report(tmp.path()), WRITTEN);
    }

    // A disk too small for the table: refused before a byte is written.
    void diskTooSmall() {
        QTemporaryDir tmp;
        const QString mnt = tmp.filePath("tiny");
        QVERIFY(QDir().mkdir(mnt));
        if (mount("tmpfs", mnt.toLocal8Bit().constData(), "tmpfs", 0, "size=32k") != 0)
            QSKIP("cannot mount a tmpfs here");
        // About 1000 rows of the 250 s step need some 400 kB.
        const std::string message = report(mnt, "1.0e4");
        const QStringList left = filesIn(mnt);
        const std::string small = report(mnt); // 7 kB fit
        umount(mnt.toLocal8Bit().constData());
        expectRefusal(message, mnt, "more room than the disk has");
        QCOMPARE(left, QStringList());
        QCOMPARE(small, WRITTEN);
    }
};

QTEST_APPLESS_MAIN(TestReportFaults)
#include "tst_reportfaults.moc"
