// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace zephran::ui {

// The labels the curves windows' pictures and readouts share.

// A label of plain text that wraps, in the picture's font at `points`: typed text, never markup.
QLabel* textLabel(QWidget* parent, const char* name, double points, bool bold = false);

// A title of the readout ("AT THE CURSOR").
QLabel* readoutTitle(const QString& text, QWidget* parent);

// The values at the cursor: wrapped plain text that Tab reaches.
QLabel* cursorValuesLabel(QWidget* parent, double points);

} // namespace zephran::ui
