// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Opt-in for the start-up benchmark: with ZEPHRAN_PAINT_STAMP set to a file name, the first
// paint of a window writes the wall-clock time in nanoseconds since the epoch into that
// file, once the painted window has gone to the screen (the next turn of the event loop).
// Without the variable nothing is installed.

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <chrono>

namespace zephran::app {

class PaintStamp : public QObject {
public:
    explicit PaintStamp(QString file) : file_(std::move(file)) {}

    static void installIfWanted(QCoreApplication& app) {
        const QString file = qEnvironmentVariable("ZEPHRAN_PAINT_STAMP");
        if (!file.isEmpty())
            app.installEventFilter(new PaintStamp(file));
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (!done_ && e->type() == QEvent::Paint && o->isWidgetType() &&
            static_cast<QWidget*>(o)->isWindow()) {
            done_ = true;
            QTimer::singleShot(0, this, [this] { stamp(); });
        }
        return false;
    }

private:
    void stamp() {
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
        QFile f(file_);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(QByteArray::number(static_cast<qlonglong>(ns)) + "\n");
        QCoreApplication::instance()->removeEventFilter(this);
    }

    QString file_;
    bool done_ = false;
};

} // namespace zephran::app
