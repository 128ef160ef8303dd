// SPDX-License-Identifier: GPL-3.0-or-later
#include "converter/mezurixicon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace mezurix {

namespace {

// A horizontal arrow at height y from x0 to x1 (the head at x1), in units of the tile side.
void drawArrow(QPainter& p, qreal s, qreal y, qreal x0, qreal x1, const QColor& colour) {
    // at 16 px a shaft under two pixels and a head under four would blur away
    const qreal shaft = std::max(2.0, 0.09 * s);
    const qreal head = std::max(4.0, 0.17 * s);
    const qreal dir = x1 > x0 ? 1 : -1;
    const qreal neck = x1 * s - dir * head;
    QPainterPath path;
    path.moveTo(x0 * s, y * s - shaft / 2);
    path.lineTo(neck, y * s - shaft / 2);
    path.lineTo(neck, y * s - head * 0.8);
    path.lineTo(x1 * s, y * s);
    path.lineTo(neck, y * s + head * 0.8);
    path.lineTo(neck, y * s + shaft / 2);
    path.lineTo(x0 * s, y * s + shaft / 2);
    path.closeSubpath();
    p.fillPath(path, colour);
}

} // namespace

QImage drawMezurixTile(int size) {
    QImage pm(size, size, QImage::Format_ARGB32_Premultiplied);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;

    QLinearGradient fill(0, 0, 0, s);
    fill.setColorAt(0, QColor(0x3a, 0x7b, 0xc8));
    fill.setColorAt(1, QColor(0x17, 0x3f, 0x73));
    const qreal inset = size <= 16 ? 0.5 : 0.04 * s;
    const QRectF tile(inset, inset, s - 2 * inset, s - 2 * inset);
    p.setPen(QPen(QColor(0x10, 0x2c, 0x52), size <= 24 ? 1 : 0.02 * s));
    p.setBrush(fill);
    p.drawRoundedRect(tile, 0.18 * s, 0.18 * s);

    // Scale ticks along the bottom edge, like a rule; only where there is room for them.
    if (size >= 32) {
        p.setPen(
            QPen(QColor(255, 255, 255, 150), std::max(1.0, 0.025 * s), Qt::SolidLine, Qt::FlatCap));
        const qreal base = 0.86 * s;
        for (int i = 0; i <= 10; ++i) {
            const qreal x = (0.2 + 0.06 * i) * s;
            const qreal len = (i % 5 == 0 ? 0.1 : 0.05) * s;
            p.drawLine(QPointF(x, base), QPointF(x, base - len));
        }
    }

    const qreal top = size >= 32 ? 0.3 : 0.33;
    const qreal bottom = size >= 32 ? 0.56 : 0.67;
    drawArrow(p, s, top, 0.18, 0.84, QColor(0xff, 0xff, 0xff));
    drawArrow(p, s, bottom, 0.82, 0.16, QColor(0xf6, 0xb3, 0x3c));
    p.end();
    return pm;
}

} // namespace mezurix
