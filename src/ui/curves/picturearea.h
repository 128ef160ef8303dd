// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QScrollArea>
#include <QVBoxLayout>

namespace zephran::ui {

// The column of a curves window's picture. Asked its height for a width, it answers the least
// height its contents need there, not the height they would like: the scroll area round the
// picture makes the picture that tall and no taller when the window is short, and makes it
// fill the window otherwise.
class PictureLayout : public QVBoxLayout {
public:
    using QVBoxLayout::QVBoxLayout;
    int heightForWidth(int width) const override;

private:
    mutable bool asking_ = false;
};

// The scroll area round a curves window's picture. The picture fills it where it fits; in a
// window too small for it, as on a short laptop screen, the picture keeps the room its plots
// need and scrolls, rather than squeeze them until their titles and labels are cut. The keys
// that move the cursor along the plots go on to the window rather than scroll the picture; the
// mouse wheel and the scroll bars scroll it, and Tab brings the plot or figure it reaches into
// view. Named "pictureArea".
class PictureArea : public QScrollArea {
public:
    // Takes `picture`, laid out by a PictureLayout. Given the picture before what it holds,
    // it has no sizes to work out for it yet: taking a widget, a scroll area asks it the size
    // it would like and the least it needs, which lays out every label it holds.
    PictureArea(QWidget* picture, QWidget* window);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace zephran::ui
