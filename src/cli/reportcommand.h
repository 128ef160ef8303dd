// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// zephran-cli report: the detailed report of each case, byte for byte as DETAILED REPORT
// writes it, into -o FILE for one case or -o DIR/N-ZEPHRANRESULTS.TXT for case N of a file.

#include "cli/commandline.h"

namespace zephran::cli {

// The exit status.
int reportCommand(const CommandLine& line);

} // namespace zephran::cli
