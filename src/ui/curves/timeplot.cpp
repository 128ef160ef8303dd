// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/curves/timeplot.h"

#include "output/commands/curvetext.h"
#include "output/forms/axisscale.h"
#include "ui/curves/charttrace.h"
#include "ui/curves/plotcolours.h"
#include "ui/widgets/qttext.h"

#include <QAreaSeries>
#include <QChart>
#include <QFrame>
#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QLegend>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStringList>
#include <QValueAxis>

#include <cmath>

namespace zephran::ui {

namespace {

const QColor GRID(222, 222, 222);
const QColor SHADE(120, 144, 176, 56);
const QColor SHADEEDGE(120, 144, 176, 160);

std::string sep() { return QLocale::system().decimalPoint().toStdString(); }

// Whether the axis's labels read its range as it stands: the chart lays the axis out, and no
// two labels at 4 significant digits are the same.
bool readsPlain(const QValueAxis* a, const QLocale& locale) {
    if (!(a->max() - a->min() >= SMALLESTPLAINSPAN))
        return false;
    QStringList labels;
    const int ticks = a->tickCount();
    for (int i = 0; i < ticks; ++i)
        labels << locale.toString(a->min() + (a->max() - a->min()) * i / (ticks - 1), 'g', 4);
    labels.removeDuplicates();
    return labels.size() == ticks;
}

// Gives `trial`, a new axis of no chart, the nice range and ticks for [lo, hi]. Qt picks them
// starting from the axis's tick count, so they are always picked on a new axis: from the ticks
// the plot had before, the same inputs could get other ticks and another range.
void niceRangeOn(QValueAxis& trial, double lo, double hi) {
    trial.setRange(lo, hi);
    trial.applyNiceNumbers();
}

// The scale under which an axis of [lo, hi] with nice ends reads that range: plain where it
// does as it stands. Tried on an axis of its own, apart from any chart.
AxisScale scaleToRead(double lo, double hi, const QLocale& locale) {
    QValueAxis trial;
    niceRangeOn(trial, lo, hi);
    return readsPlain(&trial, locale) ? AxisScale{} : axisScaleFor(lo, hi);
}

// A title of the form "Name (unit)" under the scale, the name above its unit when `stacked`.
QString axisTitle(const QString& title, const AxisScale& s, bool stacked) {
    if (s.plain())
        return stacked ? title.section(" (", 0, 0) + "<br>(" + title.section(" (", 1) : title;
    const QString unit = title.section(" (", 1).chopped(1);
    return fromUtf8(scaledName(toUtf8(title.section(" (", 0, 0)), s, sep())) +
           (stacked ? "<br>(" : " (") + fromUtf8(scaledUnit(toUtf8(unit), s)) + ")";
}

} // namespace

QFont plotFont(double points, bool bold) {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

void setUpPlotView(QChartView* view, int minimumHeight) {
    view->setRenderHint(QPainter::Antialiasing);
    view->setMouseTracking(true);
    view->setFocusPolicy(Qt::StrongFocus);
    view->setFrameShape(QFrame::NoFrame);
    view->setMinimumHeight(minimumHeight);
}

void setUpPlotChart(QChart* chart, const QMargins& margins) {
    chart->setBackgroundRoundness(0);
    chart->setBackgroundBrush(Qt::white);
    chart->setBackgroundPen(Qt::NoPen);
    chart->setDropShadowEnabled(false);
    chart->setMargins(margins);
    chart->setLocalizeNumbers(true);
    chart->setLocale(QLocale::system());
}

void setUpPlotAxes(QValueAxis* x, QValueAxis* y) {
    for (QValueAxis* a : {x, y}) {
        a->setLabelsFont(plotFont(8.5));
        a->setLabelsColor(INK);
        a->setGridLineColor(GRID);
        a->setMinorGridLineVisible(false);
        a->setLinePen(QPen(INK, 1));
        a->setTitleFont(plotFont(9, true));
        a->setTitleBrush(INK);
        a->setLabelFormat("%.4g");
    }
}

int widestLabel(const QValueAxis* y, const QLocale& locale) {
    const QFontMetrics fm(y->labelsFont());
    int widest = 0;
    const int ticks = y->tickCount();
    for (int i = 0; i < ticks; ++i) {
        const double v = y->min() + (y->max() - y->min()) * i / (ticks - 1);
        widest = std::max(widest, fm.horizontalAdvance(locale.toString(v, 'g', 4)));
    }
    return widest;
}

void setChartLeftMargin(QChart* chart, int left) {
    QMargins m = chart->margins();
    if (m.left() == left)
        return;
    m.setLeft(left);
    chart->setMargins(m);
}

bool movesCursor(int key) {
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Home || key == Qt::Key_End;
}

TimePlot::TimePlot(const Look& look)
    // The view takes its chart at construction: one it made itself and then gave up for
    // another would be left undeleted.
    : QChartView(new QChart), title_(look.title), bottom_(look.bottom), scaled_(look.scaled),
      drawing_(look.cursor) {
    setObjectName(look.name);
    // Room for the axis labels and the value axis's title whole (and the legend); the bottom
    // plot also carries the time axis's title.
    setUpPlotView(this, look.minimumHeight);

    chart_ = chart();
    setUpPlotChart(chart_, look.margins);
    QLegend* legend = chart_->legend();
    if (look.legend) {
        legend->setAlignment(Qt::AlignTop);
        legend->setFont(plotFont(7.5));
        legend->setLabelColor(INK);
        legend->setMarkerShape(QLegend::MarkerShapeFromSeries);
    } else {
        legend->hide();
    }

    // The area's two edges are not owned by the area or the chart: the plot owns them.
    shadeUpper_ = new QLineSeries(this);
    shadeLower_ = new QLineSeries(this);
    shade_ = new QAreaSeries(shadeUpper_, shadeLower_);
    shade_->setBrush(SHADE);
    shade_->setPen(QPen(SHADEEDGE, 1));
    mark_ = new QLineSeries;
    mark_->setPen(look.markPen);
    markColour_ = look.markPen.color();
    chart_->addSeries(shade_);
    chart_->addSeries(mark_);

    x_ = new QValueAxis;
    y_ = new QValueAxis;
    setUpPlotAxes(x_, y_);
    // The name above its unit, so that it fits beside a short plot; setRanges gives the scale.
    y_->setTitleText(axisTitle(title_, {}, true));
    if (bottom_)
        x_->setTitleText(QString::fromLatin1(CURVE_TIME));
    // Ticks at round steps inside the time axis's range (setRanges), not spread over it.
    x_->setTickType(QValueAxis::TicksDynamic);
    chart_->addAxis(x_, Qt::AlignBottom);
    chart_->addAxis(y_, Qt::AlignLeft);
    for (QAbstractSeries* s : std::initializer_list<QAbstractSeries*>{shade_, mark_}) {
        s->attachAxis(x_);
        s->attachAxis(y_);
    }

    cursorPen_ = QPen(QColor(60, 60, 60), 1, Qt::DotLine);
    if (drawing_ == CursorDrawing::InChart) {
        cursorLineItem_ = new QGraphicsLineItem(chart_);
        cursorLineItem_->setPen(cursorPen_);
        cursorLineItem_->setZValue(20);
        cursorLineItem_->hide();
    }
    connect(chart_, &QChart::plotAreaChanged, this, [this] {
        placeItems();
        placeCursor();
    });
    // Whatever changes in the chart (data, axes, layout, size) redraws it once into the cache.
    if (drawing_ == CursorDrawing::OverPicture)
        connect(scene(), &QGraphicsScene::changed, this, [this] { cacheValid_ = false; });
    setAccessibleName(title_ + " against time");
    applyColours();
}

QColor TimePlot::onPlot(const QColor& colour, double ratio) const {
    return onSurface(colour, plotColours(palette()), ratio);
}

QColor TimePlot::ink() const { return plotColours(palette()).ink; }

void TimePlot::applyColours() {
    const PlotColours c = plotColours(palette());
    if (chart_->backgroundBrush().color() != c.background)
        chart_->setBackgroundBrush(c.background);
    for (QValueAxis* a : {x_, y_}) {
        if (a->labelsColor() != c.ink) {
            a->setLabelsColor(c.ink);
            a->setLinePen(QPen(c.ink, 1));
            a->setTitleBrush(c.ink);
        }
        if (a->gridLineColor() != c.grid)
            a->setGridLineColor(c.grid);
    }
    if (chart_->legend()->labelColor() != c.ink)
        chart_->legend()->setLabelColor(c.ink);
    QPen mark = mark_->pen();
    if (mark.color() != onPlot(markColour_)) {
        mark.setColor(onPlot(markColour_));
        mark_->setPen(mark);
    }
    cursorPen_.setColor(c.cursor);
    dotEdge_ = c.background;
    if (cursorLineItem_) {
        cursorLineItem_->setPen(cursorPen_);
        for (QGraphicsEllipseItem* d : cursorDotItems_)
            d->setPen(QPen(dotEdge_, 1));
    }
}

void TimePlot::changeEvent(QEvent* event) {
    QChartView::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        applyColours();
        coloursChanged();
    }
}

void TimePlot::setRanges(double lo, double hi, bool fromZero, double endMinutes,
                         const std::function<void()>& emptied) {
    if (fromZero && lo > 0)
        lo = 0;
    if (!(hi > lo))
        hi = lo + 1; // a flat or single-point curve still gets an axis
    const double end = endMinutes > 0 ? endMinutes : 1;
    if (scaled_) {
        const QLocale locale = chart_->locale();
        yScale_ = scaleToRead(lo, hi, locale);
        xScale_ = scaleToRead(0, end, locale);
        // The name above its unit, so that it fits beside a short plot.
        y_->setTitleText(axisTitle(title_, yScale_, true));
        if (bottom_)
            x_->setTitleText(axisTitle(QString::fromLatin1(CURVE_TIME), xScale_, false));
    }
    // The nice range of the values is worked out on an axis of no chart.
    QValueAxis niceY;
    niceRangeOn(niceY, yScale_.plotted(lo), yScale_.plotted(hi));
    // The time axis ends where the curves do, its ticks at round steps from the start.
    const double start = xScale_.plotted(0), stop = xScale_.plotted(end);
    const double step = tickStep(stop - start);
    const bool newY = y_->min() != niceY.min() || y_->max() != niceY.max() ||
                      y_->tickCount() != niceY.tickCount();
    const bool newX = x_->min() != start || x_->max() != stop || x_->tickInterval() != step ||
                      x_->tickAnchor() != start;
    if ((newY || newX) && emptied)
        emptied();
    if (newY) {
        y_->setTickCount(niceY.tickCount());
        y_->setRange(niceY.min(), niceY.max());
    }
    if (newX) {
        x_->setTickAnchor(start);
        x_->setTickInterval(step);
        x_->setRange(start, stop);
    }
}

bool TimePlot::shadeBetween(double fromMinutes, double toMinutes) {
    const double from = xScale_.plotted(fromMinutes);
    const double to = xScale_.plotted(toMinutes);
    if (!(to > from)) {
        hideShade();
        return false;
    }
    shadeUpper_->replace({QPointF(from, y_->max()), QPointF(to, y_->max())});
    shadeLower_->replace({QPointF(from, y_->min()), QPointF(to, y_->min())});
    shade_->show();
    return true;
}

void TimePlot::hideShade() { shade_->hide(); }

ChartTrace* TimePlot::addTrace(const QPen& pen) { return new ChartTrace(chart_, x_, y_, pen); }

void TimePlot::addOnAxes(QAbstractSeries* series) {
    chart_->addSeries(series);
    series->attachAxis(x_);
    series->attachAxis(y_);
}

QPointF TimePlot::at(double minutes, double value) const {
    return QPointF(xScale_.plotted(minutes), yScale_.plotted(value));
}

QPointF TimePlot::place(const QPointF& plotted) const {
    return chart_->mapToPosition(plotted, shade_);
}

int TimePlot::labelWidth() const { return widestLabel(y_, chart_->locale()); }

void TimePlot::setLeftMargin(int left) { setChartLeftMargin(chart_, left); }

void TimePlot::setCursorAt(std::optional<double> minutes, std::vector<CursorDot> dots) {
    // The first move after a change of the chart draws the chart once into the cache; the
    // moves after it repaint from there.
    if (drawing_ == CursorDrawing::OverPicture && !cacheFresh() && cacheUsable() && isVisible())
        refreshCache();
    cursorMinutes_ = minutes;
    if (minutes)
        cursorDots_ = std::move(dots);
    placeCursor();
}

void TimePlot::setExporting(bool exporting) {
    exporting_ = exporting;
    drawn_ = exporting;
    if (drawing_ != CursorDrawing::InChart)
        return;
    if (exporting) {
        cursorLineItem_->hide();
        for (QGraphicsEllipseItem* d : cursorDotItems_)
            d->hide();
    } else {
        placeCursor();
    }
}

void TimePlot::clearCursor() {
    cursorMinutes_.reset();
    placeCursor();
}

void TimePlot::placeCursor() {
    if (drawing_ == CursorDrawing::InChart) {
        if (exporting_)
            return; // placed once the export is done
        while (cursorDotItems_.size() < cursorDots_.size()) {
            auto* dot = new QGraphicsEllipseItem(-DOT / 2, -DOT / 2, DOT, DOT, chart_);
            dot->setPen(QPen(dotEdge_, 1));
            dot->setZValue(21);
            cursorDotItems_.push_back(dot);
        }
        if (!cursorMinutes_) {
            cursorLineItem_->hide();
            for (QGraphicsEllipseItem* d : cursorDotItems_)
                d->hide();
            return;
        }
        const double x = xScale_.plotted(*cursorMinutes_);
        cursorLineItem_->setLine(
            QLineF(place(QPointF(x, y_->max())), place(QPointF(x, y_->min()))));
        cursorLineItem_->show();
        for (std::size_t i = 0; i < cursorDotItems_.size(); ++i) {
            QGraphicsEllipseItem* d = cursorDotItems_[i];
            if (i >= cursorDots_.size() || !cursorDots_[i].value) {
                d->hide();
                continue;
            }
            if (cursorDots_[i].colour.isValid())
                d->setBrush(cursorDots_[i].colour);
            d->setPos(place(at(*cursorMinutes_, *cursorDots_[i].value)));
            d->show();
        }
        return;
    }
    const QRect before = cursorBounds();
    cursorShown_ = cursorMinutes_.has_value();
    if (cursorShown_) {
        const double x = xScale_.plotted(*cursorMinutes_);
        cursorLine_ = QLineF(place(QPointF(x, y_->max())), place(QPointF(x, y_->min())));
        drawnDots_.resize(cursorDots_.size());
        for (std::size_t i = 0; i < cursorDots_.size(); ++i) {
            const CursorDot& d = cursorDots_[i];
            drawnDots_[i].shown = d.value.has_value();
            if (d.value)
                drawnDots_[i].at = place(at(*cursorMinutes_, *d.value));
            if (d.colour.isValid())
                drawnDots_[i].brush = d.colour;
        }
    }
    const QRect after = cursorBounds();
    if (after != before)
        viewport()->update(QRegion(before).united(after));
}

QTransform TimePlot::chartToViewport() const {
    return chart_->sceneTransform() * viewportTransform();
}

QRect TimePlot::cursorBounds() const {
    if (!cursorShown_)
        return {};
    const QTransform t = chartToViewport();
    // The pen's width and a pixel of antialiasing round the line and the dots.
    QRectF drawn = t.mapRect(QRectF(cursorLine_.p1(), cursorLine_.p2()).normalized());
    for (const DrawnDot& d : drawnDots_)
        if (d.shown)
            drawn =
                drawn.united(t.mapRect(QRectF(d.at - QPointF(DOT / 2, DOT / 2), QSizeF(DOT, DOT))));
    return drawn.toAlignedRect().adjusted(-3, -3, 3, 3);
}

bool TimePlot::cacheUsable() const {
    // At a fractional scale a picture of the chart would not fall on the same device pixels
    // as the chart drawn in place: there the chart is drawn in place, the cursor over it.
    const qreal ratio = viewport()->devicePixelRatioF();
    return ratio == std::round(ratio);
}

bool TimePlot::cacheFresh() const {
    const qreal ratio = viewport()->devicePixelRatioF();
    return cacheUsable() && cacheValid_ &&
           cache_.size() == (QSizeF(viewport()->size()) * ratio).toSize();
}

void TimePlot::refreshCache() {
    // The chart as the view draws it, without the cursor.
    QWidget* port = viewport();
    const qreal ratio = port->devicePixelRatioF();
    cache_ = QPixmap((QSizeF(port->size()) * ratio).toSize());
    cache_.setDevicePixelRatio(ratio);
    // Opaque, as the window's own surface: edges blend into it as they do there.
    cache_.fill(port->palette().color(port->backgroundRole()));
    paintingCache_ = true;
    port->render(&cache_, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    paintingCache_ = false;
    cacheValid_ = true;
}

void TimePlot::paintEvent(QPaintEvent* event) {
    if (drawing_ == CursorDrawing::InChart) {
        QChartView::paintEvent(event);
        return;
    }
    if (paintingCache_ || drawn_ || !cacheFresh()) {
        // The chart itself: while the cache is made, for a drawing, or when the cache is out
        // of date.
        QChartView::paintEvent(event);
        if (paintingCache_)
            return;
    } else {
        QPainter p(viewport());
        p.drawPixmap(QPoint(0, 0), cache_);
    }
    QPainter p(viewport());
    if (!cursorShown_ || exporting_)
        return;
    // As the view draws an item of the chart: its hints, in the chart's coordinates.
    p.setRenderHints(renderHints());
    const QTransform t = chartToViewport();
    p.setTransform(t);
    p.setPen(cursorPen_);
    p.setBrush(Qt::NoBrush);
    p.drawLine(cursorLine_);
    bool first = true;
    for (const DrawnDot& d : drawnDots_) {
        if (!d.shown)
            continue;
        if (!first)
            p.setTransform(t);
        first = false;
        p.translate(d.at);
        p.setPen(QPen(dotEdge_, 1));
        p.setBrush(d.brush);
        p.drawEllipse(QRectF(-DOT / 2, -DOT / 2, DOT, DOT));
    }
}

void TimePlot::mouseMoveEvent(QMouseEvent* event) {
    QChartView::mouseMoveEvent(event);
    const QPointF pos = chart_->mapFromScene(mapToScene(event->position().toPoint()));
    if (!chart_->plotArea().adjusted(-4, 0, 4, 0).contains(pos))
        return;
    const double x = chart_->mapToValue(pos, shade_).x();
    hovered(scaled_ ? xScale_.value(x) : x, event->globalPosition().toPoint());
}

void TimePlot::keyPressEvent(QKeyEvent* event) {
    if (movesCursor(event->key()))
        event->ignore(); // the window moves the cursor
    else
        QChartView::keyPressEvent(event);
}

} // namespace zephran::ui
