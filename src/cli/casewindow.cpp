// SPDX-License-Identifier: GPL-3.0-or-later
#include "casewindow.h"

namespace zephran::cli {

Box boxOf(Input i) {
    switch (i) {
    case K: return Box::Text1;
    case HOLE: return Box::Text2;
    case VOLUME: return Box::Text3;
    case PRESSURE: return Box::Text4;
    case TEMPERATURE: return Box::Text6;
    case MOLWT: return Box::Text5;
    case ELAPSED:
    case INPUTCOUNT: break;
    }
    return Box::Text8;
}

CaseWindow::CaseWindow(const Inputs& inputs, std::string separator)
    : separator_(std::move(separator)) {
    for (int i = 0; i < INPUTCOUNT; ++i)
        boxes_[static_cast<std::size_t>(boxOf(static_cast<Input>(i)))] = inputs[std::size_t(i)];
}

std::string CaseWindow::boxText(Box box) const { return boxes_[static_cast<std::size_t>(box)]; }

void CaseWindow::setBoxText(Box box, const std::string& text) {
    boxes_[static_cast<std::size_t>(box)] = text;
}

void CaseWindow::focusBox(Box) { focused_ = true; }

void CaseWindow::messageBox(const std::string& text, const std::string&, MsgIcon) {
    if (!messaged_)
        firstMessage_ = text;
    messaged_ = true;
    lastMessage_ = text;
}

} // namespace zephran::cli
