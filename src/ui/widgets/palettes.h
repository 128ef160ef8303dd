// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

namespace zephran::ui {

// `palette` with `role` in `colour` in every state: active, inactive and disabled.
QPalette withColour(QPalette palette, QPalette::ColorRole role, const QColor& colour);

// Gives `role` of the widget's own palette `colour` in every state, so that a disabled
// control keeps its colours instead of looking greyed.
void setColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour);

} // namespace zephran::ui
