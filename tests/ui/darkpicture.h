// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A dark palette for the application, and whether a curves window's picture reads in it.

#include "ui/curves/charttrace.h"
#include "ui/widgets/contrast.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QLabel>
#include <QPalette>
#include <QValueAxis>

namespace zephran::test {

// A dark desktop's palette, as the dark themes set it.
inline QPalette darkPalette() {
    QPalette p;
    const QColor window(53, 53, 53), base(35, 35, 35), text(230, 230, 230);
    for (auto [role, colour] : {std::pair{QPalette::Window, window},
                                {QPalette::WindowText, text},
                                {QPalette::Base, base},
                                {QPalette::AlternateBase, window},
                                {QPalette::Text, text},
                                {QPalette::Button, window},
                                {QPalette::ButtonText, text},
                                {QPalette::ToolTipBase, base},
                                {QPalette::ToolTipText, text},
                                {QPalette::PlaceholderText, QColor(150, 150, 150)},
                                {QPalette::Highlight, QColor(42, 130, 218)},
                                {QPalette::HighlightedText, QColor(Qt::white)}})
        p.setColor(role, colour);
    return p;
}

// The application's palette as it was, again when it goes.
class PaletteKept {
public:
    PaletteKept() : kept_(QApplication::palette()) {}
    ~PaletteKept() { QApplication::setPalette(kept_); }
    PaletteKept(const PaletteKept&) = delete;
    PaletteKept& operator=(const PaletteKept&) = delete;

private:
    QPalette kept_;
};

// Empty when the picture of `window` is on `surface` and everything it draws reads there: the
// charts' backgrounds, the axes' labels, lines and titles (text at 4.5 to 1, lines at 3 to 1),
// a grid apart from the surface, every curve at 3 to 1 and every text of a plot and every label
// of the picture at 4.5 to 1; else what does not.
inline QString pictureUnreadable(const QWidget* window, const QColor& surface) {
    QCoreApplication::processEvents();
    const auto low = [&surface](const QColor& c, double ratio) {
        return ui::contrastRatio(c, surface) < ratio;
    };
    const auto* picture = window->findChild<QWidget*>("picture");
    if (!picture || picture->palette().color(QPalette::Window) != surface)
        return "the picture's surface";
    for (QChartView* plot : window->findChildren<QChartView*>()) {
        const QString name = plot->objectName() + ": ";
        QChart* chart = plot->chart();
        if (chart->backgroundBrush().color() != surface)
            return name + "the chart's background " + chart->backgroundBrush().color().name();
        for (QAbstractAxis* axis : chart->axes()) {
            if (low(axis->labelsColor(), 4.5) || low(axis->titleBrush().color(), 4.5) ||
                low(axis->linePenColor(), 3))
                return name + "an axis " + axis->labelsColor().name();
            if (!(ui::contrastRatio(axis->gridLineColor(), surface) > 1.2))
                return name + "the grid " + axis->gridLineColor().name();
        }
        for (QGraphicsItem* item : plot->scene()->items()) {
            if (!item->isVisible())
                continue;
            if (auto* trace = dynamic_cast<ui::ChartTrace*>(item);
                trace && low(trace->pen().color(), 3))
                return name + "a curve " + trace->pen().color().name();
            if (auto* text = dynamic_cast<QGraphicsSimpleTextItem*>(item);
                text && !text->text().isEmpty() && low(text->brush().color(), 4.5))
                return name + "the text " + text->text() + " " + text->brush().color().name();
        }
    }
    for (QLabel* label : picture->findChildren<QLabel*>())
        if (label->isVisible() && !label->text().isEmpty() &&
            low(label->palette().color(QPalette::WindowText), 4.5))
            return "the label " + label->text().left(40) + " " +
                   label->palette().color(QPalette::WindowText).name();
    return {};
}

} // namespace zephran::test
