// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/widgets/graphicalbutton.h"

namespace zephran::ui {

// A display button of the depressurisation frame: a graphical button that is always
// disabled. Its caption is etched into the face the way the system greys text, a light copy
// one pixel down and to the right under the caption in grey; the grey is dark enough to read
// at 4.5:1 on the face it stands on, the default face or the grey one.
class DisplayButton : public GraphicalButton {
public:
    using GraphicalButton::GraphicalButton;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace zephran::ui
