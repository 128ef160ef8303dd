// SPDX-License-Identifier: GPL-3.0-or-later
#include "modalanswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QObject>
#include <QWidget>

void ModalAnswerer::answer() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return;
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (!box) {
        modal->close();
        return;
    }
    Message m;
    m.title = box->windowTitle();
    m.text = box->text();
    m.icon = box->icon();
    m.standard = box->standardButtons();
    m.applicationModal = box->windowModality() == Qt::ApplicationModal;
    m.parent = box->parentWidget();
    for (QAbstractButton* b : box->buttons())
        m.buttons << b->text();
    messages_ << m;
    QAbstractButton* ok = box->button(QMessageBox::Ok);
    if (!ok)
        ok = box->escapeButton();
    if (!ok && !box->buttons().isEmpty())
        ok = box->buttons().constFirst();
    if (ok)
        ok->click();
    else
        box->close();
}
