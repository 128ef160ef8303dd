// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGraphicsObject>
#include <QList>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

class QChart;
class QValueAxis;

namespace zephran::ui {

// A line over a chart's plot area, drawn as the chart draws a line series: with the series'
// pen, segment by segment (a dashed or dotted pen along the whole line, so that its pattern runs
// on), clipped to the plot area, stacked with the series. It is the same pixels and the same
// drawing.
//
// What it leaves out is what the chart works out for a line series at every layout: the
// outline of its stroke, kept for hover and click tests on the line. For a curve of two
// thousand points that outline costs more than drawing the curve, and a plot that needs no
// hover test on its line pays it at each opening and at each resize.
class ChartTrace : public QGraphicsObject {
public:
    // Over `chart`'s plot area, in the ranges of the axes `x` and `y` the chart holds, drawn
    // with `pen`. The chart owns it. Made after the chart's series, it is drawn over them.
    ChartTrace(QChart* chart, QValueAxis* x, QValueAxis* y, const QPen& pen);

    // The points, in the axes' values; none draws nothing.
    void setPoints(QList<QPointF> values);
    void setPen(const QPen& pen);
    const QPen& pen() const { return pen_; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // The stacking order the chart gives its line series.
    static constexpr qreal SERIESZ = 4;

private:
    // Follows the plot area and the axes' ranges: its place and its points' places there.
    void place();

    QChart* chart_;
    QValueAxis* x_;
    QValueAxis* y_;
    QPen pen_;
    QList<QPointF> values_;
    QList<QPointF> placed_; // in the plot area, its top left corner at (0, 0)
    QSizeF size_;           // the plot area's
};

} // namespace zephran::ui
