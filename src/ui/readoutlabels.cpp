// SPDX-License-Identifier: GPL-3.0-or-later
#include "readoutlabels.h"

#include "curveplot.h"

#include <QLabel>

namespace zephran::ui {

QLabel* textLabel(QWidget* parent, const char* name, double points, bool bold) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFont(plotFont(points, bold));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel* readoutTitle(const QString& text, QWidget* parent) {
    auto* title = new QLabel(text, parent);
    title->setFont(plotFont(9.5, true));
    return title;
}

QLabel* cursorValuesLabel(QWidget* parent, double points) {
    QLabel* label = textLabel(parent, "cursorValues", points);
    label->setFocusPolicy(Qt::TabFocus);
    return label;
}

} // namespace zephran::ui
