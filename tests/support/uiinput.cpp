// SPDX-License-Identifier: GPL-3.0-or-later
#include "uiinput.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>

namespace zephran::test {

namespace {

struct ScreenBox {
    Box box;
    std::string TypedInputs::*text;
};
const ScreenBox SCREEN_ORDER[] = {
    {Box::Text1, &TypedInputs::k},           {Box::Text2, &TypedInputs::diameter},
    {Box::Text3, &TypedInputs::volume},      {Box::Text4, &TypedInputs::pressure},
    {Box::Text6, &TypedInputs::temperature}, {Box::Text5, &TypedInputs::molwt},
    {Box::Text8, &TypedInputs::elapsed}};

} // namespace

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
    for (const ScreenBox& b : SCREEN_ORDER)
        typeInto(inputBox(window, b.box), QString::fromStdString(in.*b.text));
}

void setInputs(QWidget* window, const TypedInputs& in) {
    for (const ScreenBox& b : SCREEN_ORDER)
        inputBox(window, b.box)->setText(QString::fromStdString(in.*b.text));
}

void clickButton(QWidget* window, const char* name) {
    QTest::mouseClick(window->findChild<QPushButton*>(QString::fromLatin1(name)), Qt::LeftButton);
}

} // namespace zephran::test
