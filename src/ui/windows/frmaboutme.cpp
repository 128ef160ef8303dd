// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/frmaboutme.h"

#include "ui/widgets/palettes.h"
#include "ui/widgets/picturebox.h"
#include "ui/widgets/pictures.h"
#include "ui/widgets/twips.h"
#include "ui/widgets/uifonts.h"

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>

namespace zephran::ui {

namespace {

const QColor kGreen(0, 255, 0);
const QColor kBlue(0, 0, 255);

} // namespace

QString FRMABOUTME::credits() {
    return QStringLiteral(
        "ZEPHRAN  -  gas release source-term calculator\n"
        "Pressure, temperature and weight of gas left in a leaking vessel or line, the time "
        "to depressurise it and the average leak rate\n"
        "Developed by the ZEPHRAN developers\n"
        "Version 1.0");
}

// A top-level window of its own that stacks like any other: a dialog would be kept above
// the main window (or above every window of the program) by the window manager.
FRMABOUTME::FRMABOUTME(QWidget* parent) : FormWindow(parent, Qt::Window | TITLEBAR) {
    setObjectName("FRMABOUTME");
    setWindowTitle("ABOUT...");
    setWindowIcon(iconFor("frmaboutme"));
    setFixedSize(px(6930), px(6945));

    // The window's own background is the system's colour for the border of the active
    // window. Qt's palette has no border role; the nearest is the active group's Window
    // colour, the face colour that the system draws window frames in. Frame1 covers the
    // whole window, so it shows only while the window paints itself.
    QPalette own = palette();
    own.setColor(QPalette::Window, palette().color(QPalette::Active, QPalette::Window));
    setPalette(own);
    setAutoFillBackground(true);

    Frame1 = new QFrame(this);
    Frame1->setObjectName("Frame1");
    Frame1->setGeometry(twipRect(0, 0, 6975, 7095));
    Frame1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Frame1->setAutoFillBackground(true);
    // A frame's own face is the button face, as on every other control.
    QPalette framePal = Frame1->palette();
    framePal.setColor(QPalette::Window, palette().color(QPalette::Button));
    Frame1->setPalette(framePal);

    Picture1 = new PictureBox(Frame1);
    Picture1->setObjectName("Picture1");
    Picture1->setGeometry(twipRect(0, 0, 6975, 4575));
    Picture1->setSingleLineBorder(true);
    Picture1->setPicture(cityPicture());
    Picture1->setFocusPolicy(Qt::StrongFocus);

    Text1 = new QPlainTextEdit(Frame1);
    Text1->setObjectName("Text1");
    Text1->setGeometry(twipRect(0, 4440, 6975, 1815));
    Text1->setFrameShape(QFrame::NoFrame);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setFont(msSansSerif(9.75, true, false, true));
    // The same colours in every state: the credits box is disabled but must not look greyed.
    setColour(Text1, QPalette::Base, kGreen);
    setColour(Text1, QPalette::Text, kBlue);
    Text1->setPlainText(credits());
    Text1->setEnabled(false);

    Label1 = new QLabel("THANK FOR YOUR INTEREST", Frame1);
    Label1->setObjectName("Label1");
    Label1->setGeometry(twipRect(0, 6240, 6975, 735));
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label1->setWordWrap(true);
    Label1->setFont(msSansSerif(12, true));
    Label1->setAutoFillBackground(true);
    setColour(Label1, QPalette::Window, kGreen);
    setColour(Label1, QPalette::WindowText, kBlue);
}

} // namespace zephran::ui
