// SPDX-License-Identifier: GPL-3.0-or-later
// MEZURIX: the units converter the main window starts. It reads no arguments; the window
// keeps its last category, unit, value and digits in the user's settings.
#include <QApplication>

#include "converterwindow.h"
#include "mezurixicon.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("MEZURIX"));
    QApplication::setWindowIcon(mezurix::mezurixIcon());

    mezurix::ConverterWindow window;
    window.show();
    window.raise();
    window.activateWindow();
    return app.exec();
}
