// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/palettes.h"

#include <QWidget>

namespace zephran::ui {

QPalette withColour(QPalette palette, QPalette::ColorRole role, const QColor& colour) {
    palette.setColor(role, colour);
    return palette;
}

void setColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
    widget->setPalette(withColour(widget->palette(), role, colour));
}

} // namespace zephran::ui
