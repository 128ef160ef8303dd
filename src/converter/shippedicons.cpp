// SPDX-License-Identifier: GPL-3.0-or-later
#include "shippedicons.h"

#include "mezurixicon.h"

#include <QImage>
#include <QPixmap>
#include <QtGlobal>

namespace mezurix {

namespace {

struct CompiledPicture {
    const char* name;
    int width;
    int height;
    bool opaque;
    const quint32* pixels; // width * height words, row after row
};

// kCompiledPictures, made by the build from the drawings src/converter/CMakeLists.txt lists.
#include "mezurixpictures.inc"

QPixmap compiledPixmap(QLatin1StringView name) {
    for (const CompiledPicture& p : kCompiledPictures)
        if (name == QLatin1StringView(p.name))
            // over the program's own array, read-only, in the form a raster pixmap keeps
            return QPixmap::fromImage(QImage(
                reinterpret_cast<const uchar*>(p.pixels), p.width, p.height, qsizetype(p.width) * 4,
                p.opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied));
    return QPixmap();
}

} // namespace

QIcon shippedIcon(ShippedIcon which) {
    const char* name = "";
    switch (which) {
    case ShippedIcon::Clear: name = "clear"; break;
    case ShippedIcon::Information: name = "information"; break;
    case ShippedIcon::Warning: name = "warning"; break;
    }
    QIcon icon;
    for (const char* size : {"-16", "-32"})
        icon.addPixmap(compiledPixmap(QLatin1StringView(QByteArray(name) + size)));
    return icon;
}

QIcon mezurixIcon() {
    QIcon icon;
    for (int size : kMezurixIconSizes)
        icon.addPixmap(compiledPixmap(QLatin1StringView("mezurix-" + QByteArray::number(size))));
    return icon;
}

} // namespace mezurix
