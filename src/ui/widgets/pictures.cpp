// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/pictures.h"

#include "common/compiledpicture.h"

#include <QImage>
#include <QtGlobal>

namespace zephran::ui {

namespace {

// kCompiledPictures, made by the build from the files resources/pictures.cmake lists.
#include "compiledpictures.inc"

// The picture of that name over the program's own array (read-only, not copied); a null image
// when there is none.
QImage compiledPicture(const QString& name) { return compiledImage(kCompiledPictures, name); }

} // namespace

void initResources() {}

// The pixmaps share the arrays: they are in the format a raster pixmap keeps.
QPixmap cityPicture() { return QPixmap::fromImage(compiledPicture(QStringLiteral("city"))); }

QIcon iconFor(const QString& name) {
    QIcon icon;
    for (const QString& suffix : {QStringLiteral("-16"), QString(), QStringLiteral("-48")}) {
        const QImage image = compiledPicture(name + suffix);
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

} // namespace zephran::ui
