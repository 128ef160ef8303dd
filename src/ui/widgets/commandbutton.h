// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPushButton>

namespace zephran::ui {

// A command button that Enter presses while it has the focus, as Space does. It is never a
// default button: Enter elsewhere in the window means nothing.
class CommandButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace zephran::ui
