// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/frmendme.h"

#include "ui/widgets/palettes.h"
#include "ui/widgets/pictures.h"
#include "ui/widgets/twips.h"
#include "ui/widgets/uifonts.h"

#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

namespace zephran::ui {

namespace {

QLineEdit* greeting(const QString& text, QWidget* parent) {
    auto* box = new QLineEdit(text, parent);
    box->setFrame(false);
    box->setAlignment(Qt::AlignCenter);
    box->setFont(msSansSerif(13.5, true));
    box->setFocusPolicy(Qt::NoFocus);
    setColour(box, QPalette::Base, QColor(255, 255, 192));
    setColour(box, QPalette::Text, QColor(255, 0, 255));
    box->setEnabled(false);
    // A disabled box takes no mouse press; let the press fall through to the window, which
    // owns the pop-up menu.
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    return box;
}

} // namespace

FRMENDME::FRMENDME(QWidget* parent)
    // A tool window: no taskbar entry, and no main window is left to own it.
    : FormWindow(parent, Qt::Tool | TITLEBAR) {
    setObjectName("FRMENDME");
    setWindowTitle(programName());
    setWindowIcon(iconFor("frmendme"));
    setFixedSize(px(4545), px(2370));
    setAutoFillBackground(true);
    setColour(this, QPalette::Window, QColor(255, 128, 255));
    setContextMenuPolicy(Qt::PreventContextMenu);

    Frame1 = new QFrame(this);
    Frame1->setObjectName("Frame1");
    Frame1->setGeometry(twipRect(0, 0, 4455, 2295));
    Frame1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Frame1->setAutoFillBackground(true);
    setColour(Frame1, QPalette::Window, QColor(128, 128, 255));

    Text1 = greeting(programName(), Frame1);
    Text1->setObjectName("Text1");
    Text1->setGeometry(twipRect(480, 360, 3735, 375));

    Text3 = greeting("THANK YOU", Frame1);
    Text3->setObjectName("Text3");
    Text3->setGeometry(twipRect(1080, 1680, 2295, 375));

    MNUEND = new QMenu("END", this);
    MNUEND->setObjectName("MNUEND");
    MNUEXIT = MNUEND->addAction("EXIT");
    MNUEXIT->setObjectName("MNUEXIT");
    connect(MNUEXIT, &QAction::triggered, this, &FRMENDME::exitChosen);
}

void FRMENDME::mousePressEvent(QMouseEvent* event) {
    // Presses on Frame1 and the two boxes reach here too: none of them takes a press.
    if (event->button() == Qt::RightButton) {
        MNUEND->popup(event->globalPosition().toPoint());
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

} // namespace zephran::ui
