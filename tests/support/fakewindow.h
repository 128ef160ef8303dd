// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A main window without a screen: it holds box texts, captions and the bar, answers every
// message box at once, and records each call in order as one line of text.

#include "model/inputfields.h"
#include "model/inputs.h"
#include "output/commands/commandwindow.h"
#include "records.h"

#include <map>
#include <string>
#include <vector>

namespace zephran::test {

inline const char* displayName(Display d) {
    switch (d) {
    case Display::Cmdtime: return "Cmdtime";
    case Display::Cmdpressure: return "Cmdpressure";
    case Display::CMDTEMP: return "CMDTEMP";
    }
    return "";
}

struct Message {
    std::string text, title;
    MsgIcon icon;
};

class FakeWindow : public CommandWindow {
public:
    std::map<Box, std::string> boxes;
    std::map<Display, std::string> displays;
    std::string caption = "ZEPHRAN";
    std::string label10 = "   AVERAGE LEAK RATE                       (Kg/Sec)";
    std::string separator = ".";
    float max = 100, min = 0, value = 0;
    bool rangeRefused = false; // a setting a real bar would refuse
    std::vector<std::string> calls;
    std::vector<Message> messages;
    Box focused = Box::Text1;
    int redraws = 0;

    // The seven inputs into their boxes Text1..Text6, Text8.
    void type(const TypedInputs& in) {
        for (const InputField& f : INPUTFIELDS)
            boxes[f.box] = in.*f.text;
    }
    void typeExample(const std::string& elapsed) { type(exampleInputs(elapsed)); }

    std::string boxText(Box b) const override {
        auto it = boxes.find(b);
        return it == boxes.end() ? std::string() : it->second;
    }
    void setBoxText(Box b, const std::string& t) override {
        boxes[b] = t;
        calls.push_back(std::string("set ") + boxName(b) + " [" + t + "]");
    }
    void focusBox(Box b) override {
        focused = b;
        calls.push_back(std::string("focus ") + boxName(b));
    }
    void messageBox(const std::string& text, const std::string& title, MsgIcon icon) override {
        messages.push_back({text, title, icon});
        calls.push_back(std::string("message ") + (icon == MsgIcon::Exclamation ? "! " : "- ") +
                        title + " [" + text + "]");
    }
    void setWindowCaption(const std::string& c) override {
        caption = c;
        calls.push_back("caption [" + c + "]");
    }
    void setLabel10Caption(const std::string& c) override {
        label10 = c;
        calls.push_back("Label10 [" + c + "]");
    }
    void setDisplayCaption(Display d, const std::string& c) override {
        displays[d] = c;
        calls.push_back(std::string(displayName(d)) + " [" + c + "]");
    }
    float barMax() const override { return max; }
    float barMin() const override { return min; }
    void setBarMax(float m) override {
        if (m < min)
            rangeRefused = true;
        max = m;
        calls.push_back("max " + std::to_string(m));
    }
    void setBarMin(float m) override {
        if (m > max)
            rangeRefused = true;
        min = m;
        calls.push_back("min " + std::to_string(m));
    }
    void setBarValue(float v) override {
        if (v < min || v > max)
            rangeRefused = true;
        value = v;
        calls.push_back("value " + std::to_string(v));
    }
    void redrawNow() override {
        ++redraws;
        calls.push_back("redraw");
    }
    std::string decimalSeparator() const override { return separator; }
};

// A fresh record whose inputs were accepted, as the main window holds it, through one run of
// command(record, window): RESULTS, or a lambda that calls DEPRESSRATE with a pace.
template <class Command> CALCSTATE runCommand(FakeWindow& w, Command&& command) {
    CALCSTATE s = acceptedRecord();
    command(s, w);
    return s;
}

} // namespace zephran::test
