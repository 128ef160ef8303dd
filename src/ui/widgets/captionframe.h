// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGroupBox>

namespace zephran::ui {

// A frame drawn on the rectangle the layout gives it: an etched border, a dark line with a
// light one beside it inside and below, whose top line runs through the middle of the
// caption's height, and the caption standing across that line near the left, on the
// background. Without a caption the top line stays at the same height.
class CaptionFrame : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static constexpr int CAPTIONLEFT = 6;
    static constexpr int CAPTIONPAD = 2;
};

} // namespace zephran::ui
