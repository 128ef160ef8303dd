// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The calculation sheet on paper: the content of vesselsheet.h laid out on A4 pages and painted
// with QPainter, its texts as text (selectable, searchable) and its plots as vector drawings of
// the curves' points; each page ends with "Page i of N". QtGui only, so that the window and the
// command line's sheet program paint the same pages.

#include "output/vesselview/vesselsheet.h"

#include <QByteArray>
#include <QString>

class QPagedPaintDevice;

namespace zephran::ui {

// Paints the sheet onto a paged device (a QPdfWriter, a QPrinter) whose page is already set,
// from its first page on; the number of pages painted (0 when the device cannot be painted on).
int paintSheet(QPagedPaintDevice& device, const SheetContent& content);

// The sheet as the bytes of a PDF file: A4 portrait, the title as the document's title; empty
// when it could not be painted.
QByteArray sheetPdf(const SheetContent& content);

} // namespace zephran::ui
