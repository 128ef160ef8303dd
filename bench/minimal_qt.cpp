// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for start-up: a Qt Widgets program that shows one window, of the start window's
// size, holding one button with a text. Its first paint is stamped as ZEPHRAN's is.
#include "app/paintstamp.h"

#include <QApplication>
#include <QPushButton>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    zephran::app::PaintStamp::installIfWanted(app);
    QWidget w;
    w.setWindowTitle("MINIMAL");
    w.resize(549, 487);
    QPushButton button("&PROCEED", &w);
    button.setGeometry(256, 440, 121, 41);
    w.show();
    return app.exec();
}
