// SPDX-License-Identifier: GPL-3.0-or-later
// MEZURIX: the units converter the main window starts. It reads no arguments; the window
// keeps its last category, unit, value and digits in the user's settings. With
// ZEPHRAN_PAINT_STAMP naming a file it writes the time of its first paint there, as ZEPHRAN
// does, for the start-up benchmark.
#include <QApplication>

#include "app/fontconfigahead.h"
#include "app/paintstamp.h"
#include "app/qttranslations.h"
#include "converter/converterwindow.h"

int main(int argc, char* argv[]) {
    zephran::app::FontConfigAhead fonts; // while Qt starts
    QApplication app(argc, argv);
    zephran::app::installQtTranslations(app); // Qt's dialogs and buttons, not the program's texts
    zephran::app::PaintStamp::installIfWanted(app);
    QApplication::setApplicationName(QStringLiteral("MEZURIX"));

    fonts.wait();
    mezurix::ConverterWindow window;
    QApplication::setWindowIcon(window.windowIcon()); // the window's own, drawn once
    window.show();
    window.raise();
    window.activateWindow();
    return app.exec();
}
