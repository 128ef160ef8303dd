// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/widgets/formwindow.h"

class QFrame;
class QLabel;
class QPlainTextEdit;

namespace zephran::ui {

class PictureBox;

// The About window: the city illustration, the credits and a word of thanks, all in one
// frame that is larger than the window. It runs nothing of its own.
class FRMABOUTME : public FormWindow {
    Q_OBJECT
public:
    explicit FRMABOUTME(QWidget* parent = nullptr);

    // The credits box's text.
    static QString credits();

private:
    QFrame* Frame1;
    PictureBox* Picture1;
    QPlainTextEdit* Text1;
    QLabel* Label1;
};

} // namespace zephran::ui
