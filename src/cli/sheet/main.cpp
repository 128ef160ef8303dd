// SPDX-License-Identifier: GPL-3.0-or-later
// zephran-cli-sheet: zephran-cli with the calculation sheet's painter, run by zephran-cli for a
// command line with --sheet. It takes the same arguments and runs the same commands; only it
// loads QtGui, on the offscreen platform (no display is needed).

#include "cli/clishared.h"
#include "cli/program.h"
#include "ui/sheet/sheetpainter.h"

#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>
#include <QString>
#include <QtGlobal>

using namespace zephran;
using namespace zephran::cli;

namespace {

Outcome writePdf(const SheetContent& sheet, const std::string& path) {
    const QByteArray pdf = ui::sheetPdf(sheet);
    if (pdf.isEmpty())
        return Outcome::failed("the sheet could not be painted");
    // Whole or not at all: a file that was there stays as it was when anything fails.
    QSaveFile file(QFile::decodeName(QByteArray::fromStdString(path)));
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size() || !file.commit())
        return Outcome::failed(utf8(file.errorString()));
    return Outcome::done();
}

// Qt's own notes (no runtime folder for the offscreen platform, and the like) are not the
// command's: its standard error says what zephran-cli says, and Qt's errors only.
void qtMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        say(utf8(message));
}

} // namespace

int main(int argc, char* argv[]) {
    bool stdoutClosed = false;
    if (!holdStandardOutput(stdoutClosed))
        return EXIT_REFUSED;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(qtMessage);
    // The application sees the program's name alone: the arguments are the command's, read
    // as the bytes given, none of them taken as an option of Qt's.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QGuiApplication app(qtArgc, qtArgv);
    const SheetWriter writer = writePdf;
    return runCommandLine(argc, argv, stdoutClosed, ZEPHRAN_VERSION, &writer);
}
