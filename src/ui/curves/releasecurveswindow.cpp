// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/curves/releasecurveswindow.h"

#include "model/inputfields.h"
#include "output/commands/curvetext.h"
#include "output/commands/releasetable.h"
#include "ui/curves/chartexport.h"
#include "ui/curves/curveplot.h"
#include "ui/curves/picturearea.h"
#include "ui/curves/readoutlabels.h"
#include "ui/widgets/palettes.h"
#include "ui/widgets/pictures.h"
#include "ui/widgets/qttext.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>
#include <algorithm>

namespace zephran::ui {

ReleaseCurvesWindow::ReleaseCurvesWindow(QWidget* parent) : FormWindow(parent, Qt::Window) {
    setObjectName("ReleaseCurvesWindow");
    setWindowTitle(programName() + " - RELEASE CURVES");
    setAccessibleName(windowTitle());
    setWindowIcon(iconFor("frmsource"));

    picture_ = pictureSurface(this);
    auto* pictureArea = new PictureArea(picture_, this);

    heading_ = textLabel(picture_, "heading", 12, true);
    subheading_ = textLabel(picture_, "subheading", 9);

    auto* plotsColumn = new QVBoxLayout;
    plotsColumn->setSpacing(0);
    plotsColumn->setContentsMargins(0, 0, 0, 0);
    const Quantity order[] = {Quantity::Pressure, Quantity::Temperature, Quantity::GasLeft,
                              Quantity::Rate};
    for (std::size_t i = 0; i < plots_.size(); ++i) {
        plots_[i] = new CurvePlot(order[i], i + 1 == plots_.size(), i == 0, [this](double minutes) {
            showCursorAt(minutes);
            return cursorText();
        });
        plots_[i]->setParent(picture_);
        plotsColumn->addWidget(plots_[i], 1);
    }

    buildReadout();

    auto* body = new QHBoxLayout;
    body->setSpacing(14);
    body->addLayout(plotsColumn, 1);
    body->addWidget(readout_, 0);

    auto* pictureLayout = new PictureLayout(picture_);
    pictureLayout->setContentsMargins(14, 12, 14, 10);
    pictureLayout->setSpacing(4);
    pictureLayout->addWidget(heading_);
    pictureLayout->addWidget(subheading_);
    pictureLayout->addSpacing(4);
    pictureLayout->addLayout(body, 1);

    const auto button = [this](const char* name, const QString& caption) {
        return windowButton(this, name, caption);
    };
    exportPngButton_ = button("exportPng", "EXPORT &PNG...");
    exportSvgButton_ = button("exportSvg", "EXPORT &SVG...");
    exportCsvButton_ = button("exportCsv", "EXPORT CS&V...");
    copyButton_ = button("copyPicture", "&COPY PICTURE");
    copyButton_->setToolTip("Copies the picture to the clipboard (Ctrl+C)");
    closeButton_ = button("close", "CL&OSE");
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(14, 6, 14, 10);
    buttons->setSpacing(6);
    for (QPushButton* b : {exportPngButton_, exportSvgButton_, exportCsvButton_, copyButton_})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(closeButton_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pictureArea, 1);
    layout->addLayout(buttons);

    QAction* copy = copyPictureAction(this);
    connect(copy, &QAction::triggered, this, &ReleaseCurvesWindow::copyPicture);
    // Esc closes it, as it does other tool windows.
    auto* escape = new QAction("Close", this);
    escape->setObjectName("closeAction");
    escape->setShortcut(QKeySequence(Qt::Key_Escape));
    escape->setShortcutContext(Qt::WindowShortcut);
    addAction(escape);
    connect(escape, &QAction::triggered, this, &QWidget::close);
    connect(copyButton_, &QPushButton::clicked, this, &ReleaseCurvesWindow::copyPicture);
    connect(closeButton_, &QPushButton::clicked, this, &QWidget::close);
    connect(exportPngButton_, &QPushButton::clicked, this, [this] {
        chooseAndExport("EXPORT PNG", "PNG image (*.png)", "png", &ReleaseCurvesWindow::exportPng);
    });
    connect(exportSvgButton_, &QPushButton::clicked, this, [this] {
        chooseAndExport("EXPORT SVG", "SVG drawing (*.svg)", "svg",
                        &ReleaseCurvesWindow::exportSvg);
    });
    connect(exportCsvButton_, &QPushButton::clicked, this, [this] {
        chooseAndExport("EXPORT CSV", "CSV table (*.csv)", "csv", &ReleaseCurvesWindow::exportCsv);
    });

    setMinimumSize(720, 560);
    resize(1120, 800);
}

ReleaseCurvesWindow::~ReleaseCurvesWindow() = default;

void ReleaseCurvesWindow::buildReadout() {
    readout_ = new QFrame(picture_);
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
    QLabel* cursorTitle = readoutTitle("AT THE CURSOR", readout_);
    layout->addWidget(cursorTitle);
    cursorValues_ = cursorValuesLabel(readout_, 9);
    // Read as the figures are: the values as its name, the title the label tied to it.
    cursorTitle->setBuddy(cursorValues_);
    // A fixed size, room for the longest text at the readout's width: a cursor move changes
    // only the label's text, never the layout of the readout.
    cursorValues_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cursorValues_->setFixedSize(READOUTWIDTH, cursorValues_->fontMetrics().lineSpacing() * 5);
    layout->addWidget(cursorValues_);
    layout->addStretch(1);
    modelNote_ = new WrappedLabel(readout_);
    modelNote_->setObjectName("modelNote");
    modelNote_->setFont(plotFont(8));
    modelNote_->setWordWrap(true);
    modelNote_->setText("Ideal gas, isentropic expansion in the vessel, choked flow through the "
                        "hole with a discharge coefficient of 0.72; gauge pressures against an "
                        "atmosphere of 1 kgf/cm2. Release rates are the instantaneous mass flow "
                        "out of the vessel.");
    setColour(modelNote_, QPalette::WindowText, QColor(90, 90, 90));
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

QString ReleaseCurvesWindow::decimalSeparator() const { return QLocale::system().decimalPoint(); }

void ReleaseCurvesWindow::fillReadout() {
    while (QLayoutItem* item = readoutLines_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const std::string sep = decimalSeparator().toStdString();
    for (const ReadoutLine& line : curveReadout(summary_, sep)) {
        auto* caption = new WrappedLabel(fromUtf8(line.caption), readout_);
        caption->setFont(plotFont(8.5));
        wrapWhenLong(caption);
        setColour(caption, QPalette::WindowText, QColor(80, 80, 80));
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
    heading_->setText("Release from a vessel of " + withUnit(Field::Volume) + " at " +
                      withUnit(Field::Pressure) + " and " + withUnit(Field::Temperature) +
                      " through a hole of " + withUnit(Field::Diameter));
    const std::string sep = decimalSeparator().toStdString();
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
    subheading_->setText(key);
    for (CurvePlot* p : plots_)
        p->setCurves(points_, summary_, withElapsed);
    alignPlots();
    fillReadout();
    cursorIndex_ = -1;
    cursorValues_->setText("Move the mouse over a plot, or focus a plot and use the arrow keys.");
}

void ReleaseCurvesWindow::alignPlots() { alignLeftEdges(plots_); }

QString ReleaseCurvesWindow::cursorText() const { return cursorValues_->text(); }

void ReleaseCurvesWindow::showCursorAt(double minutes) {
    const CurvePoint p = curvePointAtMinute(state_, minutes);
    for (CurvePlot* plot : plots_)
        plot->setCursorPoint(&p);
    cursorValues_->setText(fromUtf8(curvePointText(p, decimalSeparator().toStdString())));
}

void ReleaseCurvesWindow::stepCursor(int samples) {
    if (points_.empty())
        return;
    const int last = static_cast<int>(points_.size()) - 1;
    int at = cursorIndex_ < 0 ? 0 : cursorIndex_ + samples;
    at = std::clamp(at, 0, last);
    cursorIndex_ = at;
    showCursorAt(points_[static_cast<std::size_t>(at)].minutes);
}

void ReleaseCurvesWindow::keyPressEvent(QKeyEvent* event) {
    const int step = INTERVALS / 100;
    switch (event->key()) {
    case Qt::Key_Left: stepCursor(-step); break;
    case Qt::Key_Right: stepCursor(step); break;
    case Qt::Key_Home: stepCursor(-static_cast<int>(points_.size())); break;
    case Qt::Key_End: stepCursor(static_cast<int>(points_.size())); break;
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

namespace {

// While it lives, the plots paint their charts afresh rather than from their caches: the
// picture and the drawing come out as the charts draw themselves, wherever they stand.
class DrawnPlots {
public:
    explicit DrawnPlots(const std::array<CurvePlot*, 4>& plots) : plots_(plots) {
        for (CurvePlot* p : plots_)
            p->setDrawn(true);
    }
    ~DrawnPlots() {
        for (CurvePlot* p : plots_)
            p->setDrawn(false);
    }
    DrawnPlots(const DrawnPlots&) = delete;
    DrawnPlots& operator=(const DrawnPlots&) = delete;

private:
    const std::array<CurvePlot*, 4>& plots_;
};

} // namespace

QImage ReleaseCurvesWindow::pictureImage() const {
    const DrawnPlots drawn(plots_);
    return picture_->grab().toImage();
}

QByteArray ReleaseCurvesWindow::pngBytes() const { return pngBytesOf(pictureImage()); }

QByteArray ReleaseCurvesWindow::svgBytes() const {
    const DrawnPlots drawn(plots_);
    return svgBytesOf(picture_, windowTitle(), heading_->text());
}

Outcome ReleaseCurvesWindow::exportPng(const QString& path) const {
    return writePng(path, pngBytes());
}

Outcome ReleaseCurvesWindow::exportSvg(const QString& path) const {
    return writeWhole(path, svgBytes());
}

Outcome ReleaseCurvesWindow::exportCsv(const QString& path) const {
    const std::string csv = releaseTableCsv(state_, points_);
    return writeWhole(path, QByteArrayView(csv.data(), static_cast<qsizetype>(csv.size())));
}

void ReleaseCurvesWindow::copyPicture() const {
    QApplication::clipboard()->setImage(pictureImage());
}

QString ReleaseCurvesWindow::exportDirectory() const { return exportFolder(exportDirectory_); }

void ReleaseCurvesWindow::chooseAndExport(const QString& caption, const QString& filter,
                                          const QString& suffix,
                                          Outcome (ReleaseCurvesWindow::*write)(const QString&)
                                              const) {
    const QString suggested = QDir(exportDirectory()).filePath("zephran-release-curves." + suffix);
    const QString path = chooseExportPath(this, caption, suggested, filter, suffix);
    if (path.isEmpty())
        return;
    warnIfNotWritten(this, path, (this->*write)(path));
}

} // namespace zephran::ui
