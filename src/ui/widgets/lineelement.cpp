// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/lineelement.h"

#include "ui/widgets/twips.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace zephran::ui {

LineElement::LineElement(QWidget* parent, const char* name, int x1, int y1, int x2, int y2,
                         int thickness, Mode mode, Style style, const QColor& colour)
    : QWidget(parent), mode_(mode), style_(style), colour_(colour) {
    setObjectName(name);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    vertical_ = (x1 == x2);
    if (vertical_)
        setGeometry(px(x1), px(std::min(y1, y2)), thickness, px(std::abs(y2 - y1)));
    else
        setGeometry(px(std::min(x1, x2)), px(y1), px(std::abs(x2 - x1)), thickness);
}

void LineElement::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (mode_ == Mode::Invert)
        p.setCompositionMode(QPainter::RasterOp_NotDestination);
    const int length = vertical_ ? height() : width();
    // A dashed pen of the system draws 18 pixels on and 6 off.
    const int on = style_ == Style::Dash ? 18 : length;
    const int period = style_ == Style::Dash ? 24 : length;
    for (int at = 0; at < length; at += period) {
        const int run = std::min(on, length - at);
        const QRect piece = vertical_ ? QRect(0, at, width(), run) : QRect(at, 0, run, height());
        p.fillRect(piece, colour_);
    }
}

} // namespace zephran::ui
