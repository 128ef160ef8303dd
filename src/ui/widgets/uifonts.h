// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

namespace zephran::ui {

// The windows ask for "MS Sans Serif"; where it is missing (every Linux desktop) a close
// sans-serif of the same metrics class stands in. Call once after QApplication exists.
void installFontSubstitutes();

QFont msSansSerif(double pointSize = 8.25, bool bold = false, bool italic = false,
                  bool underline = false);

// The narrow sans-serif of the result boxes, so that a number of 15 digits with its sign
// and point shows whole in a box of the layout's size: Arial Narrow, or the fonts of its
// metrics (Liberation Sans Narrow, Nimbus Sans Narrow); the regular font where none is there.
QFont narrowSansSerif(double pointSize = 8.25);

} // namespace zephran::ui
