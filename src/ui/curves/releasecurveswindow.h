// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/calcstate.h"
#include "model/curves.h"
#include "model/inputs.h"
#include "model/outcome.h"
#include "ui/widgets/formwindow.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QWidget>

#include <array>
#include <vector>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace zephran::ui {

class CurvePlot;

// RELEASE CURVES: pressure, temperature, gas left and the instantaneous release rate against
// one time axis in minutes, from the start of the leak to complete depressurisation, with the
// figures of the release beside them. Every number it shows comes from the model (curves.h)
// and the output texts (curvetext.h); the window only lays them out.
//
// The picture (plots, heading and figures, without the buttons) is what the exports and
// Ctrl+C take.
class ReleaseCurvesWindow : public FormWindow {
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

    QWidget* picture() const { return picture_; }
    QImage pictureImage() const;

    // Writes the picture or the curves whole, or fails with the system's reason and leaves
    // any file that was there as it was. The bytes are made in memory first.
    Outcome exportPng(const QString& path) const;
    Outcome exportSvg(const QString& path) const;
    Outcome exportCsv(const QString& path) const;
    void copyPicture() const;

    // The cursor on the time axis: the four values at that time on every plot and in the
    // readout. Minutes outside the release are held at its start or end.
    void showCursorAt(double minutes);
    void stepCursor(int samples); // by sample points; from the start when no cursor is shown
    QString cursorText() const;

    // Gives every plot the same left edge, so that the four time axes line up.
    void alignPlots();

    // Where the file dialogs start: the user's documents folder unless set otherwise.
    void setExportDirectory(const QString& directory) { exportDirectory_ = directory; }
    QString exportDirectory() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildReadout();
    void fillReadout();
    void chooseAndExport(const QString& caption, const QString& filter, const QString& suffix,
                         Outcome (ReleaseCurvesWindow::*write)(const QString&) const);
    QString decimalSeparator() const;
    QByteArray pngBytes() const; // empty when the picture could not be encoded
    QByteArray svgBytes() const;

    CALCSTATE state_;
    bool withElapsed_ = false;
    std::vector<CurvePoint> points_;
    CurveSummary summary_{};
    int cursorIndex_ = -1;
    QString exportDirectory_;

    QWidget* picture_ = nullptr;
    QLabel* heading_ = nullptr;
    QLabel* subheading_ = nullptr;
    std::array<CurvePlot*, 4> plots_{};
    QWidget* readout_ = nullptr;
    QVBoxLayout* readoutLines_ = nullptr;
    QLabel* cursorValues_ = nullptr;
    QLabel* modelNote_ = nullptr;
    QPushButton* exportPngButton_ = nullptr;
    QPushButton* exportSvgButton_ = nullptr;
    QPushButton* exportCsvButton_ = nullptr;
    QPushButton* copyButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
};

} // namespace zephran::ui
