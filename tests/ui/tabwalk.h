// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where Tab stops in a curves window.

#include <QApplication>
#include <QChartView>
#include <QList>
#include <QScrollArea>
#include <QString>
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

// Empty when Tab, from the first plot of `window`, stops at more than a handful of widgets and
// never at an area that scrolls them; else what is wrong, for the message.
inline QString scrollAreaTabStop(const QWidget* window) {
    QWidget* first = window->findChildren<QChartView*>().front();
    first->setFocus(Qt::TabFocusReason);
    const QList<QWidget*> stops = tabStops(first);
    if (stops.size() <= 4)
        return QString("only %1 stops").arg(stops.size());
    for (QWidget* stop : stops)
        if (qobject_cast<QScrollArea*>(stop))
            return "a stop at " + stop->objectName();
    return {};
}

} // namespace zephran::test
