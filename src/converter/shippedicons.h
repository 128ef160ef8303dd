// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The small icons MEZURIX ships with itself instead of asking the desktop's icon theme (a theme
// lookup reads the theme's index and folders before the window can first be painted). They are
// drawn in resources/mezurix/ and rendered at build time into pixel arrays, 16 and 32 pixels.
// The window icon (mezurixicon.h) comes from there too, drawn at build time.

#include <QIcon>

namespace mezurix {

enum class ShippedIcon {
    Clear,       // the clear button of a text box
    Information, // the note strip
    Warning,     // the message strip
};

QIcon shippedIcon(ShippedIcon which);

} // namespace mezurix
