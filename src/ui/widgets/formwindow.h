// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/inputwindow.h"

#include <QString>
#include <QWidget>

namespace zephran::ui {

// The title bar of the program's own windows: the title, the system menu and the close
// box, without minimise or maximise boxes.
inline constexpr Qt::WindowFlags TITLEBAR = Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// The program's name, as the window titles and the message boxes show it.
inline QString programName() { return QString::fromLatin1(APPTITLE); }

// A window that tells the navigator when it has been closed, through its title bar or
// otherwise; the navigator then unloads it.
class FormWindow : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
};

} // namespace zephran::ui
