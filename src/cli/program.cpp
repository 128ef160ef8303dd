// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/program.h"

#include "cli/arguments.h"
#include "cli/clicommands.h"
#include "cli/clishared.h"
#include "cli/commandline.h"
#include "cli/output.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cerrno>

#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace zephran::cli {

bool holdStandardOutput(bool& closed) {
    closed = false;
#ifndef _WIN32
    if (::fcntl(1, F_GETFD) < 0 && errno == EBADF) {
        closed = true;
        if (::open("/dev/null", O_WRONLY | O_CLOEXEC) != 1)
            return false;
    }
#endif
    return true;
}

int runCommandLine(int argc, char* argv[], bool stdoutClosed, const char* version,
                   const SheetWriter* sheet) {
    QCoreApplication::setApplicationName("zephran-cli");
    QCoreApplication::setApplicationVersion(version);

    QCommandLineParser parser;
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
    addOptions(parser);

    // The arguments as the bytes given: a file name need not be UTF-8.
    if (!parser.parse(argumentsOf(argc, argv))) {
        QString error = parser.errorText();
        // "Unknown option 'kk'." as the user typed it: with its dashes.
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            const QString& name = unknown.first();
            error = QStringLiteral("unknown option ") + (name.size() == 1 ? "-" : "--") + name;
        }
        return usage(utf8(error));
    }
    if (parser.isSet(help) || parser.isSet("help-all")) {
        // The program by its name, not by the path it was started with.
        QString text = parser.helpText();
        const qsizetype options = text.indexOf(" [options]");
        if (text.startsWith("Usage: ") && options > 0)
            text.replace(0, options, "Usage: zephran-cli");
        Output out = Output::standard(stdoutClosed);
        return out.write(utf8(text)) ? 0 : (say(out.outcome().reason()), EXIT_REFUSED);
    }
    if (parser.isSet(versionOption)) {
        Output out = Output::standard(stdoutClosed);
        return out.write("zephran-cli " + std::string(version) + "\n")
                   ? 0
                   : (say(out.outcome().reason()), EXIT_REFUSED);
    }

    const QStringList pos = parser.positionalArguments();
    if (pos.isEmpty())
        return usage("name a command: " + commandList(" or "));
    const Command* command = commandNamed(utf8(pos[0]));
    if (!command)
        return usage("unknown command " + utf8(pos[0]) + "; the commands are " +
                     commandList(" and "));
    if (const int status = takeThreads(parser, command->name); status != 0)
        return status;
    if (parser.isSet("sheet")) {
        if (const int status = sheetUsage(parser, utf8(pos[0])); status != 0)
            return status;
        // The sheet is painted with QtGui, which zephran-cli does not load: its sheet program
        // runs the command.
        if (!sheet)
            return runSheetProgram(argv);
    }
    return command->run({parser, stdoutClosed, sheet});
}

} // namespace zephran::cli
