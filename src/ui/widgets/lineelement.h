// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QWidget>

namespace zephran::ui {

// A straight horizontal or vertical line element. It paints either in its own colour or
// by inverting whatever lies beneath it: on the plain window background that gives the
// background's complement, and where it crosses another line that line's pixels turn over.
class LineElement : public QWidget {
public:
    enum class Mode { Normal, Invert };
    enum class Style { Solid, Dash };

    // From (x1, y1) to (x2, y2) in twips, in the coordinates of the parent; one of the two
    // directions must stay constant. The thickness is in pixels.
    LineElement(QWidget* parent, const char* name, int x1, int y1, int x2, int y2, int thickness,
                Mode mode, Style style, const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Mode mode_;
    Style style_;
    QColor colour_;
    bool vertical_ = false;
};

} // namespace zephran::ui
