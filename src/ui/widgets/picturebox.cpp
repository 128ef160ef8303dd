// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/picturebox.h"

#include <QPainter>

namespace zephran::ui {

PictureBox::PictureBox(QWidget* parent) : QFrame(parent) {
    setAutoFillBackground(true);
    setSingleLineBorder(false);
}

void PictureBox::setPicture(const QPixmap& picture) {
    picture_ = picture;
    update();
}

void PictureBox::setSingleLineBorder(bool on) {
    setFrameStyle(on ? (QFrame::Panel | QFrame::Sunken) : QFrame::NoFrame);
    setLineWidth(1);
}

void PictureBox::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    if (picture_.isNull())
        return;
    QPainter p(this);
    const QRect inside = contentsRect();
    p.setClipRect(inside);
    p.drawPixmap(inside.topLeft(), picture_);
}

} // namespace zephran::ui
