// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

namespace mezurix {

// The converter's icon, painted at each size it is shown in: two opposed arrows, one value
// going into another unit and back, on a blue tile with scale ticks.
QIcon mezurixIcon();

} // namespace mezurix
