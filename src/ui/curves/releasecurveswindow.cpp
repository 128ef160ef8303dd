// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/curves/releasecurveswindow.h"

#include "model/inputfields.h"
#include "output/commands/curvetext.h"
#include "output/commands/releasetable.h"
#include "ui/curves/curveplot.h"
#include "ui/curves/plotcolours.h"
#include "ui/curves/readoutlabels.h"
#include "ui/widgets/palettes.h"
#include "ui/widgets/qttext.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zephran::ui {

ReleaseCurvesWindow::ReleaseCurvesWindow(QWidget* parent)
    : CurvesWindow(
          {"ReleaseCurvesWindow", "RELEASE CURVES", "zephran-release-curves", INTERVALS / 100},
          parent) {
    makePicture(12, 9);
    const Quantity order[] = {Quantity::Pressure, Quantity::Temperature, Quantity::GasLeft,
                              Quantity::Rate};
    for (std::size_t i = 0; i < plots_.size(); ++i) {
        plots_[i] = new CurvePlot(order[i], i + 1 == plots_.size(), i == 0,
                                  [this](double minutes, const QPoint& global) {
                                      showCursorAt(minutes);
                                      showCursorTip(global);
                                  });
        addPlot(plots_[i]);
    }

    buildReadout();
    layOutPicture(readout_, 14, QMargins(14, 12, 14, 10), 4, 4);
    QHBoxLayout* buttons =
        makeButtons({"EXPORT &PNG...", "EXPORT &SVG...", "EXPORT CS&V...", "&COPY PICTURE"},
                    QMargins(14, 6, 14, 10));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pictureArea(), 1);
    layout->addLayout(buttons);

    setMinimumSize(720, 560);
    resize(1120, 800);
}

ReleaseCurvesWindow::~ReleaseCurvesWindow() = default;

void ReleaseCurvesWindow::buildReadout() {
    readout_ = new QFrame(picture());
    readout_->setObjectName("readout");
    readout_->setFixedWidth(READOUTWIDTH);
    auto* layout = new QVBoxLayout(readout_);
    layout->setContentsMargins(0, 6, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(readoutTitle("THE RELEASE IN FIGURES", readout_));
    readoutLines_ = new QVBoxLayout;
    readoutLines_->setSpacing(1);
    layout->addLayout(readoutLines_);
    layout->addSpacing(10);
    QLabel* cursorTitle = makeCursorTitle(readout_);
    layout->addWidget(cursorTitle);
    QLabel* cursorValues = makeCursorValues(readout_, 9);
    // Read as the figures are: the values as its name, the title the label tied to it.
    cursorTitle->setBuddy(cursorValues);
    // A fixed size, room for the longest text at the readout's width: a cursor move changes
    // only the label's text, never the layout of the readout.
    cursorValues->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cursorValues->setFixedSize(READOUTWIDTH, cursorValues->fontMetrics().lineSpacing() * 5);
    layout->addWidget(cursorValues);
    layout->addStretch(1);
    modelNote_ = new WrappedLabel(readout_);
    modelNote_->setObjectName("modelNote");
    modelNote_->setFont(plotFont(8));
    modelNote_->setWordWrap(true);
    modelNote_->setText("Ideal gas, isentropic expansion in the vessel, choked flow through the "
                        "hole with a discharge coefficient of 0.72; gauge pressures against an "
                        "atmosphere of 1 kgf/cm2. Release rates are the instantaneous mass flow "
                        "out of the vessel.");
    setPictureColour(modelNote_, QColor(90, 90, 90));
    layout->addWidget(modelNote_);
}

namespace {

// A figure's text wraps at the readout's width. One that is well short of it is set as a
// single line: the same line in the same place, without the label working out at several
// widths where it would break.
void wrapWhenLong(QLabel* label) {
    const QString text = label->text();
    const bool oneLine =
        !text.contains(QLatin1Char('\n')) &&
        label->fontMetrics().horizontalAdvance(text) < ReleaseCurvesWindow::READOUTWIDTH - 16;
    label->setWordWrap(!oneLine);
}

} // namespace

void ReleaseCurvesWindow::fillReadout() {
    while (QLayoutItem* item = readoutLines_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const std::string sep = decimalSeparator();
    for (const ReadoutLine& line : curveReadout(summary_, sep)) {
        auto* caption = new WrappedLabel(fromUtf8(line.caption), readout_);
        caption->setFont(plotFont(8.5));
        wrapWhenLong(caption);
        setPictureColour(caption, QColor(80, 80, 80));
        auto* value = new WrappedLabel(fromUtf8(line.value), readout_);
        value->setObjectName(fromUtf8(line.key));
        value->setFont(plotFont(10.5, true));
        wrapWhenLong(value);
        value->setTextFormat(Qt::PlainText);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Tab reaches every figure. A screen reader reads it once: the value as its name, the
        // caption as the label tied to it.
        value->setFocusPolicy(Qt::TabFocus);
        value->setAccessibleName(value->text());
        caption->setTextFormat(Qt::PlainText);
        caption->setBuddy(value);
        readoutLines_->addWidget(caption);
        readoutLines_->addWidget(value);
        readoutLines_->addSpacing(5);
    }
}

void ReleaseCurvesWindow::plot(const CALCSTATE& s, bool withElapsed, const TypedInputs& typed) {
    state_ = s;
    withElapsed_ = withElapsed;
    points_ = sampleCurves(state_, INTERVALS, withElapsed);
    summary_ = summariseCurves(state_, withElapsed);
    const auto text = [&typed](Field f) { return fromUtf8(fieldText(typed, f)).trimmed(); };
    const auto withUnit = [&text](Field f) {
        return text(f) + ' ' + QString::fromLatin1(inputField(f).unit);
    };
    heading()->setText("Release from a vessel of " + withUnit(Field::Volume) + " at " +
                       withUnit(Field::Pressure) + " and " + withUnit(Field::Temperature) +
                       " through a hole of " + withUnit(Field::Diameter));
    const std::string sep = decimalSeparator();
    QString key =
        "Gas of molecular weight " + text(Field::MolWt) + ", k = " + text(Field::K) + ". ";
    if (summary_.chokedAtStart)
        key += "Shaded: after the end of choked flow at " +
               fromUtf8(significantDigits(summary_.chokedEndMinutes, 4, sep)) + " min (" +
               fromUtf8(significantDigits(summary_.chokedEndPressure, 4, sep)) +
               " kgf/cm2 g) the flow is no longer choked and the curves extrapolate the "
               "choked-flow law.";
    else
        key += "Shaded: the flow is not choked even at the start (the critical pressure is " +
               fromUtf8(significantDigits(summary_.chokedEndPressure, 4, sep)) +
               " kgf/cm2 g); the curves extrapolate the choked-flow law.";
    if (withElapsed)
        key += " Dashed red line: the elapsed time, " +
               fromUtf8(significantDigitsTrimmed(summary_.elapsedMinutes, 6, sep)) + " min.";
    subheading()->setText(key);
    for (CurvePlot* p : plots_)
        p->setCurves(points_, summary_, withElapsed);
    alignPlots();
    fillReadout();
    resetCursor();
}

void ReleaseCurvesWindow::showCursorAt(double minutes) {
    const CurvePoint p = curvePointAtMinute(state_, minutes);
    for (CurvePlot* plot : plots_)
        plot->setCursorPoint(&p);
    setCursorText(fromUtf8(curvePointText(p, decimalSeparator())));
}

Outcome ReleaseCurvesWindow::csvTable(std::string& csv) const {
    csv = releaseTableCsv(state_, points_);
    return Outcome::done();
}

} // namespace zephran::ui
