// SPDX-License-Identifier: GPL-3.0-or-later
#include "chartexport.h"

#include <QDir>
#include <QPainter>
#include <QStandardPaths>
#include <QSvgGenerator>
#include <QWidget>

namespace zephran::ui {

QString exportFolder(const QString& chosen) {
    if (!chosen.isEmpty())
        return chosen;
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return docs.isEmpty() ? QDir::homePath() : docs;
}

void drawSvg(QIODevice* out, QWidget* picture, const QString& title, const QString& description) {
    QSvgGenerator svg;
    svg.setOutputDevice(out);
    svg.setResolution(picture->logicalDpiX());
    svg.setSize(picture->size());
    svg.setViewBox(QRect(QPoint(0, 0), picture->size()));
    svg.setTitle(title);
    svg.setDescription(description);
    QPainter painter(&svg);
    picture->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
}

} // namespace zephran::ui
