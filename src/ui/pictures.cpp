// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures.h"

#include <QFile>

// Q_INIT_RESOURCE must stand outside every namespace.
static void registerZephranResources() { Q_INIT_RESOURCE(zephran); }

namespace zephran::ui {

void initResources() { registerZephranResources(); }

QPixmap cityPicture() {
    initResources();
    return QPixmap(QStringLiteral(":/images/city.gif"));
}

QIcon iconFor(const QString& name) {
    initResources();
    QIcon icon;
    for (const QString& suffix : {QStringLiteral("-16"), QString(), QStringLiteral("-48")}) {
        const QString file = QStringLiteral(":/icons/") + name + suffix + QStringLiteral(".png");
        if (QFile::exists(file))
            icon.addFile(file);
    }
    return icon;
}

} // namespace zephran::ui
