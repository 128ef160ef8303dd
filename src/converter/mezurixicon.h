// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QImage>

#include <array>

namespace mezurix {

// The sizes the converter's icon is drawn in, in pixels: those a title bar, a task bar and a
// window switcher draw a window's icon at. Every size goes to the window system when the window
// is made, before its first paint; a 256-pixel tile would have been three quarters of it.
inline constexpr std::array kMezurixIconSizes = {16, 24, 32, 48, 64, 128};

// The converter's icon at one size: two opposed arrows, one value going into another unit and
// back, on a blue tile with scale ticks (only where there is room for them). Run at build time
// (drawmezurixicon.cpp): the program keeps the tiles as pixel arrays.
QImage drawMezurixTile(int size);

// The converter's icon at every size of kMezurixIconSizes, from the tiles drawn at build time.
QIcon mezurixIcon();

} // namespace mezurix
