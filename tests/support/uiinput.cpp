// SPDX-License-Identifier: GPL-3.0-or-later
#include "uiinput.h"

#include "model/inputfields.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>

namespace zephran::test {

QLineEdit* inputBox(const QWidget* window, Box b) {
    return window->findChild<QLineEdit*>(QString::fromLatin1(boxName(b)));
}

void typeInto(QLineEdit* box, const QString& text) {
    QTest::mouseClick(box, Qt::LeftButton);
    box->selectAll();
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Delete);
    else
        QTest::keyClicks(box, text);
}

void typeInputs(QWidget* window, const TypedInputs& in) {
    for (Field f : SCREENORDER)
        typeInto(inputBox(window, inputField(f).box), QString::fromStdString(fieldText(in, f)));
}

void setInputs(QWidget* window, const TypedInputs& in) {
    for (Field f : SCREENORDER)
        inputBox(window, inputField(f).box)->setText(QString::fromStdString(fieldText(in, f)));
}

void clickButton(QWidget* window, const char* name) {
    QTest::mouseClick(window->findChild<QPushButton*>(QString::fromLatin1(name)), Qt::LeftButton);
}

} // namespace zephran::test
