// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/curves.h"
#include "ui/curves/timeplot.h"

#include <QColor>
#include <QString>

#include <functional>
#include <vector>

class QGraphicsSimpleTextItem;

namespace zephran::ui {

class ChartTrace;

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

// One of the four plots of RELEASE CURVES: a value against the time in minutes, the axes
// scaled where they would not read plainly, the region after the end of choked flow shaded,
// the elapsed-time marker, and the cursor drawn over the picture of the chart.
class CurvePlot : public TimePlot {
public:
    // Called with the time in minutes under the mouse and the mouse's place on the screen.
    using Hovered = std::function<void(double minutes, const QPoint& global)>;

    // `bottom`: the plot that carries the time axis's title; `labelShade`: the plot that
    // names the shaded region.
    CurvePlot(Quantity q, bool bottom, bool labelShade, Hovered hovered);

    void setCurves(const std::vector<CurvePoint>& pts, const CurveSummary& c, bool withElapsed);

    // The cursor's line and dot at the point; none for nullptr.
    void setCursorPoint(const CurvePoint* p);

protected:
    void placeItems() override;
    void hovered(double minutes, const QPoint& global) override;
    void coloursChanged() override;

private:
    Quantity quantity_;
    Hovered hovered_;
    ChartTrace* trace_ = nullptr; // the curve
    QGraphicsSimpleTextItem* shadeLabel_ = nullptr;
    double shadeTo_ = 0;
};

} // namespace zephran::ui
