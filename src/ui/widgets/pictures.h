// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's compiled-in pictures: the city illustration and the window icons. They are
// decoded from their files in resources/ at build time and kept in the program as arrays of
// pixels in the form a pixmap holds them, so that showing one decodes and converts nothing.

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace zephran::ui {

// Nothing to register: the pictures are part of the program's code. Kept for the callers
// that made the pictures reachable before the windows were built; calling it is harmless.
void initResources();

// The 549 x 300 illustration: city buildings on green land under a blue sky.
QPixmap cityPicture();

// A window's icon from the picture <name> (32 x 32) and its other sizes <name>-16 and
// <name>-48 where they exist.
QIcon iconFor(const QString& name);

} // namespace zephran::ui
