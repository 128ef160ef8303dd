// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// zephran-cli vessel: one blowdown of the vessel model per case, its summary (the input's own
// columns, status, the events and message) or, with --table, its time series.

#include "cli/commandline.h"

namespace zephran::cli {

// The exit status: 0 every case ran, 1 a case was refused or stopped (or the output could not
// be written), 2 a usage error. Messages on standard error, as results gives them.
int vesselCommand(const CommandLine& line);

} // namespace zephran::cli
