// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace zephran::ui {

// Asks the window manager to show no taskbar (and no pager) entry for a top-level window
// that is not shown yet; call it right before the window is shown. On X11 this is the
// _NET_WM_STATE_SKIP_TASKBAR hint; elsewhere it does nothing, and the window keeps the
// entry its platform gives it.
void keepOffTaskbar(QWidget* window);

} // namespace zephran::ui
