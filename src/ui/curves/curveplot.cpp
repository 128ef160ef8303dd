// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/curves/curveplot.h"

#include "output/commands/curvetext.h"
#include "output/forms/axisscale.h"
#include "ui/curves/charttrace.h"
#include "ui/widgets/qttext.h"

#include <QAreaSeries>
#include <QChart>
#include <QFrame>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QKeyEvent>
#include <QLineSeries>
#include <QLocale>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <utility>

namespace zephran::ui {

namespace {

const QColor GRID(222, 222, 222);
const QColor SHADE(120, 144, 176, 56);
const QColor SHADEEDGE(120, 144, 176, 160);
const QColor MARKER(200, 30, 30);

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

QuantityLook lookOf(Quantity q) {
    switch (q) {
    case Quantity::Pressure: return {CURVE_PRESSURE, "kgf/cm2 g", QColor(31, 78, 121), true};
    case Quantity::Temperature: return {CURVE_TEMPERATURE, "degC", QColor(165, 42, 42), false};
    case Quantity::GasLeft: return {CURVE_GASLEFT, "kg", QColor(46, 125, 50), true};
    case Quantity::Rate: return {CURVE_RATE, "kg/s", QColor(197, 90, 17), true};
    }
    return {"", "", INK, false};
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
    // The view takes its chart at construction: one it made itself and then gave up for
    // another would be left undeleted.
    : QChartView(new QChart), quantity_(q), bottom_(bottom), hovered_(std::move(hovered)) {
    const QuantityLook look = lookOf(q);
    setObjectName(QString("plot") + QString::fromLatin1(look.title).section(' ', 0, 0));
    // Room for the axis labels and the value axis's title whole; the bottom plot also carries
    // the time axis's title.
    setUpPlotView(this, bottom_ ? 170 : 150);

    chart_ = chart();
    setUpPlotChart(chart_, QMargins(0, 4, 8, 0));
    chart_->legend()->hide();

    // The series carry no names: the legend that would show them is hidden, and it would
    // still lay each name out at every resize. The area's two edges are not owned by the
    // area or the chart: the plot owns them.
    shadeUpper_ = new QLineSeries(this);
    shadeLower_ = new QLineSeries(this);
    shade_ = new QAreaSeries(shadeUpper_, shadeLower_);
    shade_->setBrush(SHADE);
    shade_->setPen(QPen(SHADEEDGE, 1));
    elapsed_ = new QLineSeries;
    elapsed_->setPen(QPen(MARKER, 1.4, Qt::DashLine));
    chart_->addSeries(shade_);
    chart_->addSeries(elapsed_);

    x_ = new QValueAxis;
    y_ = new QValueAxis;
    setUpPlotAxes(x_, y_);
    // The name above its unit, so that it fits beside a short plot; setCurves gives the scale.
    const QString title = QString::fromLatin1(look.title);
    y_->setTitleText(axisTitle(title, {}, true));
    if (bottom_)
        x_->setTitleText(QString::fromLatin1(CURVE_TIME));
    chart_->addAxis(x_, Qt::AlignBottom);
    chart_->addAxis(y_, Qt::AlignLeft);
    for (QAbstractSeries* s : std::initializer_list<QAbstractSeries*>{shade_, elapsed_}) {
        s->attachAxis(x_);
        s->attachAxis(y_);
    }
    // The curve is a trace over the chart, drawn as a line series would be.
    trace_ = new ChartTrace(chart_, x_, y_, QPen(look.colour, 2.2));

    cursorPen_ = QPen(QColor(60, 60, 60), 1, Qt::DotLine);
    dotBrush_ = look.colour;
    if (labelShade) {
        shadeLabel_ = new QGraphicsSimpleTextItem(chart_);
        shadeLabel_->setFont(plotFont(8, true));
        shadeLabel_->setBrush(QColor(70, 90, 120));
        shadeLabel_->setZValue(10);
    }
    connect(chart_, &QChart::plotAreaChanged, this, [this] {
        placeShadeLabel();
        placeCursor();
    });
    // Whatever changes in the chart (data, axes, layout, size) redraws it once into the cache.
    connect(scene(), &QGraphicsScene::changed, this, [this] { cacheValid_ = false; });
    setAccessibleName(QString::fromLatin1(look.title) + " against time");
}

void CurvePlot::setCurves(const std::vector<CurvePoint>& pts, const CurveSummary& c,
                          bool withElapsed) {
    double lo = valueOf(quantity_, pts.front()), hi = lo;
    for (const CurvePoint& p : pts) {
        const double v = valueOf(quantity_, p);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    if (lookOf(quantity_).fromZero && lo > 0)
        lo = 0;
    if (!(hi > lo))
        hi = lo + 1; // a flat or single-point curve still gets an axis
    const double end = c.tdepressMinutes > 0 ? c.tdepressMinutes : 1;
    const QLocale locale = chart_->locale();
    yScale_ = scaleToRead(lo, hi, locale);
    xScale_ = scaleToRead(0, end, locale);
    const QString title = QString::fromLatin1(lookOf(quantity_).title);
    // The name above its unit, so that it fits beside a short plot.
    y_->setTitleText(axisTitle(title, yScale_, true));
    if (bottom_)
        x_->setTitleText(axisTitle(QString::fromLatin1(CURVE_TIME), xScale_, false));

    QList<QPointF> line;
    line.reserve(static_cast<qsizetype>(pts.size()));
    for (const CurvePoint& p : pts)
        line.append(at(p.minutes, valueOf(quantity_, p)));
    // The nice ranges are worked out on axes of no chart and set with the series empty: a chart
    // that has been laid out lays every series out again at each change of a range, and the
    // curve has two thousand points. The data goes in once, last.
    QValueAxis niceY, niceX;
    niceRangeOn(niceY, yScale_.plotted(lo), yScale_.plotted(hi));
    niceRangeOn(niceX, xScale_.plotted(0), xScale_.plotted(end));
    trace_->setPoints({});
    for (QLineSeries* s : {shadeUpper_, shadeLower_, elapsed_})
        s->clear();
    for (auto [axis, nice] : {std::pair{y_, &niceY}, std::pair{x_, &niceX}}) {
        axis->setTickCount(nice->tickCount());
        axis->setRange(nice->min(), nice->max());
    }
    trace_->setPoints(std::move(line));

    const double from = xScale_.plotted(c.chokedAtStart ? c.chokedEndMinutes : 0);
    const double to = xScale_.plotted(c.tdepressMinutes);
    if (to > from) {
        shadeUpper_->replace({QPointF(from, y_->max()), QPointF(to, y_->max())});
        shadeLower_->replace({QPointF(from, y_->min()), QPointF(to, y_->min())});
        shade_->show();
    } else {
        shade_->hide();
    }
    shadeTo_ = to;
    const double elapsed = xScale_.plotted(c.elapsedMinutes);
    if (withElapsed)
        elapsed_->replace({QPointF(elapsed, y_->min()), QPointF(elapsed, y_->max())});
    else
        elapsed_->clear();
    if (shadeLabel_) {
        shadeLabel_->setText(c.chokedAtStart ? "FLOW NOT CHOKED\nlaw extrapolated"
                                             : "FLOW NOT CHOKED FROM THE START\nlaw extrapolated");
        shadeLabel_->setVisible(to > from);
    }
    // The description a screen reader gives for the plot: its range in words.
    setAccessibleDescription(
        "from " + fromUtf8(significantDigits(valueOf(quantity_, pts.front()), 4, sep())) + " to " +
        fromUtf8(significantDigits(valueOf(quantity_, pts.back()), 4, sep())) + " " +
        QString::fromLatin1(lookOf(quantity_).unit) + " over " +
        fromUtf8(significantDigits(c.tdepressMinutes, 4, sep())) + " min");
    cursor_.reset();
    placeShadeLabel();
    placeCursor();
}

QPointF CurvePlot::at(double minutes, double value) const {
    return QPointF(xScale_.plotted(minutes), yScale_.plotted(value));
}

int CurvePlot::labelWidth() const { return widestLabel(y_, chart_->locale()); }

void CurvePlot::setLeftMargin(int left) { setChartLeftMargin(chart_, left); }

void CurvePlot::setCursorPoint(const CurvePoint* p) {
    // The first move after a change of the chart draws the chart once into the cache; the
    // moves after it repaint from there.
    if (!cacheFresh() && cacheUsable() && isVisible())
        refreshCache();
    if (p)
        cursor_ = *p;
    else
        cursor_.reset();
    placeShadeLabel();
    placeCursor();
}

void CurvePlot::mouseMoveEvent(QMouseEvent* event) {
    QChartView::mouseMoveEvent(event);
    const QPointF at = chart_->mapFromScene(mapToScene(event->position().toPoint()));
    if (!chart_->plotArea().adjusted(-4, 0, 4, 0).contains(at))
        return;
    const QString text = hovered_(xScale_.value(chart_->mapToValue(at, elapsed_).x()));
    QToolTip::showText(event->globalPosition().toPoint(), text, this);
}

void CurvePlot::keyPressEvent(QKeyEvent* event) {
    if (movesCursor(event->key()))
        event->ignore(); // the window moves the cursor
    else
        QChartView::keyPressEvent(event);
}

void CurvePlot::placeShadeLabel() {
    if (!shadeLabel_)
        return;
    // In the top right-hand corner of the shaded region, where the falling curve is not.
    const QPointF corner = chart_->mapToPosition(QPointF(shadeTo_, y_->max()), elapsed_);
    shadeLabel_->setPos(corner + QPointF(-shadeLabel_->boundingRect().width() - 5, 3));
}

void CurvePlot::placeCursor() {
    const QRect before = cursorBounds();
    cursorShown_ = cursor_.has_value();
    if (cursorShown_) {
        const double x = xScale_.plotted(cursor_->minutes);
        cursorLine_ = QLineF(chart_->mapToPosition(QPointF(x, y_->max()), elapsed_),
                             chart_->mapToPosition(QPointF(x, y_->min()), elapsed_));
        cursorDot_ =
            chart_->mapToPosition(at(cursor_->minutes, valueOf(quantity_, *cursor_)), elapsed_);
    }
    const QRect after = cursorBounds();
    if (after != before)
        viewport()->update(QRegion(before).united(after));
}

QTransform CurvePlot::chartToViewport() const {
    return chart_->sceneTransform() * viewportTransform();
}

QRect CurvePlot::cursorBounds() const {
    if (!cursorShown_)
        return {};
    const QTransform t = chartToViewport();
    // The pen's width and a pixel of antialiasing round the line and the dot.
    const QRectF line = t.mapRect(QRectF(cursorLine_.p1(), cursorLine_.p2()).normalized());
    const QRectF dot = t.mapRect(QRectF(cursorDot_ - QPointF(DOT / 2, DOT / 2), QSizeF(DOT, DOT)));
    return line.united(dot).toAlignedRect().adjusted(-3, -3, 3, 3);
}

bool CurvePlot::cacheUsable() const {
    // At a fractional scale a picture of the chart would not fall on the same device pixels
    // as the chart drawn in place: there the chart is drawn in place, the cursor over it.
    const qreal ratio = viewport()->devicePixelRatioF();
    return ratio == std::round(ratio);
}

bool CurvePlot::cacheFresh() const {
    const qreal ratio = viewport()->devicePixelRatioF();
    return cacheUsable() && cacheValid_ &&
           cache_.size() == (QSizeF(viewport()->size()) * ratio).toSize();
}

void CurvePlot::refreshCache() {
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

void CurvePlot::paintEvent(QPaintEvent* event) {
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
    if (!cursorShown_)
        return;
    // As the view draws an item of the chart: its hints, in the chart's coordinates.
    p.setRenderHints(renderHints());
    p.setTransform(chartToViewport());
    p.setPen(cursorPen_);
    p.setBrush(Qt::NoBrush);
    p.drawLine(cursorLine_);
    p.translate(cursorDot_);
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(dotBrush_);
    p.drawEllipse(QRectF(-DOT / 2, -DOT / 2, DOT, DOT));
}

} // namespace zephran::ui
