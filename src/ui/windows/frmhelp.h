// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/widgets/formwindow.h"

class QPlainTextEdit;
class QPushButton;

namespace zephran::ui {

// The help window: the help text, which the user may edit while the window stays open, and
// the tiny default button Command1, which takes Enter and does nothing.
class FRMHELP : public FormWindow {
    Q_OBJECT
public:
    explicit FRMHELP(QWidget* parent = nullptr);

    QPlainTextEdit* helpText() const { return Text1; }
    QPushButton* defaultButton() const { return Command1; }

    // The text the window opens with.
    static QString helpContents();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPlainTextEdit* Text1;
    QPushButton* Command1;
};

} // namespace zephran::ui
