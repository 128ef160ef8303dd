// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What paints a calculation sheet into a PDF file for zephran-cli: the sheet program's painter
// (src/cli/sheet/, QtGui); zephran-cli itself has none and runs that program for --sheet.

#include "model/outcome.h"
#include "output/vesselview/vesselsheet.h"

#include <functional>
#include <string>

namespace zephran::cli {

// Writes the sheet to the file of that name (the bytes given) whole, or says why it did not.
using SheetWriter = std::function<Outcome(const SheetContent& sheet, const std::string& path)>;

} // namespace zephran::cli
