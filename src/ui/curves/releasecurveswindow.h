// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/calcstate.h"
#include "model/curves.h"
#include "model/inputs.h"
#include "model/outcome.h"
#include "ui/curves/curveswindow.h"

#include <QString>
#include <QWidget>

#include <array>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace zephran::ui {

class CurvePlot;

// RELEASE CURVES: pressure, temperature, gas left and the instantaneous release rate against
// one time axis in minutes, from the start of the leak to complete depressurisation, with the
// figures of the release beside them. Every number it shows comes from the model (curves.h)
// and the output texts (curvetext.h); the window only lays them out.
class ReleaseCurvesWindow : public CurvesWindow {
    Q_OBJECT
public:
    // Points of the sampled curves: even steps from 0 to the time for complete
    // depressurisation, far more than any screen has pixels across a plot.
    static constexpr int INTERVALS = 2000;
    // The width of the figures beside the plots, in pixels.
    static constexpr int READOUTWIDTH = 270;

    explicit ReleaseCurvesWindow(QWidget* parent = nullptr);
    ~ReleaseCurvesWindow() override;

    // Draws the curves of `s` (CALFUN has run); with `withElapsed` a marker at ELAPSED.
    // `typed` are the seven input texts as typed, for the heading.
    void plot(const CALCSTATE& s, bool withElapsed, const TypedInputs& typed);

    const CALCSTATE& plottedState() const { return state_; }
    const std::vector<CurvePoint>& points() const { return points_; }

    // The four values at that time on every plot and in the readout. Minutes outside the
    // release are held at its start or end.
    void showCursorAt(double minutes) override;

protected:
    std::size_t cursorSamples() const override { return points_.size(); }
    double sampleMinutes(std::size_t sample) const override { return points_[sample].minutes; }
    Outcome csvTable(std::string& csv) const override;

private:
    void buildReadout();
    void fillReadout();

    CALCSTATE state_;
    bool withElapsed_ = false;
    std::vector<CurvePoint> points_;
    CurveSummary summary_{};

    std::array<CurvePlot*, 4> plots_{};
    QWidget* readout_ = nullptr;
    QVBoxLayout* readoutLines_ = nullptr;
    QLabel* modelNote_ = nullptr;
};

} // namespace zephran::ui
