// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/displaybutton.h"

#include "ui/widgets/contrast.h"

#include <QPainter>

namespace zephran::ui {

void DisplayButton::paintEvent(QPaintEvent* event) {
    // Face and edges; the disabled caption colour is transparent, so no caption yet.
    GraphicalButton::paintEvent(event);
    if (isEnabled())
        return;
    QPainter p(this);
    p.setFont(font());
    const QRect area = rect().adjusted(2, 2, -2, -2);
    const int flags = Qt::AlignCenter | Qt::TextShowMnemonic;
    p.setPen(palette().color(QPalette::Light));
    p.drawText(area.translated(1, 1), flags, text());
    p.setPen(readableGrey(faceColour()));
    p.drawText(area, flags, text());
}

} // namespace zephran::ui
