// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/widgets/formwindow.h"

namespace zephran::ui {

class GraphicalButton;
class PictureBox;

// The start window: the city illustration and the PROCEED button. Sizable, but nothing in
// it moves or grows with the window.
class FRMSTART : public FormWindow {
    Q_OBJECT
public:
    explicit FRMSTART(QWidget* parent = nullptr);

    PictureBox* picture() const { return Picture1; }
    GraphicalButton* proceedButton() const { return Command2; }

signals:
    void proceedRequested(); // Command2 clicked, Alt+P, or Enter anywhere in the window

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    PictureBox* Picture1;
    GraphicalButton* Command2;
};

} // namespace zephran::ui
