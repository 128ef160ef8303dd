// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/inputwindow.h"

#include <string>

namespace zephran {

// The three display buttons of the depressurisation display.
enum class Display { Cmdtime, Cmdpressure, CMDTEMP };

// What the output commands need from the main window, beyond reading the inputs.
// Texts are UTF-8. The Qt window implements it; the tests use a recording fake.
class CommandWindow : public InputWindow {
public:
    virtual void setWindowCaption(const std::string& caption) = 0;
    virtual void setLabel10Caption(const std::string& caption) = 0;
    virtual void setDisplayCaption(Display button, const std::string& caption) = 0;

    // Progress bar PB1: range and position as single-precision numbers (lb of gas left).
    virtual float barMax() const = 0;
    virtual float barMin() const = 0;
    virtual void setBarMax(float max) = 0;
    virtual void setBarMin(float min) = 0;
    virtual void setBarValue(float value) = 0;

    // Puts what has just been set on the screen at once, without handling any user input.
    virtual void redrawNow() = 0;

    // The decimal separator of the user's regional number settings.
    std::string decimalSeparator() const override = 0;
};

} // namespace zephran
