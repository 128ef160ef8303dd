// The floor for start-up: a Qt Widgets program that shows one window.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget w;
    w.setWindowTitle("MINIMAL");
    w.resize(549, 487);
    w.show();
    return app.exec();
}
