// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// vessel --sheet FILE: the calculation sheet of the one case (vesselsheet.h), both models run
// for it as the VESSEL MODEL window runs them (FormRun), with the holes that meet the sizing
// target. zephran-cli loads no QtGui: it hands such a command line to its sheet program, which
// paints the pages.

#include "cli/commandline.h"
#include "cli/sheetwriter.h"

#include <QCommandLineParser>

#include <string>

namespace zephran::cli {

// The name of the sheet program, beside zephran-cli in a build and in the install's
// libexec/zephran folder.
inline constexpr const char* SHEET_PROGRAM = "zephran-cli-sheet";

// The checks of a command line with --sheet: EXIT_USAGE (said) or 0.
int sheetUsage(const QCommandLineParser& parser, const std::string& command);

// Runs the sheet program with the same arguments in place of this one (its standard streams
// and exit status are the command's); returns only when it cannot be run (said): EXIT_REFUSED.
int runSheetProgram(char* argv[]);

// Writes the sheet of the command line's case with `write`: 0, or EXIT_REFUSED when there is no
// sheet to write or it could not be written (said).
int writeSheet(const CommandLine& line, const SheetWriter& write);

} // namespace zephran::cli
