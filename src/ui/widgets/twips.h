// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Window geometry is designed in twips: 15 twips make one logical pixel (96 dots per inch).
// Logical pixels keep the layout right on scaled displays.

#include <QRect>

namespace zephran::ui {

constexpr int px(int twips) { return (twips + 7) / 15; }

inline QRect twipRect(int left, int top, int width, int height) {
    return QRect(px(left), px(top), px(width), px(height));
}

} // namespace zephran::ui
