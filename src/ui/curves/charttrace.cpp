// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/curves/charttrace.h"

#include <QChart>
#include <QPainter>
#include <QPainterPath>
#include <QValueAxis>

#include <cmath>
#include <utility>

namespace zephran::ui {

ChartTrace::ChartTrace(QChart* chart, QValueAxis* x, QValueAxis* y, const QPen& pen)
    : QGraphicsObject(chart), chart_(chart), x_(x), y_(y), pen_(pen) {
    setZValue(SERIESZ);
    connect(chart_, &QChart::plotAreaChanged, this, &ChartTrace::place);
    connect(x_, &QValueAxis::rangeChanged, this, &ChartTrace::place);
    connect(y_, &QValueAxis::rangeChanged, this, &ChartTrace::place);
    place();
}

void ChartTrace::setPoints(QList<QPointF> values) {
    values_ = std::move(values);
    place();
}

void ChartTrace::setPen(const QPen& pen) {
    if (pen == pen_)
        return;
    prepareGeometryChange(); // the room round the area for the pen
    pen_ = pen;
    update();
}

void ChartTrace::place() {
    const QRectF area = chart_->plotArea();
    prepareGeometryChange();
    setPos(area.topLeft());
    size_ = area.size();
    placed_.clear();
    const double spanX = x_->max() - x_->min();
    const double spanY = y_->max() - y_->min();
    // An axis of no span places nothing, as the chart's own series are then not drawn.
    if (values_.isEmpty() || size_.isEmpty() || !(std::abs(spanX) > 1e-12) ||
        !(std::abs(spanY) > 1e-12))
        return;
    // A value's place in the plot area: its share of the axis's span, times the area's width
    // (height, upwards). The same steps in the same order as the chart takes for its series,
    // so that a point falls on the same fraction of a pixel.
    const double perX = size_.width() / spanX;
    const double perY = size_.height() / spanY;
    placed_.reserve(values_.size());
    for (const QPointF& v : std::as_const(values_))
        placed_.append(
            QPointF((v.x() - x_->min()) * perX, size_.height() - (v.y() - y_->min()) * perY));
}

QRectF ChartTrace::boundingRect() const {
    // The plot area with room for the pen on every side: the trace is clipped to the area.
    const qreal m = pen_.widthF() + 1;
    return QRectF(QPointF(0, 0), size_).adjusted(-m, -m, m, m);
}

void ChartTrace::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    if (placed_.size() < 2)
        return;
    // The plot area, grown by the fraction of a pixel that brings a line along its edges
    // inside, never by more: no part of the line is drawn beyond the area.
    QRectF clip(QPointF(0, 0), size_);
    const qreal left = pos().x() - int(pos().x());
    const qreal top = pos().y() - int(pos().y());
    const qreal right = (clip.width() + 0.5) - int(clip.width() + 0.5);
    const qreal bottom = (clip.height() + 0.5) - int(clip.height() + 0.5);
    clip.adjust(-left, -top, std::max(left, right), std::max(top, bottom));
    painter->save();
    painter->setPen(pen_);
    painter->setClipRect(clip);
    if (pen_.style() == Qt::SolidLine) {
        // Segment by segment, as a series of solid line is drawn: where two segments meet,
        // each is drawn whole.
        for (qsizetype i = 1; i < placed_.size(); ++i)
            painter->drawLine(placed_[i - 1], placed_[i]);
    } else {
        // One path, along which the pattern of dashes or dots runs on from segment to segment.
        QPainterPath line(placed_.front());
        for (qsizetype i = 1; i < placed_.size(); ++i)
            line.lineTo(placed_[i]);
        painter->drawPath(line);
    }
    painter->restore();
}

} // namespace zephran::ui
