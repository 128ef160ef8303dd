// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QStringList>

namespace mezurix {

// The horizontal advance of the widest of the texts in the font, as
// QFontMetrics(font).horizontalAdvance gives each (0 for none), without laying every text out:
// each text's width is first added up from the widths of its characters, which the font keeps,
// and only the texts that come within a fifth of the widest sum are laid out in full. Laying a
// text out changes its width from that sum by its kerning and ligatures only, a few per cent of
// a word; a fifth leaves room for the widest of those changes many times over.
int widestText(const QFont& font, const QStringList& texts);

} // namespace mezurix
