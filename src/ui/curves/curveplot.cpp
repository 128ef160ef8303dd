// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/curves/curveplot.h"

#include "output/commands/curvetext.h"
#include "ui/curves/charttrace.h"
#include "ui/widgets/qttext.h"

#include <QChart>
#include <QGraphicsSimpleTextItem>
#include <QLineSeries>
#include <QLocale>
#include <QValueAxis>

#include <algorithm>
#include <utility>

namespace zephran::ui {

namespace {

const QColor MARKER(200, 30, 30);
const QColor SHADELABEL(70, 90, 120);

std::string sep() { return QLocale::system().decimalPoint().toStdString(); }

TimePlot::Look plotLook(Quantity q, bool bottom) {
    const QuantityLook look = lookOf(q);
    TimePlot::Look l;
    l.name = QString("plot") + QString::fromLatin1(look.title).section(' ', 0, 0);
    l.title = QString::fromLatin1(look.title);
    l.bottom = bottom;
    // Room for the axis labels and the value axis's title whole; the bottom plot also carries
    // the time axis's title.
    l.minimumHeight = bottom ? 170 : 150;
    l.margins = QMargins(0, 4, 8, 0);
    l.markPen = QPen(MARKER, 1.4, Qt::DashLine); // the elapsed time
    l.scaled = true;
    l.cursor = TimePlot::CursorDrawing::OverPicture;
    return l;
}

} // namespace

QuantityLook lookOf(Quantity q) {
    switch (q) {
    case Quantity::Pressure: return {CURVE_PRESSURE, "kgf/cm2 g", QColor(31, 78, 121), true};
    case Quantity::Temperature: return {CURVE_TEMPERATURE, "degC", QColor(165, 42, 42), false};
    case Quantity::GasLeft: return {CURVE_GASLEFT, "kg", QColor(46, 125, 50), true};
    case Quantity::Rate: return {CURVE_RATE, "kg/s", QColor(197, 90, 17), true};
    }
    return {"", "", INK, false};
}

double valueOf(Quantity q, const CurvePoint& p) {
    switch (q) {
    case Quantity::Pressure: return p.pressure;
    case Quantity::Temperature: return p.temperature;
    case Quantity::GasLeft: return p.gasLeft;
    case Quantity::Rate: return p.rate;
    }
    return 0;
}

CurvePlot::CurvePlot(Quantity q, bool bottom, bool labelShade, Hovered hovered)
    : TimePlot(plotLook(q, bottom)), quantity_(q), hovered_(std::move(hovered)) {
    // The curve is a trace over the chart, drawn as a line series would be.
    trace_ = addTrace(QPen(onPlot(lookOf(q).colour), 2.2));
    if (labelShade) {
        shadeLabel_ = new QGraphicsSimpleTextItem(plotChart());
        shadeLabel_->setFont(plotFont(8, true));
        shadeLabel_->setZValue(10);
    }
    coloursChanged();
}

void CurvePlot::coloursChanged() {
    trace_->setPen(QPen(onPlot(lookOf(quantity_).colour), 2.2));
    if (shadeLabel_)
        shadeLabel_->setBrush(onPlot(SHADELABEL, 4.5));
}

void CurvePlot::setCurves(const std::vector<CurvePoint>& pts, const CurveSummary& c,
                          bool withElapsed) {
    double lo = valueOf(quantity_, pts.front()), hi = lo;
    for (const CurvePoint& p : pts) {
        const double v = valueOf(quantity_, p);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // The ranges are set with the series empty: a chart that has been laid out lays every
    // series out again at each change of a range, and the curve has two thousand points. The
    // data goes in once, last.
    QLineSeries* elapsed = markLine();
    trace_->setPoints({});
    elapsed->clear();
    setRanges(lo, hi, lookOf(quantity_).fromZero, c.tdepressMinutes);

    QList<QPointF> line;
    line.reserve(static_cast<qsizetype>(pts.size()));
    for (const CurvePoint& p : pts)
        line.append(at(p.minutes, valueOf(quantity_, p)));
    trace_->setPoints(std::move(line));

    const bool shaded = shadeBetween(c.chokedAtStart ? c.chokedEndMinutes : 0, c.tdepressMinutes);
    shadeTo_ = xScale().plotted(c.tdepressMinutes);
    const double at = xScale().plotted(c.elapsedMinutes);
    if (withElapsed)
        elapsed->replace({QPointF(at, yAxis()->min()), QPointF(at, yAxis()->max())});
    else
        elapsed->clear();
    if (shadeLabel_) {
        shadeLabel_->setText(c.chokedAtStart ? "FLOW NOT CHOKED\nlaw extrapolated"
                                             : "FLOW NOT CHOKED FROM THE START\nlaw extrapolated");
        shadeLabel_->setVisible(shaded);
    }
    // The description a screen reader gives for the plot: its range in words.
    setAccessibleDescription(
        "from " + fromUtf8(significantDigits(valueOf(quantity_, pts.front()), 4, sep())) + " to " +
        fromUtf8(significantDigits(valueOf(quantity_, pts.back()), 4, sep())) + " " +
        QString::fromLatin1(lookOf(quantity_).unit) + " over " +
        fromUtf8(significantDigits(c.tdepressMinutes, 4, sep())) + " min");
    placeItems();
    clearCursor();
}

void CurvePlot::setCursorPoint(const CurvePoint* p) {
    if (p)
        setCursorAt(p->minutes, {{valueOf(quantity_, *p), onPlot(lookOf(quantity_).colour)}});
    else
        setCursorAt(std::nullopt, {});
}

void CurvePlot::hovered(double minutes, const QPoint& global) { hovered_(minutes, global); }

void CurvePlot::placeItems() {
    if (!shadeLabel_)
        return;
    // In the top right-hand corner of the shaded region, where the falling curve is not.
    const QPointF corner = place(QPointF(shadeTo_, yAxis()->max()));
    shadeLabel_->setPos(corner + QPointF(-shadeLabel_->boundingRect().width() - 5, 3));
}

} // namespace zephran::ui
