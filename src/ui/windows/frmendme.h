// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/widgets/formwindow.h"

class QAction;
class QFrame;
class QLineEdit;
class QMenu;

namespace zephran::ui {

// The closing window: "ZEPHRAN" and "THANK YOU" on a frame; a right-button press anywhere
// on it pops up the END menu with its single item EXIT.
class FRMENDME : public FormWindow {
    Q_OBJECT
public:
    explicit FRMENDME(QWidget* parent = nullptr);

    QMenu* popupMenu() const { return MNUEND; }

signals:
    void exitChosen(); // MNUEXIT

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QFrame* Frame1;
    QLineEdit* Text1;
    QLineEdit* Text3;
    QMenu* MNUEND;
    QAction* MNUEXIT;
};

} // namespace zephran::ui
