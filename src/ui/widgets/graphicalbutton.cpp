// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/graphicalbutton.h"

#include <QPainter>

namespace zephran::ui {

GraphicalButton::GraphicalButton(const QString& caption, QWidget* parent)
    : QPushButton(caption, parent), face_(palette().color(QPalette::Button)) {}

void GraphicalButton::setFaceColour(const QColor& colour) {
    face_ = colour;
    update();
}

void GraphicalButton::setDownPicture(const QPixmap& picture) {
    downPicture_ = picture;
    update();
}

QPoint GraphicalButton::downPictureOrigin() const {
    const QSize s = downPicture_.deviceIndependentSize().toSize();
    return QPoint((width() - s.width()) / 2, (height() - s.height()) / 2);
}

namespace {

// One ring of a 3-D edge: top and left in one colour, bottom and right in the other.
void edge(QPainter& p, const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
    p.setPen(topLeft);
    p.drawLine(r.topLeft(), r.topRight() - QPoint(1, 0));
    p.drawLine(r.topLeft(), r.bottomLeft() - QPoint(0, 1));
    p.setPen(bottomRight);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

} // namespace

void GraphicalButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette& pal = palette();
    const bool down = isDown();
    QRect r = rect();

    p.fillRect(r, face_);
    if (down && !downPicture_.isNull()) {
        p.save();
        p.setClipRect(r.adjusted(2, 2, -2, -2));
        p.drawPixmap(downPictureOrigin(), downPicture_);
        p.restore();
    }

    if (isDefault()) {
        p.setPen(pal.color(QPalette::Shadow));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        r.adjust(1, 1, -1, -1);
    }
    // QRect's right() and bottom() are the last pixels inside: the rings lie on them.
    const QRect outer = r;
    const QRect inner = outer.adjusted(1, 1, -1, -1);
    if (down) {
        edge(p, outer, pal.color(QPalette::Shadow), pal.color(QPalette::Light));
        edge(p, inner, pal.color(QPalette::Dark), pal.color(QPalette::Midlight));
    } else {
        edge(p, outer, pal.color(QPalette::Light), pal.color(QPalette::Shadow));
        edge(p, inner, pal.color(QPalette::Midlight), pal.color(QPalette::Dark));
    }

    QRect textArea = r.adjusted(2, 2, -2, -2);
    if (down)
        textArea.translate(1, 1);
    p.setFont(font());
    p.setPen(pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    p.drawText(textArea, Qt::AlignCenter | Qt::TextShowMnemonic, text());

    if (hasFocus()) {
        p.setPen(QPen(pal.color(QPalette::ButtonText), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(3, 3, -4, -4).translated(down ? 1 : 0, down ? 1 : 0));
    }
}

} // namespace zephran::ui
