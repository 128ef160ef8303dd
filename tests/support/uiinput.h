// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Typing into the main window's boxes and clicking its buttons, as a user does.

#include "model/inputs.h"

#include <QString>

class QLineEdit;
class QWidget;

namespace zephran::test {

// The input box b of window, found by its name ("Text1" ...); nullptr when it has none.
QLineEdit* inputBox(const QWidget* window, Box b);

// Clicks into the box, selects what it holds and types text over it (Delete for no text).
void typeInto(QLineEdit* box, const QString& text);

// The seven inputs typed into window's boxes in the order of the screen, where temperature
// (Text6) stands above molecular weight (Text5).
void typeInputs(QWidget* window, const TypedInputs& in);

// The same texts put straight into the boxes, without keys.
void setInputs(QWidget* window, const TypedInputs& in);

// A left click on window's push button of that name.
void clickButton(QWidget* window, const char* name);

} // namespace zephran::test
