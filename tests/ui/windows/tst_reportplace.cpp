// SPDX-License-Identifier: GPL-3.0-or-later
// DETAILED REPORT from an installed program (the install's mark in its layout), or from one
// whose folder cannot be written: the report goes to the user's documents folder and the
// messages name its full path; only when that fails too does the command refuse, naming both
// places (the documents folder alone for an installed program). The read-only folders are made so
// that even root cannot write them (chattr +i), as the report fault tests do.

#include "modalanswerer.h"
#include "output/files/programdir.h"
#include "ui/windows/frmsource.h"
#include "ui/windows/reportplace.h"
#include "uiinput.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

using zephran::Box;
using zephran::ui::FRMSOURCE;

namespace {

bool chattr(const QString& flag, const QString& path) {
    return QProcess::execute("chattr", {flag, path}) == 0;
}

// A folder nobody can create files in while it lives.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& path) : path_(path) {
        QDir().mkpath(path);
        ok_ = geteuid() == 0 ? chattr("+i", path)
                             : QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner);
    }
    ~ReadOnlyFolder() {
        if (geteuid() == 0)
            chattr("-i", path_);
        else
            QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    bool ok() const { return ok_; }

private:
    QString path_;
    bool ok_ = false;
};

QStringList filesIn(const QString& dir) {
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace

class TestReportPlace : public QObject {
    Q_OBJECT

    QTemporaryDir tmp;
    QString program, home;

    // Runs DETAILED REPORT on the worked example; returns the messages shown.
    QStringList report(const QString& programDir) {
        FRMSOURCE w;
        w.setReportDirectory(programDir);
        w.show();
        for (auto [b, t] : {std::pair{Box::Text1, "1.4"},
                            {Box::Text2, "1"},
                            {Box::Text3, "10"},
                            {Box::Text4, "10"},
                            {Box::Text6, "30"},
                            {Box::Text5, "28"},
                            {Box::Text8, "2"}})
            w.setBoxText(b, t);
        ModalAnswerer answerer;
        zephran::test::clickButton(&w, "CMDDETAIL");
        caption = w.windowTitle();
        return answerer.texts();
    }
    QString caption;

private slots:
    void init() {
        QVERIFY(tmp.isValid());
        program = tmp.filePath("prefix/bin");
        home = tmp.filePath("home");
        QVERIFY(QDir().mkpath(program));
        QVERIFY(QDir().mkpath(home));
        // The user's folders as QStandardPaths finds them: $HOME, and no user-dirs file.
        qputenv("HOME", home.toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", tmp.filePath("config").toLocal8Bit());
    }

    void cleanup() {
        QDir(tmp.filePath("prefix")).removeRecursively();
        QDir(home).removeRecursively();
        QDir(tmp.filePath("config")).removeRecursively();
    }

    void writableProgramFolderKeepsTheReport() {
        QCOMPARE(report(program),
                 QStringList{"PLEASE SEE    'ZEPHRANRESULTS.TXT'     FILE IN THE SAME DIRECTORY AS "
                             "THIS PROGRAM FOR DETAILED RESULTS "});
        QCOMPARE(filesIn(program), QStringList{"ZEPHRANRESULTS.TXT"});
        QVERIFY(!QFileInfo::exists(QDir(home).filePath("Documents")));
    }

    void readOnlyProgramFolderWritesToDocuments() {
        const QString documents = QDir(home).filePath("Documents");
        const QString path = QDir(documents).filePath("ZEPHRANRESULTS.TXT");
        QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), documents);
        QStringList messages;
        {
            ReadOnlyFolder locked(program);
            if (!locked.ok())
                QSKIP("this file system has no immutable flag");
            messages = report(program);
        }
        // The documents folder did not exist: it is made.
        QCOMPARE(messages, QStringList{"PLEASE SEE    'ZEPHRANRESULTS.TXT'     FILE AT " + path +
                                       " FOR DETAILED RESULTS "});
        QCOMPARE(caption,
                 "ZEPHRAN - SEE 'ZEPHRANRESULTS.TXT' FILE AT " + path + " FOR DETAILED RESULTS ");
        QCOMPARE(filesIn(documents), QStringList{"ZEPHRANRESULTS.TXT"});
        QCOMPARE(filesIn(program), QStringList());
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().contains(" (1)  PRESSURE IN THE SYSTEM (Kgf/Cm2 g) = 10\r\n"));

        // Once the folder can be written again, the report is beside the program once more.
        QCOMPARE(report(program).value(0).contains("IN THE SAME DIRECTORY AS THIS PROGRAM"), true);
        QCOMPARE(filesIn(program), QStringList{"ZEPHRANRESULTS.TXT"});
    }

    // Installed (the install's marker in its layout), the program writes into the documents
    // folder though its own folder could be written, and the messages name the path; the same
    // programs without the marker, as in a build folder, write beside themselves.
    void installedProgramWritesToDocuments() {
        const QString documents = QDir(home).filePath("Documents");
        const QString path = QDir(documents).filePath("ZEPHRANRESULTS.TXT");
        const std::filesystem::path marker =
            zephran::installMarker(QFile::encodeName(program).toStdString());
        std::filesystem::create_directories(marker.parent_path());
        QFile(QString::fromStdString(marker.string())).open(QIODevice::WriteOnly);
        QVERIFY(zephran::installedLayout(QFile::encodeName(program).toStdString()));
        QCOMPARE(report(program), QStringList{"PLEASE SEE    'ZEPHRANRESULTS.TXT'     FILE AT " +
                                              path + " FOR DETAILED RESULTS "});
        QCOMPARE(caption,
                 "ZEPHRAN - SEE 'ZEPHRANRESULTS.TXT' FILE AT " + path + " FOR DETAILED RESULTS ");
        QCOMPARE(filesIn(documents), QStringList{"ZEPHRANRESULTS.TXT"});
        QCOMPARE(filesIn(program), QStringList());

        std::filesystem::remove(marker);
        QCOMPARE(report(program).value(0).contains("IN THE SAME DIRECTORY AS THIS PROGRAM"), true);
        QCOMPARE(filesIn(program), QStringList{"ZEPHRANRESULTS.TXT"});
    }

    // Installed, with a documents folder that cannot be written: the message names that
    // folder's path alone; the program's folder was not refused, it was not tried.
    void installedWithReadOnlyDocumentsNamesDocuments() {
        const QString documents = QDir(home).filePath("Documents");
        QVERIFY(QDir().mkpath(documents));
        const std::filesystem::path marker =
            zephran::installMarker(QFile::encodeName(program).toStdString());
        std::filesystem::create_directories(marker.parent_path());
        QFile(QString::fromStdString(marker.string())).open(QIODevice::WriteOnly);
        QStringList messages;
        {
            ReadOnlyFolder locked(documents);
            if (!locked.ok())
                QSKIP("this file system has no immutable flag");
            messages = report(program);
        }
        QCOMPARE(messages.size(), 1);
        const QString start = "THE DETAILED REPORT COULD NOT BE WRITTEN TO " +
                              QDir(documents).filePath("ZEPHRANRESULTS.TXT") + " (";
        QVERIFY2(messages.first().startsWith(start), qPrintable(messages.first()));
        QCOMPARE(filesIn(program), QStringList());
    }

    // The documents folder the user's desktop names (user-dirs.dirs), not a fixed one.
    void documentsFolderOfTheDesktop() {
        const QString documents = QDir(home).filePath("Dokumente");
        QVERIFY(QDir().mkpath(tmp.filePath("config")));
        QFile dirs(tmp.filePath("config/user-dirs.dirs"));
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
        dirs.close();
        QStringList messages;
        {
            ReadOnlyFolder locked(program);
            if (!locked.ok())
                QSKIP("this file system has no immutable flag");
            messages = report(program);
        }
        QCOMPARE(messages.value(0), "PLEASE SEE    'ZEPHRANRESULTS.TXT'     FILE AT " +
                                        QDir(documents).filePath("ZEPHRANRESULTS.TXT") +
                                        " FOR DETAILED RESULTS ");
        QCOMPARE(filesIn(documents), QStringList{"ZEPHRANRESULTS.TXT"});
    }

    // The probe by which the program's folder is chosen: a file made and removed again, in a
    // folder named by text or by bytes that are not valid text, writable or not.
    // clang-format off
    void probeMakesAFileAndLeavesNone_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("writable");
        QTest::newRow("text, writable") << QByteArray("Programme \xc3\xa4") << true;
        QTest::newRow("text, read-only") << QByteArray("Programme \xc3\xa4") << false;
        QTest::newRow("not valid text, writable") << QByteArray("Programme \xe4") << true;
        QTest::newRow("not valid text, read-only") << QByteArray("Programme \xe4") << false;
    }
    // clang-format on
    void probeMakesAFileAndLeavesNone() {
        QFETCH(QByteArray, name);
        QFETCH(bool, writable);
        const std::filesystem::path folder =
            std::filesystem::path(QFile::encodeName(tmp.path()).toStdString()) / name.toStdString();
        std::filesystem::create_directory(folder);
        const auto lock = [&](bool on) {
            if (geteuid() == 0)
                // By its bytes, through the shell: the name is no text to hand to QProcess.
                return std::system((std::string("chattr ") + (on ? "+i '" : "-i '") +
                                    folder.native() + "' 2>/dev/null")
                                       .c_str()) == 0;
            std::filesystem::permissions(folder, on ? std::filesystem::perms::owner_read |
                                                          std::filesystem::perms::owner_exec
                                                    : std::filesystem::perms::owner_all);
            return true;
        };
        if (!writable && !lock(true))
            QSKIP("this file system has no immutable flag");
        const bool made = zephran::ui::canCreateFileIn(folder);
        if (!writable)
            lock(false);
        QCOMPARE(made, writable);
        QVERIFY(std::filesystem::is_empty(folder));
        std::filesystem::remove(folder);
    }

    // clang-format off
    void bothFoldersReadOnlyNamesBoth_data() {
        QTest::addColumn<bool>("documentsExists");
        QTest::newRow("no documents folder, home read-only") << false;
        QTest::newRow("documents folder read-only") << true;
    }
    // clang-format on
    void bothFoldersReadOnlyNamesBoth() {
        QFETCH(bool, documentsExists);
        const QString documents = QDir(home).filePath("Documents");
        if (documentsExists)
            QVERIFY(QDir().mkpath(documents));
        QStringList messages;
        {
            ReadOnlyFolder locked(program);
            ReadOnlyFolder lockedToo(documentsExists ? documents : home);
            if (!locked.ok() || !lockedToo.ok())
                QSKIP("this file system has no immutable flag");
            messages = report(program);
            QCOMPARE(filesIn(program), QStringList());
            QCOMPARE(QFileInfo::exists(documents), documentsExists);
            if (documentsExists)
                QCOMPARE(filesIn(documents), QStringList());
        }
        QCOMPARE(messages.size(), 1);
        const QString text = messages.first();
        const QString start = "THE DETAILED REPORT COULD NOT BE WRITTEN TO " +
                              QDir(program).filePath("ZEPHRANRESULTS.TXT") +
                              " (the folder cannot be written) NOR TO " +
                              QDir(documents).filePath("ZEPHRANRESULTS.TXT") + " (";
        QVERIFY2(text.startsWith(start), qPrintable(text));
        QVERIFY2(text.contains("cannot create the file"), qPrintable(text));
    }
};

QTEST_MAIN(TestReportPlace)
#include "tst_reportplace.moc"
