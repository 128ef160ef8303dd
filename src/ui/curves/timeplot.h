// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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
#include <QPointF>
#include <QString>
#include <QTransform>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QAbstractSeries;
class QAreaSeries;
class QChart;
class QGraphicsEllipseItem;
class QGraphicsLineItem;
class QLineSeries;
class QValueAxis;

namespace zephran::ui {

class ChartTrace;

// The ink of the curves pictures: their text, axes and labels.
inline const QColor INK(32, 32, 32);

// The pictures' font, Liberation Sans (or what stands in for it) at `points`.
QFont plotFont(double points, bool bold = false);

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

// A plot of the curves windows: values against the time in minutes from the start of the leak,
// the region where the flow is not choked shaded, a line that marks a time or a value, curves
// drawn as traces over the chart, and the cursor, a dotted line across the plot area at a time
// with a dot on each curve. What it shows is the subclass's; the chart, its axes and their
// ranges, the shading, the cursor, the mouse and the keys are the same for every plot.
//
// The cursor is drawn one of two ways. Over the picture: the chart is drawn once into a picture
// of its own and shown from there, the cursor over that picture; a cursor move repaints only
// the strips where the cursor was and is, from the picture, and never redraws the chart, and
// any change of the chart itself redraws the picture. In the chart: the line and the dots are
// items of the chart, under whatever the plot draws above them.
class TimePlot : public QChartView {
public:
    enum class CursorDrawing { OverPicture, InChart };

    struct Look {
        QString name;        // the object name
        QString title;       // the value axis's, "Name (unit)", set with the name above its unit
        bool bottom = false; // the plot carries the time axis's title
        int minimumHeight = 0;
        QMargins margins;    // the chart's
        bool legend = false; // the chart's legend set up (its entries), else hidden
        QPen markPen;        // the line that marks a time or a value
        // The axes' values scaled where their labels would not read the range plainly
        // (AxisScale), the titles naming the scale; else plotted as they are.
        bool scaled = false;
        CursorDrawing cursor = CursorDrawing::OverPicture;
    };

    // The width of the widest label of the value axis, as the axis writes its labels.
    int labelWidth() const;
    // The chart's left margin: room left of the value axis's labels, so that plots whose
    // labels are narrower than the widest start their plot areas at the same x.
    void setLeftMargin(int left);

    // While set, a plot whose cursor is drawn over the picture paints its chart afresh instead
    // of from the picture: for a drawing (SVG), which takes the chart's own lines and text, not
    // a picture of them, and for a picture of the window, which comes out as the chart draws
    // itself there.
    void setDrawn(bool drawn) { drawn_ = drawn; }
    // While set, the plot is drawn for an export: drawn afresh, as above, and without the
    // cursor, which is the screen's alone.
    void setExporting(bool exporting);

protected:
    explicit TimePlot(const Look& look);

    // A dot of the cursor: the curve's value at the cursor's time (none: no dot) and its
    // colour (an invalid colour keeps the dot's colour as it was).
    struct CursorDot {
        std::optional<double> value;
        QColor colour;
    };
    // The cursor at the time with its dots; none for no time.
    void setCursorAt(std::optional<double> minutes, std::vector<CursorDot> dots);
    // No cursor, after a change of the content.
    void clearCursor();

    // Gives the value axis a nice range round the values from `lo` to `hi` (from 0 with
    // `fromZero`; a flat range gets one of 1) and the time axis the times from 0 to `endMinutes`
    // exactly (1 when none), its ticks at round steps inside, under the scales that read them. A
    // range is set only where it differs from the axis's, `emptied` called first: a chart lays
    // every series out again at each change of a range.
    void setRanges(double lo, double hi, bool fromZero, double endMinutes,
                   const std::function<void()>& emptied = {});
    // Shades the times from `fromMinutes` to `toMinutes` over the whole value range; none when
    // they are no span. Whether it is shaded.
    bool shadeBetween(double fromMinutes, double toMinutes);
    void hideShade();

    // A curve: a trace over the chart in the axes' ranges, drawn with `pen`, over the series
    // made before it.
    ChartTrace* addTrace(const QPen& pen);
    // Adds a series to the chart on both axes.
    void addOnAxes(QAbstractSeries* series);

    // The plotted point for a time and a value, under the axes' scales.
    QPointF at(double minutes, double value) const;
    // A plotted point's place in the chart's coordinates.
    QPointF place(const QPointF& plotted) const;

    QChart* plotChart() const { return chart_; }
    QValueAxis* xAxis() const { return x_; }
    QValueAxis* yAxis() const { return y_; }
    const AxisScale& xScale() const { return xScale_; }
    const AxisScale& yScale() const { return yScale_; }
    QLineSeries* markLine() const { return mark_; }
    QAreaSeries* shade() const { return shade_; }

    // Places what the plot draws over the chart when the plot area or its content changes;
    // the cursor is placed after it.
    virtual void placeItems() {}
    // The mouse at the time in minutes inside the plot area; `global` the mouse's place on
    // the screen.
    virtual void hovered(double minutes, const QPoint& global) = 0;

    // The colour a curve of `colour` is drawn in on this plot's surface, readable there.
    QColor onPlot(const QColor& colour, double ratio = 3) const;
    // The ink of the plot's text.
    QColor ink() const;
    // The plot's palette changed: the subclass gives what it draws its colours again.
    virtual void coloursChanged() {}

    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void applyColours(); // the chart's, the axes' and the cursor's, from the palette
    void placeCursor();
    QTransform chartToViewport() const;
    bool cacheUsable() const;
    bool cacheFresh() const;
    void refreshCache();
    QRect cursorBounds() const; // where the cursor is drawn, in the viewport; empty when none

    QString title_;
    bool bottom_;
    bool scaled_;
    CursorDrawing drawing_;
    QChart* chart_ = nullptr;
    QValueAxis* x_ = nullptr;
    QValueAxis* y_ = nullptr;
    QLineSeries* shadeUpper_ = nullptr;
    QLineSeries* shadeLower_ = nullptr;
    QAreaSeries* shade_ = nullptr;
    QLineSeries* mark_ = nullptr;
    AxisScale xScale_;
    AxisScale yScale_;

    static constexpr double DOT = 7; // the cursor dot's diameter
    QPen cursorPen_;
    QColor markColour_; // the marking line's on a light surface
    QColor dotEdge_ = Qt::white;
    std::optional<double> cursorMinutes_;
    std::vector<CursorDot> cursorDots_;
    // Drawn over the picture: what is drawn, in the chart's coordinates.
    struct DrawnDot {
        bool shown = false;
        QPointF at;
        QBrush brush;
    };
    bool cursorShown_ = false;
    QLineF cursorLine_;
    std::vector<DrawnDot> drawnDots_;
    QPixmap cache_;
    bool cacheValid_ = false;
    bool paintingCache_ = false;
    bool drawn_ = false;
    bool exporting_ = false;
    // Drawn in the chart: its items.
    QGraphicsLineItem* cursorLineItem_ = nullptr;
    std::vector<QGraphicsEllipseItem*> cursorDotItems_;
};

} // namespace zephran::ui
