// SPDX-License-Identifier: GPL-3.0-or-later
#include "chartexport.h"

#include "curveplot.h"
#include "palettes.h"

#include <QAction>
#include <QDir>
#include <QPainter>
#include <QPushButton>
#include <QStandardPaths>
#include <QSvgGenerator>
#include <QWidget>

namespace zephran::ui {

QWidget* pictureSurface(QWidget* window) {
    auto* picture = new QWidget(window);
    picture->setObjectName("picture");
    picture->setAutoFillBackground(true);
    setColour(picture, QPalette::Window, Qt::white);
    setColour(picture, QPalette::WindowText, INK);
    return picture;
}

QPushButton* windowButton(QWidget* window, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, window);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

QAction* copyPictureAction(QWidget* window) {
    auto* copy = new QAction("Copy picture", window);
    copy->setObjectName("copyAction");
    copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    copy->setShortcutContext(Qt::WindowShortcut);
    window->addAction(copy);
    return copy;
}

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
