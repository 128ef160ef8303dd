// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/frmhelp.h"

#include "ui/widgets/palettes.h"
#include "ui/widgets/pictures.h"
#include "ui/widgets/twips.h"
#include "ui/widgets/uifonts.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>

namespace zephran::ui {

namespace {

bool isEnter(const QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

QString FRMHELP::helpContents() {
    return QStringLiteral(
        "A dispersion study of an accidental gas release is only as good as the release rate "
        "that goes into it. The release scenarios chosen for dispersion modelling need "
        "realistic flow rates. When a pressurised gas system begins to leak, the flow through "
        "the hole is at its highest in the first instant; as the system empties, its pressure "
        "falls and the flow falls with it. The initial instantaneous flow rate is therefore "
        "much higher than the average flow rate over the whole release, and a study that "
        "takes the initial rate for the whole release overstates it.\n"
        "\n"
        "ZEPHRAN follows the source-term model of Rasouli and Williams (1995) for choked gas "
        "flow from a pressurised system. The flow through the hole is choked, or sonic, as "
        "long as the ratio of the pressure in the source to the downstream atmospheric "
        "pressure is at least ((k + 1) / 2) to the power k / (k - 1), where k is the ratio of "
        "the specific heats of the gas, Cp/Cv. For k of about 1.1 to 1.4 this means a source "
        "pressure of about 25 to 28 psia or more, so most accidental releases of gas are "
        "choked.\n"
        "\n"
        "From the values typed into the main window the program computes how the pressure, "
        "the temperature and the weight of gas in the system decrease with time during the "
        "release, the time the system takes to depressurise completely, and the average leak "
        "rate over the elapsed time chosen and over the whole release.\n"
        "\n"
        "Another model, the source-term model of Bird, Stewart and Lightfoot (1960) for "
        "choked gas flow, gives results that agree with those of the Rasouli and Williams "
        "model.\n"
        "\n"
        "The gas is taken to be an ideal gas, and its expansion inside the system as it "
        "escapes to be an isentropic process.\n"
        "\n"
        "THE VESSEL MODEL\n"
        "GRAPH > VESSEL MODEL... (Ctrl+Shift+G) sets a second answer beside this one. It "
        "balances the mass and the energy of the gas in the vessel with the heat of its wall: "
        "one wall temperature for the whole wall, heat from the ambient through an outside "
        "coefficient (5 W/(m2 K) for still air, 25 for wind, 0 for an insulated vessel) and "
        "from the wall to the gas by free convection (Churchill and Chu), or through a "
        "coefficient you type. The flow is choked while the vessel pressure is above the "
        "critical pressure for the back pressure and then follows the subsonic orifice "
        "equation. The gas is the ideal gas of k and molecular weight, or a gas of the "
        "table, or a mixture of them (one row a gas and its mole fraction; Add gas adds a "
        "row, the minus beside a row removes it), as a Peng-Robinson real gas. It takes "
        "the typed values exactly (0 degC as 273.15 K, pi as pi), where this program's own "
        "answer keeps its own conversions (0 degC as 492 degR, pi as 22/7); that answer is drawn "
        "dashed and grey beside "
        "it, with the lowest gas and wall temperatures, the time to a target pressure, and the "
        "hole that reaches the target in time in each model.\n"
        "\n"
        "Its limits: heat conducted across the wall's thickness only (none along it), a well-mixed "
        "gas (no stratification), a single phase (a run stops with a message where the gas "
        "would condense), and no fire. Each field of its form shows the range it takes; a "
        "run that fails leaves the last good picture, marked out of date.\n"
        "\n"
        "REFERENCES\n"
        "1. Rasouli and Williams, Journal of the Air & Waste Management Association, "
        "March 1995.\n"
        "2. Bird, Stewart and Lightfoot, Transport Phenomena, 1960.\n"
        "3. Churchill and Chu, International Journal of Heat and Mass Transfer, 1975 (free "
        "convection at the wall).\n"
        "4. Peng and Robinson, Industrial & Engineering Chemistry Fundamentals, 1976 (the real "
        "gas).\n");
}

// A top-level window of its own that stacks like any other: a dialog would be kept above
// the main window (or above every window of the program) by the window manager.
FRMHELP::FRMHELP(QWidget* parent) : FormWindow(parent, Qt::Window | TITLEBAR) {
    setObjectName("FRMHELP");
    setWindowTitle("TORVANEL - HELP");
    setWindowIcon(iconFor("frmhelp"));
    setFixedSize(px(10080), px(5970));

    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName("Text1");
    Text1->setGeometry(twipRect(120, 0, 9855, 5895));
    Text1->setFrameShape(QFrame::NoFrame);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Text1->setTabChangesFocus(true);
    Text1->setFocusPolicy(Qt::ClickFocus); // editable, but no stop of the Tab key
    Text1->setFont(msSansSerif(13.5, true));
    // Background in the colour of the system's menus (the menu palette's Window role).
    setColour(Text1, QPalette::Base, QApplication::palette("QMenu").color(QPalette::Window));
    setColour(Text1, QPalette::Text, QColor(0, 0, 255));
    Text1->setPlainText(helpContents());
    Text1->installEventFilter(this);

    Command1 = new QPushButton("Command1", this);
    Command1->setObjectName("Command1");
    Command1->setGeometry(twipRect(9960, 5760, 135, 195));
    Command1->setDefault(true);
    Command1->setFocusPolicy(Qt::StrongFocus);
}

bool FRMHELP::eventFilter(QObject* watched, QEvent* event) {
    // Enter in the help text belongs to the default button: it breaks no line.
    if (watched == Text1 && isEnter(event)) {
        Command1->click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void FRMHELP::keyPressEvent(QKeyEvent* event) {
    if (isEnter(event)) {
        Command1->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace zephran::ui
