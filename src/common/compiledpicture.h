// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The pictures the build makes into pixel arrays (resources/tools/compilepictures.cpp writes
// a table of these), shared by ZEPHRAN's and MEZURIX's windows.

#include <QImage>
#include <QLatin1StringView>
#include <QtGlobal>

struct CompiledPicture {
    const char* name;
    int width;
    int height;
    bool opaque;
    const quint32* pixels; // width * height words, row after row
};

// The picture of that name among `pictures`, over the program's own array (read-only, not
// copied) in the form a raster pixmap keeps; a null image when there is none.
// `name` is anything that compares with a QLatin1StringView (a QString, a QLatin1StringView).
template <class Pictures, class Name>
QImage compiledImage(const Pictures& pictures, const Name& name) {
    for (const CompiledPicture& p : pictures)
        if (name == QLatin1StringView(p.name))
            return QImage(reinterpret_cast<const uchar*>(p.pixels), p.width, p.height,
                          qsizetype(p.width) * 4,
                          p.opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    return QImage();
}
