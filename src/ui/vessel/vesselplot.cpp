// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/vessel/vesselplot.h"

#include "ui/curves/charttrace.h"
#include "ui/curves/curveplot.h"

#include <QAreaSeries>
#include <QChart>
#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsSimpleTextItem>
#include <QKeyEvent>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QMouseEvent>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>

namespace zephran::ui {

namespace {

const QColor SHADE(120, 144, 176, 56);
const QColor SHADEEDGE(120, 144, 176, 160);
const QColor LIMIT(30, 90, 200);

} // namespace

VesselPlot::VesselPlot(const QString& name, const QString& title, bool bottom, Hovered hovered)
    : QChartView(new QChart), hovered_(std::move(hovered)) {
    setObjectName(name);
    // Room for the legend, the axis labels and the value axis's title whole; the bottom plot
    // also carries the time axis's title.
    setUpPlotView(this, bottom ? 185 : 165);
    setMinimumWidth(400); // its legend of three curves whole

    chart_ = chart();
    setUpPlotChart(chart_, QMargins(0, 0, 8, 0));
    QLegend* legend = chart_->legend();
    legend->setAlignment(Qt::AlignTop);
    legend->setFont(plotFont(7.5));
    legend->setLabelColor(INK);
    legend->setMarkerShape(QLegend::MarkerShapeFromSeries);

    shadeUpper_ = new QLineSeries(this);
    shadeLower_ = new QLineSeries(this);
    shade_ = new QAreaSeries(shadeUpper_, shadeLower_);
    shade_->setBrush(SHADE);
    shade_->setPen(QPen(SHADEEDGE, 1));
    limit_ = new QLineSeries;
    limit_->setPen(QPen(LIMIT, 1.4, Qt::DashDotLine));
    chart_->addSeries(shade_);
    chart_->addSeries(limit_);

    x_ = new QValueAxis;
    y_ = new QValueAxis;
    setUpPlotAxes(x_, y_);
    y_->setTitleText(title.section(" (", 0, 0) + "<br>(" + title.section(" (", 1));
    if (bottom)
        x_->setTitleText("Time after the start of the leak (min)");
    chart_->addAxis(x_, Qt::AlignBottom);
    chart_->addAxis(y_, Qt::AlignLeft);
    for (QAbstractSeries* s : std::initializer_list<QAbstractSeries*>{shade_, limit_}) {
        s->attachAxis(x_);
        s->attachAxis(y_);
    }

    cursorLine_ = new QGraphicsLineItem(chart_);
    cursorLine_->setPen(QPen(QColor(60, 60, 60), 1, Qt::DotLine));
    cursorLine_->setZValue(20);
    cursorLine_->hide();
    staleLabel_ = new QGraphicsSimpleTextItem("OUT OF DATE: the inputs have changed", chart_);
    staleLabel_->setFont(plotFont(10, true));
    staleLabel_->setBrush(QColor(170, 40, 40));
    staleLabel_->setZValue(30);
    staleLabel_->hide();
    connect(chart_, &QChart::plotAreaChanged, this, [this] { placeItems(); });
    setAccessibleName(title + " against time");
}

void VesselPlot::setContent(const Content& content) {
    content_ = content;
    double lo = 0, hi = 0;
    bool any = false;
    const auto take = [&](double v) {
        if (!any) {
            lo = hi = v;
            any = true;
        }
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    };
    // The value range first, with the curves emptied: every change of an axis's range lays out
    // each curve again, and a curve of hundreds of points is costly to lay out.
    for (const Curve& c : content.curves)
        for (const QPointF& p : c.points)
            take(p.y());
    for (const Mark& m : content.marks)
        take(m.at.y());
    if (content.limit)
        take(*content.limit);
    if (!any)
        hi = 1;
    if (content.fromZero && lo > 0)
        lo = 0;
    if (!(hi > lo))
        hi = lo + 1;
    // The nice ranges worked out on axes of no chart, and set only where they differ: a range
    // set lays the axis's labels and title out again.
    QValueAxis niceY, niceX;
    niceY.setRange(lo, hi);
    niceY.applyNiceNumbers();
    niceX.setRange(0, content.endMinutes > 0 ? content.endMinutes : 1);
    niceX.applyNiceNumbers();
    const auto differs = [](const QValueAxis* a, const QValueAxis& b) {
        return a->min() != b.min() || a->max() != b.max() || a->tickCount() != b.tickCount();
    };
    const bool newY = differs(y_, niceY), newX = differs(x_, niceX);
    if (newY || newX) {
        for (ChartTrace* t : traces_)
            t->setPoints({});
        for (QScatterSeries* s : marks_)
            s->clear();
    }
    if (newY) {
        y_->setTickCount(niceY.tickCount());
        y_->setRange(niceY.min(), niceY.max());
    }
    if (newX) {
        x_->setTickCount(niceX.tickCount());
        x_->setRange(niceX.min(), niceX.max());
    }

    // Each curve is a series for the legend, which draws its entry from the series' name and
    // pen, and a trace over the chart, which draws the curve: the series stays empty and
    // hidden, and its entry is shown below.
    while (lines_.size() < content.curves.size()) {
        auto* s = new QLineSeries;
        chart_->addSeries(s);
        s->attachAxis(x_);
        s->attachAxis(y_);
        s->hide();
        lines_.push_back(s);
        traces_.push_back(new ChartTrace(chart_, x_, y_, s->pen()));
    }
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        QLineSeries* s = lines_[i];
        ChartTrace* t = traces_[i];
        if (i >= content.curves.size()) {
            t->hide();
            continue;
        }
        const Curve& c = content.curves[i];
        if (s->name() != c.name)
            s->setName(c.name);
        const QPen pen(c.colour, c.width, c.style);
        if (s->pen() != pen)
            s->setPen(pen);
        t->setPen(pen);
        t->setPoints(c.points);
        t->show();
    }
    while (marks_.size() < content.marks.size()) {
        auto* s = new QScatterSeries;
        s->setMarkerSize(9);
        s->setBorderColor(Qt::white);
        chart_->addSeries(s);
        s->attachAxis(x_);
        s->attachAxis(y_);
        marks_.push_back(s);
    }
    for (std::size_t i = 0; i < marks_.size(); ++i) {
        QScatterSeries* s = marks_[i];
        if (i >= content.marks.size()) {
            s->hide();
            continue;
        }
        const Mark& m = content.marks[i];
        s->setColor(m.colour);
        s->replace(QList<QPointF>{m.at});
        s->show();
    }

    if (content.notChoked && content.notChoked->second > content.notChoked->first) {
        const auto [from, to] = *content.notChoked;
        shadeUpper_->replace({QPointF(from, y_->max()), QPointF(to, y_->max())});
        shadeLower_->replace({QPointF(from, y_->min()), QPointF(to, y_->min())});
        shade_->show();
    } else {
        shade_->hide();
    }
    if (content.limit) {
        limit_->setName(content.limitName);
        limit_->replace({QPointF(x_->min(), *content.limit), QPointF(x_->max(), *content.limit)});
        limit_->show();
    } else {
        limit_->clear();
        limit_->hide();
    }
    // The legend names the curves and the limit line; the shaded region is named in the
    // picture's key, and each marked point carries its own label. The series of those two have
    // no names: their entries are hidden, and the legend would still lay a name out.
    for (QLegendMarker* m : chart_->legend()->markers()) {
        const auto curve = std::find(lines_.begin(), lines_.end(), m->series());
        m->setVisible(curve != lines_.end()
                          ? traces_[static_cast<std::size_t>(curve - lines_.begin())]->isVisible()
                          : m->series()->isVisible() && m->series() != shade_ &&
                                m->series()->type() != QAbstractSeries::SeriesTypeScatter);
    }
    while (markLabels_.size() < content.marks.size()) {
        auto* label = new QGraphicsSimpleTextItem(chart_);
        label->setFont(plotFont(7.5, true));
        label->setZValue(12);
        markLabels_.push_back(label);
    }
    for (std::size_t i = 0; i < markLabels_.size(); ++i) {
        const bool shown = i < content.marks.size();
        markLabels_[i]->setVisible(shown);
        if (shown) {
            markLabels_[i]->setText(content.marks[i].name);
            markLabels_[i]->setBrush(content.marks[i].colour);
        }
    }
    cursorMinutes_.reset();
    placeItems();
}

void VesselPlot::setOutOfDate(bool outOfDate) {
    outOfDate_ = outOfDate;
    for (QLineSeries* s : lines_)
        s->setOpacity(outOfDate ? 0.35 : 1.0);
    for (ChartTrace* t : traces_)
        t->setOpacity(outOfDate ? 0.35 : 1.0);
    for (QScatterSeries* s : marks_)
        s->setOpacity(outOfDate ? 0.35 : 1.0);
    staleLabel_->setVisible(outOfDate);
    placeItems();
}

void VesselPlot::setCursor(std::optional<double> minutes,
                           const std::vector<std::optional<double>>& values) {
    cursorMinutes_ = minutes;
    cursorValues_ = values;
    placeItems();
}

int VesselPlot::labelWidth() const { return widestLabel(y_, chart_->locale()); }

void VesselPlot::setLeftMargin(int left) { setChartLeftMargin(chart_, left); }

std::vector<std::pair<QPointF, QRectF>> VesselPlot::markPlaces() const {
    std::vector<std::pair<QPointF, QRectF>> places;
    for (std::size_t i = 0; i < markLabels_.size() && i < content_.marks.size(); ++i)
        places.emplace_back(chart_->mapToPosition(content_.marks[i].at, shade_),
                            markLabels_[i]->mapRectToParent(markLabels_[i]->boundingRect()));
    return places;
}

void VesselPlot::mouseMoveEvent(QMouseEvent* event) {
    QChartView::mouseMoveEvent(event);
    const QPointF at = chart_->mapFromScene(mapToScene(event->position().toPoint()));
    if (!chart_->plotArea().adjusted(-4, 0, 4, 0).contains(at) || !hovered_)
        return;
    hovered_(chart_->mapToValue(at, shade_).x());
}

void VesselPlot::keyPressEvent(QKeyEvent* event) {
    if (movesCursor(event->key()))
        event->ignore(); // the window moves the cursor
    else
        QChartView::keyPressEvent(event);
}

void VesselPlot::placeItems() {
    const QRectF area = chart_->plotArea();
    staleLabel_->setPos(area.center() - staleLabel_->boundingRect().center());
    std::vector<QRectF> placed;
    for (std::size_t i = 0; i < markLabels_.size() && i < content_.marks.size(); ++i) {
        // Beside its dot, to its right, or to its left where the plot area ends first. Below the
        // dot: the marks are lowest points, and no part of their curve lies below them. Above
        // it where the plot area ends below, or where a label placed before it is in the way.
        // Kept inside the plot area.
        const QPointF dot = chart_->mapToPosition(content_.marks[i].at, shade_);
        const QRectF box = markLabels_[i]->boundingRect();
        QPointF at = dot + QPointF(6, 2);
        if (at.x() + box.width() + 2 > area.right())
            at.setX(dot.x() - 6 - box.width());
        at.setX(std::clamp(at.x(), area.left() + 2, area.right() - box.width() - 2));
        const auto inTheWay = [&placed, &box](const QPointF& p) {
            return std::any_of(placed.begin(), placed.end(), [&](const QRectF& r) {
                return r.intersects(QRectF(p, box.size()));
            });
        };
        if (at.y() + box.height() > area.bottom() || inTheWay(at))
            at.setY(dot.y() - box.height() - 2);
        at.setY(std::clamp(at.y(), area.top(), area.bottom() - box.height()));
        markLabels_[i]->setPos(at);
        placed.emplace_back(at, box.size());
    }
    while (cursorDots_.size() < cursorValues_.size()) {
        auto* dot = new QGraphicsEllipseItem(-3.5, -3.5, 7, 7, chart_);
        dot->setPen(QPen(Qt::white, 1));
        dot->setZValue(21);
        cursorDots_.push_back(dot);
    }
    if (!cursorMinutes_) {
        cursorLine_->hide();
        for (QGraphicsEllipseItem* d : cursorDots_)
            d->hide();
        return;
    }
    const QPointF top = chart_->mapToPosition(QPointF(*cursorMinutes_, y_->max()), shade_);
    const QPointF foot = chart_->mapToPosition(QPointF(*cursorMinutes_, y_->min()), shade_);
    cursorLine_->setLine(QLineF(top, foot));
    cursorLine_->show();
    for (std::size_t i = 0; i < cursorDots_.size(); ++i) {
        QGraphicsEllipseItem* d = cursorDots_[i];
        if (i >= cursorValues_.size() || !cursorValues_[i]) {
            d->hide();
            continue;
        }
        if (i < content_.curves.size())
            d->setBrush(content_.curves[i].colour);
        d->setPos(chart_->mapToPosition(QPointF(*cursorMinutes_, *cursorValues_[i]), shade_));
        d->show();
    }
}

} // namespace zephran::ui
