// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Answers the modal boxes that a test provokes, as a user would: while it lives it watches
// for a modal window, records what a message box says and presses its OK button (any
// other modal window is closed). The test reads what was shown with messages().
//
//     ModalAnswerer answerer;
//     QTest::mouseClick(button, Qt::LeftButton);
//     QCOMPARE(answerer.messages().size(), 1);
//     QCOMPARE(answerer.messages().at(0).text, QString("..."));

#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTimer>

class QWidget;

class ModalAnswerer {
public:
    struct Message {
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QStringList buttons;                   // the captions of its buttons, in the box's order
        QMessageBox::StandardButtons standard; // which standard buttons it had
        bool applicationModal = false;
        QWidget* parent = nullptr; // the window it was opened over
    };

    explicit ModalAnswerer(int pollMilliseconds = 5) {
        timer_.setInterval(pollMilliseconds);
        QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
        timer_.start();
    }
    ModalAnswerer(const ModalAnswerer&) = delete;
    ModalAnswerer& operator=(const ModalAnswerer&) = delete;

    const QList<Message>& messages() const { return messages_; }
    // The texts alone, in the order shown.
    QStringList texts() const {
        QStringList t;
        for (const Message& m : messages_)
            t << m.text;
        return t;
    }
    void clear() { messages_.clear(); }

private:
    void answer();

    QTimer timer_;
    QList<Message> messages_;
};
