// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's compiled-in pictures: the city illustration and the window icons.

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace zephran::ui {

// Makes the pictures reachable under ":/images" and ":/icons". The window library is
// static, so its resource data is linked in only through this call; calling it again is
// harmless.
void initResources();

// The 549 x 300 illustration: city buildings on green land under a blue sky.
QPixmap cityPicture();

// A window's icon from ":/icons/<name>.png" (32 x 32) and its other sizes
// ":/icons/<name>-16.png", ":/icons/<name>-48.png" where they exist.
QIcon iconFor(const QString& name);

} // namespace zephran::ui
