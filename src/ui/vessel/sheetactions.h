// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The VESSEL MODEL window's calculation sheet: File > Export sheet... (a PDF file) and
// File > Print..., of the picture drawn, painted by src/ui/sheet/.

#include "model/outcome.h"
#include "output/vesselview/vesselsheet.h"

#include <QString>

class QAction;

namespace zephran::ui {

class VesselWindow;

// The window's File menu (made when it has none) with the two actions, named "exportSheet"
// and "printSheet".
void addSheetActions(VesselWindow& window);

// The sheet of the comparison the window has drawn, dated now; refused, saying why, while there
// is none, while it is out of date or while the models are still running.
Outcome windowSheet(const VesselWindow& window, SheetContent& sheet);

// Writes the window's sheet as a PDF file whole, or says why it did not.
Outcome exportSheet(const VesselWindow& window, const QString& path);

} // namespace zephran::ui
