// SPDX-License-Identifier: GPL-3.0-or-later
// The program's directory is the executable's own, byte for byte, also when its name is not
// valid UTF-8: a copy of this test program is run from such a directory and says where it is.

#include "output/files/programdir.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr const char* PRINT = "--print-program-directory";

// Runs program with PRINT and returns what it wrote on stdout.
std::string runPrinting(const fs::path& program) {
    int out[2];
    if (pipe(out) != 0)
        return "(no pipe)";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string path = program.string();
    std::string flag = PRINT;
    char* argv[] = {path.data(), flag.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;)
        text.append(buf, static_cast<std::size_t>(n));
    ::close(out[0]);
    if (spawned != 0)
        return "(not started)";
    waitpid(pid, nullptr, 0);
    return text;
}

} // namespace

class TestProgramDir : public QObject {
    Q_OBJECT
private slots:
    // clang-format off
    void directoryAsBytes_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("plain") << QByteArray("prog");
        QTest::newRow("UTF-8") << QByteArray("Pr\xc3\xbc" "fstand");
        QTest::newRow("Latin-1, not UTF-8") << QByteArray("Pr\xfc" "fstand");
        QTest::newRow("stray continuation bytes") << QByteArray("\x80\xbf\xfe\xff");
    }
    // clang-format on
    void directoryAsBytes() {
        QFETCH(QByteArray, name);
        QTemporaryDir tmp;
        const fs::path dir = fs::path(tmp.path().toStdString()) / name.toStdString();
        QVERIFY(fs::create_directory(dir));
        const fs::path copy = dir / "tst_programdir";
        std::error_code ec;
        fs::copy_file(zephran::programDirectory() / "tst_programdir", copy, ec);
        QVERIFY2(!ec, ec.message().c_str());
        const std::string said = runPrinting(copy);
        fs::remove_all(dir, ec); // QTemporaryDir cannot name it
        QCOMPARE(QByteArray::fromStdString(said), QByteArray::fromStdString(dir.string()));
    }

    // A program runs as installed where the install's marker is a file of its layout: not in
    // the build folder, nor in a prefix the marker is missing from or stands in as a folder.
    // clang-format off
    void installedLayout_data() {
        QTest::addColumn<QString>("marker"); // "file", "folder" or "none"
        QTest::addColumn<bool>("installed");
        QTest::newRow("marker file") << "file" << true;
        QTest::newRow("no marker") << "none" << false;
        QTest::newRow("a folder of the marker's name") << "folder" << false;
    }
    // clang-format on
    void installedLayout() {
        QFETCH(QString, marker);
        QFETCH(bool, installed);
        QTemporaryDir tmp;
        const fs::path bin = fs::path(tmp.path().toStdString()) / "prefix" / "bin";
        fs::create_directories(bin);
        const fs::path at = zephran::installMarker(bin);
        QCOMPARE(at, fs::path(tmp.path().toStdString()) / "prefix/share/zephran/installed");
        if (marker != "none") {
            fs::create_directories(marker == "folder" ? at : at.parent_path());
            if (marker == "file")
                std::ofstream(at) << "installed\n";
        }
        QCOMPARE(zephran::installedLayout(bin), installed);
        QCOMPARE(zephran::installedLayout(bin / "."), installed);
        // A folder of its own beside bin/ reaches the same marker, but is no install.
        const fs::path own = bin.parent_path() / "tools";
        fs::create_directories(own);
        QCOMPARE(zephran::installMarker(own), at);
        QVERIFY(!zephran::installedLayout(own));
        QVERIFY(!zephran::installedLayout(zephran::programDirectory())); // the build folder
        QVERIFY(!zephran::installedLayout({}));
    }
};

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], PRINT) == 0) {
        const std::string dir = zephran::programDirectory().string();
        std::fwrite(dir.data(), 1, dir.size(), stdout);
        return 0;
    }
    TestProgramDir t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_programdir.moc"
