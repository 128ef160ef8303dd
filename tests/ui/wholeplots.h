// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Whether a curves window shows each of its plots whole.

#include <QChartView>
#include <QCoreApplication>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QString>
#include <QWidget>

namespace zephran::test {

// Empty when every plot of `window` has at least its minimum size and none of its texts (axis
// labels and titles, legend) is cut short with "..."; else what is wrong, for the message.
inline QString plotNotWhole(const QWidget* window) {
    QCoreApplication::processEvents();
    for (QChartView* plot : window->findChildren<QChartView*>()) {
        if (plot->height() < plot->minimumHeight() || plot->width() < plot->minimumWidth())
            return plot->objectName() + " squeezed";
        for (QGraphicsItem* item : plot->scene()->items()) {
            auto* text = dynamic_cast<QGraphicsTextItem*>(item);
            if (text && text->isVisible() && text->toPlainText().endsWith("..."))
                return plot->objectName() + " cut: " + text->toPlainText();
        }
    }
    return {};
}

} // namespace zephran::test
