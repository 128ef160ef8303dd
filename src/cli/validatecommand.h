// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// zephran-cli validate: the measured blowdowns, the discharge coefficient fitted to each and
// the agreement of the vessel model with the measurements.

#include "cli/commandline.h"
#include "vessel/measuredruns.h"

#include <string>

namespace zephran::cli {

// The message column of validate: why the run failed, or the criteria it does not meet; empty
// for a run that meets them all.
std::string agreementMessage(const vessel::RunAgreement& a);

// The exit status: 0 when every run meets its criteria, 1 when one does not (or the output
// could not be written), 2 a usage error.
int validateCommand(const CommandLine& line);

} // namespace zephran::cli
