// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/frmstart.h"

#include "ui/widgets/graphicalbutton.h"
#include "ui/widgets/picturebox.h"
#include "ui/widgets/pictures.h"
#include "ui/widgets/twips.h"
#include "ui/widgets/uifonts.h"

#include <QKeyEvent>

namespace zephran::ui {

FRMSTART::FRMSTART(QWidget* parent) : FormWindow(parent, Qt::Window | TITLEBAR) {
    setObjectName("FRMSTART");
    setWindowTitle(programName());
    setWindowIcon(iconFor("frmstart"));
    resize(px(8235), px(7305));

    const QPixmap city = cityPicture();

    Picture1 = new PictureBox(this);
    Picture1->setObjectName("Picture1");
    Picture1->setGeometry(twipRect(0, 0, 8295, 4575));
    Picture1->setPicture(city);
    Picture1->setFocusPolicy(Qt::StrongFocus);

    Command2 = new GraphicalButton("&PROCEED", this);
    Command2->setObjectName("Command2");
    Command2->setGeometry(twipRect(3840, 6600, 1815, 615));
    Command2->setFaceColour(QColor(0, 255, 0));
    Command2->setDownPicture(city);
    Command2->setFont(msSansSerif(9.75, true, true));
    Command2->setDefault(true);
    Command2->setFocusPolicy(Qt::StrongFocus);

    setTabOrder(Picture1, Command2);

    connect(Command2, &QPushButton::clicked, this, &FRMSTART::proceedRequested);
}

void FRMSTART::keyPressEvent(QKeyEvent* event) {
    // The default button answers Enter wherever the focus stands in the window.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        Command2->isEnabled()) {
        Command2->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace zephran::ui
