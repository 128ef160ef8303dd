// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/captionframe.h"

#include <QPainter>

namespace zephran::ui {

void CaptionFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QFontMetrics fm(font());
    const int top = fm.height() / 2 - 1;
    const QString caption = title();
    QRect captionArea;
    if (!caption.isEmpty()) {
        captionArea =
            QRect(CAPTIONLEFT, 0, fm.horizontalAdvance(caption) + 2 * CAPTIONPAD, fm.height());
        p.setClipRegion(QRegion(rect()).subtracted(captionArea));
    }
    // QPainter's rectangles cover their right and bottom edges: these end at the last
    // column and row but one, and at the last.
    const int w = width() - 2, h = height() - 2 - top;
    p.setPen(palette().color(QPalette::Light));
    p.drawRect(QRect(1, top + 1, w, h));
    p.setPen(palette().color(QPalette::Dark));
    p.drawRect(QRect(0, top, w, h));
    if (caption.isEmpty())
        return;
    p.setClipping(false);
    p.setFont(font());
    p.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.drawText(captionArea, int(Qt::AlignCenter | Qt::TextSingleLine), caption);
}

} // namespace zephran::ui
