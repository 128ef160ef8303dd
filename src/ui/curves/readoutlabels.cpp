// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/curves/readoutlabels.h"

#include "ui/curves/timeplot.h"

#include <QEvent>

#include <algorithm>
#include <utility>

namespace zephran::ui {

WrappedLabel::Key WrappedLabel::key() const {
    return Key{text(),      wordWrap(),  margin(), indent(), contentsMargins(),
               alignment(), textFormat()};
}

int WrappedLabel::heightForWidth(int width) const {
    if (Key now = key(); !(now == key_)) {
        key_ = std::move(now);
        heights_.clear();
    }
    const auto known = std::find_if(heights_.begin(), heights_.end(),
                                    [width](const auto& h) { return h.first == width; });
    if (known != heights_.end())
        return known->second;
    const int height = QLabel::heightForWidth(width);
    // A handful of widths: those a layout tries while it settles.
    if (heights_.size() == 8)
        heights_.erase(heights_.begin());
    heights_.emplace_back(width, height);
    return height;
}

void WrappedLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        heights_.clear();
    QLabel::changeEvent(event);
}

QLabel* textLabel(QWidget* parent, const char* name, double points, bool bold) {
    auto* label = new WrappedLabel(parent);
    label->setObjectName(name);
    label->setFont(plotFont(points, bold));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel* readoutTitle(const QString& text, QWidget* parent) {
    auto* title = new WrappedLabel(text, parent);
    title->setFont(plotFont(9.5, true));
    return title;
}

QLabel* cursorValuesLabel(QWidget* parent, double points) {
    QLabel* label = textLabel(parent, "cursorValues", points);
    label->setFocusPolicy(Qt::TabFocus);
    return label;
}

} // namespace zephran::ui
