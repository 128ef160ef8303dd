// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

namespace zephran::ui {

// Relative luminance of a colour and the contrast ratio of two, as the accessibility
// guidelines for text define them.
double luminance(const QColor& c);
double contrastRatio(const QColor& a, const QColor& b);

// The lightest grey, from the system's disabled grey down, that reads at 4.5:1 against the
// face (with a little to spare), so that a greyed caption stays grey but readable.
QColor readableGrey(const QColor& face);

} // namespace zephran::ui
