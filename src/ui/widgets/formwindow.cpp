// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/formwindow.h"

#include <QCloseEvent>

namespace zephran::ui {

void FormWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    emit closed();
}

} // namespace zephran::ui
