// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/contrast.h"

#include <algorithm>
#include <cmath>

namespace zephran::ui {

double luminance(const QColor& c) {
    const auto channel = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableGrey(const QColor& face) {
    for (int v = 128; v > 0; --v) {
        const QColor grey(v, v, v);
        if (contrastRatio(grey, face) >= 4.6)
            return grey;
    }
    return QColor(0, 0, 0);
}

} // namespace zephran::ui
