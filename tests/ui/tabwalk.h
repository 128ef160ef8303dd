// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where Tab stops in a window.

#include <QApplication>
#include <QList>
#include <QTest>
#include <QWidget>

namespace zephran::test {

// The widgets Tab gives the focus to, in turn, from `start` (which has the focus) until it comes
// back to `start`; at most `limit` of them.
inline QList<QWidget*> tabStops(QWidget* start, int limit = 200) {
    QList<QWidget*> stops;
    for (int i = 0; i < limit; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        if (!now || now == start)
            break;
        stops << now;
    }
    return stops;
}

} // namespace zephran::test
