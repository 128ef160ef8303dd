// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/curves/picturearea.h"

#include <QKeyEvent>

namespace zephran::ui {

int PictureLayout::heightForWidth(int width) const {
    // The least height is worked out from the wanted one, which the base class asks for.
    if (asking_)
        return QVBoxLayout::heightForWidth(width);
    asking_ = true;
    const int least = minimumHeightForWidth(width);
    asking_ = false;
    return least;
}

PictureArea::PictureArea(QWidget* picture, QWidget* window) : QScrollArea(window) {
    setObjectName("pictureArea");
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setWidget(picture);
    // Not a stop of its own for Tab: it holds the picture, and Tab goes on to what that holds.
    setFocusPolicy(Qt::NoFocus);
}

void PictureArea::keyPressEvent(QKeyEvent* event) { event->ignore(); }

} // namespace zephran::ui
