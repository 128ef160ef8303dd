// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QAction;
class QIODevice;
class QPushButton;
class QWidget;

namespace zephran::ui {

// What the curves windows share in writing their pictures out.

// The white surface the picture is laid out on, in the picture's ink.
QWidget* pictureSurface(QWidget* window);

// A button of the window's row of buttons, never the default.
QPushButton* windowButton(QWidget* window, const char* name, const QString& caption);

// "Copy picture" on Ctrl+C anywhere in the window, added to it; the window connects it.
QAction* copyPictureAction(QWidget* window);

// The folder an export is offered in: the one chosen, else the documents folder, else home.
QString exportFolder(const QString& chosen);

// Draws the picture as SVG into `out`, at the picture's size and resolution. The title and the
// description are written as they are given.
void drawSvg(QIODevice* out, QWidget* picture, const QString& title, const QString& description);

} // namespace zephran::ui
