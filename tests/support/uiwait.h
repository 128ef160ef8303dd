// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Waiting for what the display server and the window manager do with a window: shown,
// activated, restacked. On a loaded machine they take seconds, so the waits are long; a
// condition that holds ends its wait at once.

#include <QApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <QWidget>

#include <functional>

namespace zephran::test {

// How long a window test waits for the display or the window manager, in milliseconds.
inline constexpr int WINDOW_WAIT_MS = 30000;

inline bool waitExposed(QWidget* w) { return w && QTest::qWaitForWindowExposed(w, WINDOW_WAIT_MS); }
inline bool waitActive(QWidget* w) { return w && QTest::qWaitForWindowActive(w, WINDOW_WAIT_MS); }

// Raises and activates w, and asks again every so often as a user clicking it would (a window
// manager may turn down an activation asked for right after another window appeared), until
// w is the active window and `also` holds. Asks at least once, so that an activation still on
// its way from an earlier window does not count.
inline bool activateUntil(QWidget* w, const std::function<bool()>& also = {}) {
    QDeadlineTimer again;
    return QTest::qWaitFor(
        [&] {
            if (again.hasExpired()) {
                w->raise();
                w->activateWindow();
                again.setRemainingTime(250);
                return false;
            }
            return QApplication::activeWindow() == w && (!also || also());
        },
        WINDOW_WAIT_MS);
}

} // namespace zephran::test
