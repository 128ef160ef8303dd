// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A main window without a screen for one case: the seven inputs go into their boxes, the
// commands fill the result boxes, and the window keeps the message a command shows.

#include "model/inputs.h"
#include "output/commands/commandwindow.h"

#include <array>
#include <string>

namespace zephran::cli {

class CaseWindow : public CommandWindow {
public:
    // Each typed text into its box; the inputs' decimal separator is the window's.
    explicit CaseWindow(const TypedInputs& inputs);

    std::string boxText(Box box) const override;
    void setBoxText(Box box, const std::string& text) override;
    void focusBox(Box) override {}
    void messageBox(const std::string& text, const std::string& title, MsgIcon icon) override;
    void setWindowCaption(const std::string&) override {}
    void setLabel10Caption(const std::string&) override {}
    void setDisplayCaption(Display, const std::string&) override {}
    float barMax() const override { return barMax_; }
    float barMin() const override { return barMin_; }
    void setBarMax(float max) override { barMax_ = max; }
    void setBarMin(float min) override { barMin_ = min; }
    void setBarValue(float) override {}
    void redrawNow() override {}
    std::string decimalSeparator() const override { return separator_; }

    // The text of the last message box, empty when none was shown. A command shows one at
    // most: the warning of a check, or what became of the report.
    const std::string& message() const { return message_; }

private:
    std::array<std::string, BOXCOUNT + 1> boxes_; // by Box; slot 0 unused
    std::string separator_;
    std::string message_;
    float barMax_ = 100, barMin_ = 0;
};

} // namespace zephran::cli
