// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The start of zephran-cli, shared with its sheet program (src/cli/sheet/): the standard output
// held when the caller closed it, the command line parsed and handed to its command.

#include "cli/sheetcommand.h"

namespace zephran::cli {

// Standard output closed by the caller: holds its descriptor with /dev/null, so that no file
// the program opens gets it, and sets `closed` (the first write says so). False when it could
// not be held.
bool holdStandardOutput(bool& closed);

// Parses the command line (the arguments as the bytes given) and runs its command; its exit
// status. An application object must exist. Without a sheet writer, a command line with
// --sheet is run by the sheet program instead (runSheetProgram).
int runCommandLine(int argc, char* argv[], bool stdoutClosed, const char* version,
                   const SheetWriter* sheet);

} // namespace zephran::cli
