// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "axisscale.h"
#include "curves.h"

#include <QChartView>
#include <QColor>
#include <QFont>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QAreaSeries;
class QGraphicsEllipseItem;
class QGraphicsLineItem;
class QGraphicsSimpleTextItem;
class QLineSeries;
class QValueAxis;

namespace zephran::ui {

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

// The plotted value of a point: a choice of field, no arithmetic.
double valueOf(Quantity q, const CurvePoint& p);

// One of the four plots: a value against the time in minutes, the region after the end of
// choked flow shaded, the elapsed-time marker and the cursor.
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

    // The cursor's line and dot at the point; none for nullptr.
    void setCursorPoint(const CurvePoint* p);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void placeItems();
    // The point of the chart for a time and a value, under the axes' scales.
    QPointF at(double minutes, double value) const;

    Quantity quantity_;
    bool bottom_;
    Hovered hovered_;
    QChart* chart_ = nullptr;
    QValueAxis* x_ = nullptr;
    QValueAxis* y_ = nullptr;
    QLineSeries* curve_ = nullptr;
    QLineSeries* shadeUpper_ = nullptr;
    QLineSeries* shadeLower_ = nullptr;
    QAreaSeries* shade_ = nullptr;
    QLineSeries* elapsed_ = nullptr;
    QGraphicsLineItem* cursorLine_ = nullptr;
    QGraphicsEllipseItem* cursorDot_ = nullptr;
    QGraphicsSimpleTextItem* shadeLabel_ = nullptr;
    AxisScale xScale_;
    AxisScale yScale_;
    double shadeTo_ = 0;
    std::optional<CurvePoint> cursor_;
};

} // namespace zephran::ui
