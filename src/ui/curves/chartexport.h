// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/outcome.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QSize>
#include <QString>

#include <functional>

class QAction;
class QImage;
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

// A size a picture is exported at (PNG and SVG) and copied at.
struct ExportSize {
    const char* caption; // as the window offers it
    // The picture laid out at this size in pixels; none: at its size in the window.
    QSize layout;
    // Or as wide as this on paper, at `dpi`, as tall as the picture in the window is for its
    // width; none: not on paper.
    double widthMm = 0;
    double dpi = 0; // written with the picture; none: the screen's
};
// The sizes the windows offer, the first the picture's in the window.
inline constexpr int EXPORTSIZES = 3;
const ExportSize& exportSize(int index);

// How a picture is laid out and drawn for an export: laid out at `layout` (the picture's own
// units), drawn `scale` times as large, to make an image of `pixels`, at `dpi` (none: the
// screen's).
struct ExportPlan {
    QSize layout;
    double scale = 1;
    QSize pixels;
    double dpi = 0;
};
// The plan for `size`, for a picture of `onScreen` that needs at least `least` across and, at
// a width, the height `leastHeight` gives; `ratio` the screen's pixels per unit.
ExportPlan exportPlan(const ExportSize& size, const QSize& onScreen, int least,
                      const std::function<int(int)>& leastHeight, double ratio);

// Draws the picture as SVG into `out`, at the picture's size and resolution. The title and the
// description are written as they are given.
void drawSvg(QIODevice* out, QWidget* picture, const QString& title, const QString& description);
// The same at the plan's size and resolution, the picture as it is laid out now.
void drawSvg(QIODevice* out, QWidget* picture, const ExportPlan& plan, const QString& title,
             const QString& description);

// Writes the bytes to `path` whole or not at all: into a new file beside it, which replaces the
// old one only once every byte is written and flushed. When anything fails, the old file stays
// as it was and the reason is the system's.
Outcome writeWhole(const QString& path, QByteArrayView bytes);
// The same for a PNG's bytes; failed when they are empty (the picture could not be encoded).
Outcome writePng(const QString& path, const QByteArray& png);

// The image as PNG bytes; empty when it cannot be encoded.
QByteArray pngBytesOf(const QImage& image);
// The picture as an SVG drawing, its title and description written as plain text.
QByteArray svgBytesOf(QWidget* picture, const QString& title, const QString& description);
QByteArray svgBytesOf(QWidget* picture, const ExportPlan& plan, const QString& title,
                      const QString& description);
// The picture as it is laid out now, drawn at the plan's size on its own surface's colour.
QImage imageOf(QWidget* picture, const ExportPlan& plan);

// The export dialog: the name chosen, the suffix added before the dialog asks about replacing
// an existing file; empty when cancelled.
QString chooseExportPath(QWidget* window, const QString& caption, const QString& suggested,
                         const QString& filter, const QString& suffix);
// A warning naming the file and the reason, when the export was not written.
void warnIfNotWritten(QWidget* window, const QString& path, const Outcome& written);

} // namespace zephran::ui
