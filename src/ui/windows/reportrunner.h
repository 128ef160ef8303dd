// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/calcstate.h"
#include "output/commands/commands.h"
#include "output/commands/commandwindow.h"

class QWidget;

namespace zephran::ui {

// DETAILED REPORT for a window. A short report is written at once, as any command runs. A
// longer one is written on a worker thread while the window takes no input; should it take
// more than about half a second, a modal progress dialog over `parent` shows the rows
// written and a Cancel button, which stops the writing and leaves no file.
void runDetailedReport(CALCSTATE& s, CommandWindow& w, const ReportEnv& env, QWidget* parent);

// Reports of at most this many rows are written at once, without a thread.
inline constexpr std::int64_t ROWSWRITTENATONCE = 20000;

} // namespace zephran::ui
