// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The mouse over a curves window's plot, and what a tip beside it covers.

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QLabel>
#include <QMouseEvent>
#include <QRegion>
#include <QString>
#include <QWidget>

#include <optional>

namespace zephran::test {

struct TipSeen {
    bool shown = false;         // a tip window is on the screen
    QString text;               // its text, when it is a label
    QString covers;             // what of the readout it covers; empty when nothing
    bool valuesInSight = false; // the readout's values at the cursor wholly in sight
};

// Moves the mouse over `plot` at the right-hand end of its plot area, at mid height (next to
// the readout), and sees what tip window shows and whether it covers the part of `readout` in
// sight; none when that place of the plot is out of sight.
inline std::optional<TipSeen> hoverNextToTheReadout(QChartView* plot, QWidget* readout,
                                                    QWidget* values) {
    QChart* chart = plot->chart();
    const QRectF area = chart->mapToScene(chart->plotArea()).boundingRect();
    const QPoint at = plot->mapFromScene(QPointF(area.right() - 2, area.center().y()));
    if (!plot->viewport()->visibleRegion().contains(at))
        return std::nullopt;
    // The pointer itself goes there too, as the user's does: a tip shown where the pointer
    // was left would take it from the plot, which hides the tip.
    QCursor::setPos(plot->viewport()->mapToGlobal(at));
    QCoreApplication::processEvents();
    QMouseEvent move(QEvent::MouseMove, at, plot->viewport()->mapToGlobal(at), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(plot->viewport(), &move);
    QCoreApplication::processEvents();
    TipSeen seen;
    seen.valuesInSight = values->visibleRegion().boundingRect() == values->rect();
    const QRect inSight =
        readout->visibleRegion().boundingRect().translated(readout->mapToGlobal(QPoint(0, 0)));
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || w->windowType() != Qt::ToolTip)
            continue;
        seen.shown = true;
        if (auto* label = qobject_cast<QLabel*>(w))
            seen.text = label->text();
        if (w->frameGeometry().intersects(inSight))
            seen.covers = QString("a tip at %1,%2 %3x%4 over the readout at %5,%6 %7x%8")
                              .arg(w->x())
                              .arg(w->y())
                              .arg(w->width())
                              .arg(w->height())
                              .arg(inSight.x())
                              .arg(inSight.y())
                              .arg(inSight.width())
                              .arg(inSight.height());
    }
    return seen;
}

} // namespace zephran::test
