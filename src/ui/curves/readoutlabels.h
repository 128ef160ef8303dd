// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <QMargins>
#include <QString>

#include <utility>
#include <vector>

class QWidget;

namespace zephran::ui {

// A label that remembers the heights it worked out for its text at each width. A layout asks a
// wrapped label its height for the same few widths many times over, on every pass, and each
// answer lays the whole text out again; this label lays it out once per width until its text,
// font or spacing changes.
class WrappedLabel : public QLabel {
public:
    using QLabel::QLabel;
    int heightForWidth(int width) const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    // What a height depends on besides the width and the font.
    struct Key {
        QString text;
        bool wrap = false;
        int margin = 0;
        int indent = 0;
        QMargins contents;
        Qt::Alignment alignment;
        Qt::TextFormat format = Qt::AutoText;
        bool operator==(const Key&) const = default;
    };
    Key key() const;

    mutable Key key_;
    mutable std::vector<std::pair<int, int>> heights_; // (width, height), the latest last
};

// The labels the curves windows' pictures and readouts share.

// A label of plain text that wraps, in the picture's font at `points`: typed text, never markup.
QLabel* textLabel(QWidget* parent, const char* name, double points, bool bold = false);

// A title of the readout ("AT THE CURSOR").
QLabel* readoutTitle(const QString& text, QWidget* parent);

// The values at the cursor: wrapped plain text that Tab reaches.
QLabel* cursorValuesLabel(QWidget* parent, double points);

} // namespace zephran::ui
