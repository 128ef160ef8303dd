// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/curves.h"
#include "output/forms/axisscale.h"

#include <QBrush>
#include <QChartView>
#include <QColor>
#include <QFont>
#include <QLineF>
#include <QLocale>
#include <QMargins>
#include <QPen>
#include <QPixmap>
#include <QString>
#include <QTransform>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

class QAreaSeries;
class QChart;
class QGraphicsSimpleTextItem;
class QLineSeries;
class QValueAxis;

namespace zephran::ui {

class ChartTrace;

// The ink of the curves picture: its text, axes and labels.
inline const QColor INK(32, 32, 32);

// The picture's font, Liberation Sans (or what stands in for it) at `points`.
QFont plotFont(double points, bool bold = false);

// The four quantities plotted against time.
enum class Quantity { Pressure, Temperature, GasLeft, Rate };

struct QuantityLook {
    const char* title; // the plot's title with its unit, from curvetext.h
    const char* unit;
    QColor colour;
    bool fromZero; // the value axis starts at 0
};

QuantityLook lookOf(Quantity q);

// What the plots of the curves windows share.
//
// The view's own set-up: antialiased, tracking the mouse, focusable, frameless.
void setUpPlotView(QChartView* view, int minimumHeight);
// A white, square, shadowless chart with the given margins, numbers in the system's locale.
void setUpPlotChart(QChart* chart, const QMargins& margins);
// The axes' fonts, colours and grid, labels at 4 significant digits.
void setUpPlotAxes(QValueAxis* x, QValueAxis* y);
// The width of the widest label of the value axis, as the axis writes its labels.
int widestLabel(const QValueAxis* y, const QLocale& locale);
// Sets the chart's left margin; nothing when it is that already.
void setChartLeftMargin(QChart* chart, int left);
// Gives each plot the left margin that starts its plot area where the plot of the widest
// value labels starts its own.
template <class Plots> void alignLeftEdges(const Plots& plots) {
    int widest = 0;
    for (auto* p : plots)
        widest = std::max(widest, p->labelWidth());
    for (auto* p : plots)
        p->setLeftMargin(widest - p->labelWidth());
}
// Whether a key is the window's to move the cursor with, not the plot's.
bool movesCursor(int key);

// The plotted value of a point: a choice of field, no arithmetic.
double valueOf(Quantity q, const CurvePoint& p);

// One of the four plots: a value against the time in minutes, the region after the end of
// choked flow shaded, the elapsed-time marker and the cursor.
//
// The chart is drawn once into a picture of its own and shown from there; the cursor (a
// dotted line and a dot) is drawn over that picture. A cursor move repaints only the strips
// where the cursor was and is, from the picture, and never redraws the chart; any change of
// the chart itself redraws the picture.
class CurvePlot : public QChartView {
public:
    // Called with the time in minutes under the mouse; returns the text of the tooltip shown
    // there.
    using Hovered = std::function<QString(double minutes)>;

    // `bottom`: the plot that carries the time axis's title; `labelShade`: the plot that
    // names the shaded region.
    CurvePlot(Quantity q, bool bottom, bool labelShade, Hovered hovered);

    void setCurves(const std::vector<CurvePoint>& pts, const CurveSummary& c, bool withElapsed);

    // The width of the widest label of the value axis, as the axis writes its labels.
    int labelWidth() const;
    // The chart's left margin: room left of the value axis's labels, so that plots whose
    // labels are narrower than the widest start their plot areas at the same x.
    void setLeftMargin(int left);

    // While set, the plot paints its chart afresh instead of from its cache: for a drawing
    // (SVG), which takes the chart's own lines and text, not a picture of them, and for a
    // picture of the window, which comes out as the chart draws itself there.
    void setDrawn(bool drawn) { drawn_ = drawn; }

    // The cursor's line and dot at the point; none for nullptr.
    void setCursorPoint(const CurvePoint* p);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void placeShadeLabel();
    void placeCursor();
    QTransform chartToViewport() const;
    bool cacheUsable() const;
    bool cacheFresh() const;
    void refreshCache();
    QRect cursorBounds() const; // where the cursor is drawn, in the viewport; empty when none
    // The point of the chart for a time and a value, under the axes' scales.
    QPointF at(double minutes, double value) const;

    Quantity quantity_;
    bool bottom_;
    Hovered hovered_;
    QChart* chart_ = nullptr;
    QValueAxis* x_ = nullptr;
    QValueAxis* y_ = nullptr;
    ChartTrace* trace_ = nullptr; // the curve
    QLineSeries* shadeUpper_ = nullptr;
    QLineSeries* shadeLower_ = nullptr;
    QAreaSeries* shade_ = nullptr;
    QLineSeries* elapsed_ = nullptr; // also the series the chart maps values through
    static constexpr double DOT = 7; // the cursor dot's diameter
    QPen cursorPen_;
    QBrush dotBrush_;
    bool cursorShown_ = false;
    QLineF cursorLine_; // in the chart's coordinates
    QPointF cursorDot_;
    QPixmap cache_;
    bool cacheValid_ = false;
    bool paintingCache_ = false;
    bool drawn_ = false;
    QGraphicsSimpleTextItem* shadeLabel_ = nullptr;
    AxisScale xScale_;
    AxisScale yScale_;
    double shadeTo_ = 0;
    std::optional<CurvePoint> cursor_;
};

} // namespace zephran::ui
