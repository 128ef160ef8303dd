// SPDX-License-Identifier: GPL-3.0-or-later
#include "converter/shippedicons.h"

#include "common/compiledpicture.h"
#include "converter/mezurixicon.h"

#include <QImage>
#include <QPixmap>
#include <QtGlobal>

namespace mezurix {

namespace {

// kCompiledPictures, made by the build from the drawings src/converter/CMakeLists.txt lists.
#include "mezurixpictures.inc"

QPixmap compiledPixmap(QLatin1StringView name) {
    return QPixmap::fromImage(compiledImage(kCompiledPictures, name));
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
