// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures.h"

#include <QImage>
#include <QtGlobal>

namespace zephran::ui {

namespace {

struct CompiledPicture {
    const char* name;
    int width;
    int height;
    bool opaque;
    const quint32* pixels; // width * height words, row after row
};

// kCompiledPictures, made by the build from the files resources/pictures.cmake lists.
#include "compiledpictures.inc"

// The picture of that name over the program's own array (read-only, not copied); a null image
// when there is none.
QImage compiledPicture(const QString& name) {
    for (const CompiledPicture& p : kCompiledPictures)
        if (name == QLatin1StringView(p.name))
            return QImage(reinterpret_cast<const uchar*>(p.pixels), p.width, p.height,
                          qsizetype(p.width) * 4,
                          p.opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    return QImage();
}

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
