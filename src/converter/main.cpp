// MEZURIX: the units converter the main window starts. It reads no arguments, settings or
// files, and keeps nothing when it closes.
#include <QApplication>

#include "converterwindow.h"
#include "mezurixicon.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("MEZURIX"));
    QApplication::setWindowIcon(mezurix::mezurixIcon());

    mezurix::ConverterWindow window;
    window.show();
    window.raise();
    window.activateWindow();
    return app.exec();
}
