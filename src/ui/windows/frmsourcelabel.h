// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <QStringList>

class QFontMetrics;

namespace zephran::ui {

// Breaks a caption into the lines that a label of the given width shows. Lines break only
// at blanks, never inside a word ("HOLE/LEAK" and "TIME(oC)" stay whole): a run of blanks
// that does not fit pushes the next word onto a new line, and that line starts with the
// word. Blanks in front of the first word are kept, blanks at the end of a line are dropped.
// A word wider than the whole line is broken where it reaches the edge.
QStringList wrapAtBlanks(const QString& caption, const QFontMetrics& metrics, int width);

// A label that wraps its caption at blanks only (see wrapAtBlanks) and draws it from the top
// of the label, left-aligned or centred as its alignment says. The text stays the caption
// as given, blanks included.
class FrmsourceLabel : public QLabel {
public:
    using QLabel::QLabel;

    // Room between the border (or the edge) and the text, in pixels, on the left and right.
    static constexpr int PADDING = 1;

    // The lines of the caption as the label shows them now.
    QStringList shownLines() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect textArea() const;
};

} // namespace zephran::ui
