// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/casewindow.h"

#include "model/inputfields.h"

namespace zephran::cli {

CaseWindow::CaseWindow(const TypedInputs& inputs) : separator_(inputs.decimalSeparator) {
    for (const InputField& f : INPUTFIELDS)
        boxes_[static_cast<std::size_t>(f.box)] = inputs.*f.text;
}

std::string CaseWindow::boxText(Box box) const { return boxes_[static_cast<std::size_t>(box)]; }

void CaseWindow::setBoxText(Box box, const std::string& text) {
    boxes_[static_cast<std::size_t>(box)] = text;
}

void CaseWindow::messageBox(const std::string& text, const std::string&, MsgIcon) {
    message_ = text;
}

} // namespace zephran::cli
