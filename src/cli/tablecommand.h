// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// zephran-cli table: the time table of each case as CSV, the report's schedule or a row every
// --step seconds, with a first column case for the cases of a file.

#include "cli/commandline.h"

namespace zephran::cli {

// The exit status.
int tableCommand(const CommandLine& line);

} // namespace zephran::cli
