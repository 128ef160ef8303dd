// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// zephran-cli size: the hole that brings the vessel to a target pressure within a target
// time, with the vessel model (root-finding on the whole model) and with the fixed model's
// closed form.

#include "cli/commandline.h"

namespace zephran::cli {

// The exit status, as vessel gives it.
int sizeCommand(const CommandLine& line);

} // namespace zephran::cli
