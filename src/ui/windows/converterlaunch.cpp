// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/converterlaunch.h"

#include "output/files/programdir.h"
#include "ui/widgets/formwindow.h"
#include "ui/widgets/qttext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>

#include <filesystem>

#ifndef Q_OS_WIN
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;
#endif

namespace zephran::ui {

namespace {

// Starts the program at p, with no arguments and not waited for.
bool startDetached(const std::filesystem::path& p) {
    const QString program = qtPath(p);
    // Qt names every program whose path is text; it is started on its own, apart from this
    // one, and nothing has to wait for its end.
    if (nativePath(program) == p)
        return QProcess::startDetached(program, {});
#ifndef Q_OS_WIN
    // A directory name that is not valid text (only bytes on a Unix system) reaches the
    // system by its bytes, which no QString carries.
    std::string bytes = p.native();
    char* argv[] = {bytes.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, bytes.c_str(), nullptr, nullptr, argv, environ) != 0)
        return false;
    // Collected when it ends, so that no finished converter lingers as a zombie.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
#else
    return false;
#endif
}

} // namespace

QString ConverterLaunch::directory() const {
    return directory_.isEmpty() ? qtPath(zephran::programDirectory()) : directory_;
}

QString ConverterLaunch::fileName() {
#ifdef Q_OS_WIN
    return QStringLiteral("MEZURIX.EXE");
#else
    return QStringLiteral("MEZURIX");
#endif
}

QString ConverterLaunch::path() const { return directory() + QLatin1Char('/') + fileName(); }

bool ConverterLaunch::start(QWidget* parent) const {
    const std::filesystem::path native =
        (directory_.isEmpty() ? zephran::programDirectory() : nativePath(directory_)) /
        nativePath(fileName());
    const QString program = qtPath(native);
    if (startDetached(native))
        return true;
    QMessageBox box(QMessageBox::Warning, programName(),
                    QStringLiteral("The units conversion utility could not be started.\n\n"
                                   "It was looked for as:\n%1")
                        .arg(QDir::toNativeSeparators(program)),
                    QMessageBox::Ok, parent);
    box.exec();
    return false;
}

} // namespace zephran::ui
