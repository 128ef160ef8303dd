// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A main window without a screen for one case: the seven inputs go into their boxes, the
// commands fill the result boxes, and the first message box is kept as the case's status.

#include "commandwindow.h"

#include <array>
#include <string>

namespace zephran::cli {

// The seven inputs in the order of the CSV header and the options.
enum Input { K, HOLE, VOLUME, PRESSURE, TEMPERATURE, MOLWT, ELAPSED, INPUTCOUNT };
using Inputs = std::array<std::string, INPUTCOUNT>;

// The box each input is typed into.
Box boxOf(Input i);

class CaseWindow : public CommandWindow {
public:
    explicit CaseWindow(const Inputs& inputs, std::string separator = ".");

    std::string boxText(Box box) const override;
    void setBoxText(Box box, const std::string& text) override;
    void focusBox(Box box) override;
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

    // The text of the first message box, empty when none was shown.
    const std::string& firstMessage() const { return firstMessage_; }
    // The text of the last message box.
    const std::string& lastMessage() const { return lastMessage_; }
    // Whether a box was given the focus: every check that refuses an input does so.
    bool refused() const { return focused_; }

private:
    std::array<std::string, BOXCOUNT + 1> boxes_; // by Box; slot 0 unused
    std::string separator_;
    std::string firstMessage_, lastMessage_;
    bool messaged_ = false, focused_ = false;
    float barMax_ = 100, barMin_ = 0;
};

} // namespace zephran::cli
