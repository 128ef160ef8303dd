// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The command line of zephran-cli: every option with its help, the help text of the commands,
// and what a command is given to run: the parsed options and whether standard output was
// closed when the program started.

#include <QCommandLineParser>

#include "cli/batchrunner.h"
#include "cli/output.h"
#include "cli/sheetwriter.h"

#include <memory>
#include <string>
#include <string_view>

namespace zephran::cli {

struct CommandLine {
    const QCommandLineParser& parser;
    bool stdoutClosed = false;
    const SheetWriter* sheet = nullptr; // the sheet program's painter, for vessel --sheet
};

// The options of every command and the two positional arguments (command and file), with the
// description of the commands that --help gives.
void addOptions(QCommandLineParser& parser);

// A path as the user typed it, for a message (valid UTF-8).
std::string shown(const std::string& pathBytes);

// The cases of the CSV file of that name (the bytes given; "-" for standard input), read with
// a command's columns into `cases`. Empty when its header was taken; otherwise the usage
// error: the file cannot be opened or read, or its header is refused.
std::string openCsvCases(const std::string& name, const ColumnSet& columns,
                         std::unique_ptr<CaseSource>& cases);

// The threads the command works on (runThreads()): --threads N, refused outside 1..1024 and
// for a command that runs no threads, else ZEPHRAN_THREADS (refused outside the same range),
// else one per CPU the process is given. 0 when taken; otherwise the usage error's status.
int takeThreads(const QCommandLineParser& parser, std::string_view command);

// A command's exit status once it has run: 1 when the output could not be written or the
// input could not be read (said here, with the reason), otherwise its own status.
int finishedRun(const CommandLine& line, const Output& out, const CaseSource& cases, int status);

} // namespace zephran::cli
