// SPDX-License-Identifier: GPL-3.0-or-later
#include "releasecurveswindow.h"

#include "curvetext.h"
#include "palettes.h"
#include "pictures.h"
#include "qttext.h"

#include <QAction>
#include <QApplication>
#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QGraphicsLineItem>
#include <QGraphicsSimpleTextItem>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineSeries>
#include <QLocale>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QSvgGenerator>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <optional>

namespace zephran::ui {

namespace {

const QColor INK(32, 32, 32);
const QColor GRID(222, 222, 222);
const QColor SHADE(120, 144, 176, 56);
const QColor SHADEEDGE(120, 144, 176, 160);
const QColor MARKER(200, 30, 30);

enum class Quantity { Pressure, Temperature, GasLeft, Rate };

struct QuantityLook {
    const char* title;
    const char* unit;
    QColor colour;
    bool fromZero; // the value axis starts at 0
};

QuantityLook lookOf(Quantity q) {
    switch (q) {
    case Quantity::Pressure: return {CURVE_PRESSURE, "kgf/cm2 g", QColor(31, 78, 121), true};
    case Quantity::Temperature: return {CURVE_TEMPERATURE, "degC", QColor(165, 42, 42), false};
    case Quantity::GasLeft: return {CURVE_GASLEFT, "kg", QColor(46, 125, 50), true};
    case Quantity::Rate: return {CURVE_RATE, "kg/s", QColor(197, 90, 17), true};
    }
    return {"", "", INK, false};
}

// The plotted value of a point: a choice of field, no arithmetic.
double valueOf(Quantity q, const CurvePoint& p) {
    switch (q) {
    case Quantity::Pressure: return p.pressure;
    case Quantity::Temperature: return p.temperature;
    case Quantity::GasLeft: return p.gasLeft;
    case Quantity::Rate: return p.rate;
    }
    return 0;
}

QFont plotFont(double points, bool bold = false) {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

} // namespace

// One of the four plots: a value against the time in minutes, the region after the end of
// choked flow shaded, the elapsed-time marker and the cursor.
class CurvePlot : public QChartView {
public:
    CurvePlot(Quantity q, bool bottom, bool labelShade, ReleaseCurvesWindow* owner)
        // The view takes its chart at construction: one it made itself and then gave up for
        // another would be left undeleted.
        : QChartView(new QChart), quantity_(q), bottom_(bottom), owner_(owner) {
        const QuantityLook look = lookOf(q);
        setObjectName(QString("plot") + QString::fromLatin1(look.title).section(' ', 0, 0));
        setRenderHint(QPainter::Antialiasing);
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
        setFrameShape(QFrame::NoFrame);
        setMinimumHeight(110);

        chart_ = chart();
        chart_->setBackgroundRoundness(0);
        chart_->setBackgroundBrush(Qt::white);
        chart_->setBackgroundPen(Qt::NoPen);
        chart_->setDropShadowEnabled(false);
        chart_->legend()->hide();
        chart_->setMargins(QMargins(0, 4, 8, 0));
        chart_->setLocalizeNumbers(true);
        chart_->setLocale(QLocale::system());

        // The area's two edges are not owned by the area or the chart: the plot owns them.
        shadeUpper_ = new QLineSeries(this);
        shadeLower_ = new QLineSeries(this);
        shade_ = new QAreaSeries(shadeUpper_, shadeLower_);
        shade_->setName("Flow not choked: the release law extrapolated");
        shade_->setBrush(SHADE);
        shade_->setPen(QPen(SHADEEDGE, 1));
        curve_ = new QLineSeries;
        curve_->setName(QString::fromLatin1(look.title));
        curve_->setPen(QPen(look.colour, 2.2));
        elapsed_ = new QLineSeries;
        elapsed_->setName("Elapsed time");
        elapsed_->setPen(QPen(MARKER, 1.4, Qt::DashLine));
        chart_->addSeries(shade_);
        chart_->addSeries(elapsed_);
        chart_->addSeries(curve_);

        x_ = new QValueAxis;
        y_ = new QValueAxis;
        for (QValueAxis* a : {x_, y_}) {
            a->setLabelsFont(plotFont(8.5));
            a->setLabelsColor(INK);
            a->setGridLineColor(GRID);
            a->setMinorGridLineVisible(false);
            a->setLinePen(QPen(INK, 1));
            a->setTitleFont(plotFont(9, true));
            a->setTitleBrush(INK);
        }
        x_->setLabelFormat("%.4g");
        y_->setLabelFormat("%.4g");
        // The name above its unit, so that it fits beside a short plot.
        const QString title = QString::fromLatin1(look.title);
        y_->setTitleText(title.section(" (", 0, 0) + "<br>(" + title.section(" (", 1));
        if (bottom_)
            x_->setTitleText(QString::fromLatin1(CURVE_TIME));
        chart_->addAxis(x_, Qt::AlignBottom);
        chart_->addAxis(y_, Qt::AlignLeft);
        for (QAbstractSeries* s :
             std::initializer_list<QAbstractSeries*>{shade_, elapsed_, curve_}) {
            s->attachAxis(x_);
            s->attachAxis(y_);
        }

        cursorLine_ = new QGraphicsLineItem(chart_);
        cursorLine_->setPen(QPen(QColor(60, 60, 60), 1, Qt::DotLine));
        cursorLine_->setZValue(20);
        cursorLine_->hide();
        cursorDot_ = new QGraphicsEllipseItem(-3.5, -3.5, 7, 7, chart_);
        cursorDot_->setBrush(look.colour);
        cursorDot_->setPen(QPen(Qt::white, 1));
        cursorDot_->setZValue(21);
        cursorDot_->hide();
        if (labelShade) {
            shadeLabel_ = new QGraphicsSimpleTextItem(chart_);
            shadeLabel_->setFont(plotFont(8, true));
            shadeLabel_->setBrush(QColor(70, 90, 120));
            shadeLabel_->setZValue(10);
        }
        connect(chart_, &QChart::plotAreaChanged, this, [this] { placeItems(); });
        setAccessibleName(QString::fromLatin1(look.title) + " against time");
    }

    void setCurves(const std::vector<CurvePoint>& pts, const CurveSummary& c, bool withElapsed) {
        QList<QPointF> line;
        line.reserve(static_cast<qsizetype>(pts.size()));
        double lo = valueOf(quantity_, pts.front()), hi = lo;
        for (const CurvePoint& p : pts) {
            const double v = valueOf(quantity_, p);
            line.append(QPointF(p.minutes, v));
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        curve_->replace(line);
        if (lookOf(quantity_).fromZero && lo > 0)
            lo = 0;
        if (!(hi > lo))
            hi = lo + 1; // a flat or single-point curve still gets an axis
        y_->setRange(lo, hi);
        y_->applyNiceNumbers();
        x_->setRange(0, c.tdepressMinutes > 0 ? c.tdepressMinutes : 1);
        x_->applyNiceNumbers();

        const double from = c.chokedAtStart ? c.chokedEndMinutes : 0;
        const double to = c.tdepressMinutes;
        if (to > from) {
            shadeUpper_->replace({QPointF(from, y_->max()), QPointF(to, y_->max())});
            shadeLower_->replace({QPointF(from, y_->min()), QPointF(to, y_->min())});
            shade_->show();
        } else {
            shade_->hide();
        }
        shadeTo_ = to;
        if (withElapsed)
            elapsed_->replace(
                {QPointF(c.elapsedMinutes, y_->min()), QPointF(c.elapsedMinutes, y_->max())});
        else
            elapsed_->clear();
        if (shadeLabel_) {
            shadeLabel_->setText(c.chokedAtStart
                                     ? "FLOW NOT CHOKED\nlaw extrapolated"
                                     : "FLOW NOT CHOKED FROM THE START\nlaw extrapolated");
            shadeLabel_->setVisible(to > from);
        }
        // The description a screen reader gives for the plot: its range in words.
        setAccessibleDescription(
            "from " + fromUtf8(significantDigits(valueOf(quantity_, pts.front()), 4, sep())) +
            " to " + fromUtf8(significantDigits(valueOf(quantity_, pts.back()), 4, sep())) + " " +
            QString::fromLatin1(lookOf(quantity_).unit) + " over " +
            fromUtf8(significantDigits(c.tdepressMinutes, 4, sep())) + " min");
        cursor_.reset();
        placeItems();
    }

    // The left edge of the plot area with no margin of its own: where the value axis's labels
    // and title end.
    // The width of the widest label of the value axis, as the axis writes its labels.
    int labelWidth() const {
        const QFontMetrics fm(y_->labelsFont());
        const QLocale locale = chart_->locale();
        int widest = 0;
        const int ticks = y_->tickCount();
        for (int i = 0; i < ticks; ++i) {
            const double v = y_->min() + (y_->max() - y_->min()) * i / (ticks - 1);
            widest = std::max(widest, fm.horizontalAdvance(locale.toString(v, 'g', 4)));
        }
        return widest;
    }
    void setLeftMargin(int left) {
        QMargins m = chart_->margins();
        if (m.left() == left)
            return;
        m.setLeft(left);
        chart_->setMargins(m);
    }

    void setCursorPoint(const CurvePoint* p) {
        if (p)
            cursor_ = *p;
        else
            cursor_.reset();
        placeItems();
    }

protected:
    void mouseMoveEvent(QMouseEvent* event) override {
        QChartView::mouseMoveEvent(event);
        const QPointF at = chart_->mapFromScene(mapToScene(event->position().toPoint()));
        if (!chart_->plotArea().adjusted(-4, 0, 4, 0).contains(at))
            return;
        owner_->showCursorAt(chart_->mapToValue(at, curve_).x());
        QToolTip::showText(event->globalPosition().toPoint(), owner_->cursorText(), this);
    }

    void keyPressEvent(QKeyEvent* event) override {
        switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_End:
            event->ignore(); // the window moves the cursor
            return;
        default: QChartView::keyPressEvent(event);
        }
    }

private:
    std::string sep() const { return QLocale::system().decimalPoint().toStdString(); }

    void placeItems() {
        if (shadeLabel_) {
            // In the top right-hand corner of the shaded region, where the falling curve is not.
            const QPointF corner = chart_->mapToPosition(QPointF(shadeTo_, y_->max()), curve_);
            shadeLabel_->setPos(corner + QPointF(-shadeLabel_->boundingRect().width() - 5, 3));
        }
        if (!cursor_) {
            cursorLine_->hide();
            cursorDot_->hide();
            return;
        }
        const QPointF top = chart_->mapToPosition(QPointF(cursor_->minutes, y_->max()), curve_);
        const QPointF foot = chart_->mapToPosition(QPointF(cursor_->minutes, y_->min()), curve_);
        cursorLine_->setLine(QLineF(top, foot));
        cursorDot_->setPos(
            chart_->mapToPosition(QPointF(cursor_->minutes, valueOf(quantity_, *cursor_)), curve_));
        cursorLine_->show();
        cursorDot_->show();
    }

    Quantity quantity_;
    bool bottom_;
    ReleaseCurvesWindow* owner_;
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
    double shadeTo_ = 0;
    std::optional<CurvePoint> cursor_;
};

ReleaseCurvesWindow::ReleaseCurvesWindow(QWidget* parent) : FormWindow(parent, Qt::Window) {
    setObjectName("ReleaseCurvesWindow");
    setWindowTitle(appTitle() + " - RELEASE CURVES");
    setAccessibleName(windowTitle());
    setWindowIcon(iconFor("frmsource"));

    picture_ = new QWidget(this);
    picture_->setObjectName("picture");
    picture_->setAutoFillBackground(true);
    setColour(picture_, QPalette::Window, Qt::white);
    setColour(picture_, QPalette::WindowText, INK);

    heading_ = new QLabel(picture_);
    heading_->setObjectName("heading");
    heading_->setFont(plotFont(12, true));
    heading_->setWordWrap(true);
    subheading_ = new QLabel(picture_);
    subheading_->setObjectName("subheading");
    subheading_->setFont(plotFont(9));
    subheading_->setWordWrap(true);

    auto* plotsColumn = new QVBoxLayout;
    plotsColumn->setSpacing(0);
    plotsColumn->setContentsMargins(0, 0, 0, 0);
    const Quantity order[] = {Quantity::Pressure, Quantity::Temperature, Quantity::GasLeft,
                              Quantity::Rate};
    for (std::size_t i = 0; i < plots_.size(); ++i) {
        plots_[i] = new CurvePlot(order[i], i + 1 == plots_.size(), i == 0, this);
        plots_[i]->setParent(picture_);
        plotsColumn->addWidget(plots_[i], 1);
    }

    buildReadout();

    auto* body = new QHBoxLayout;
    body->setSpacing(14);
    body->addLayout(plotsColumn, 1);
    body->addWidget(readout_, 0);

    auto* pictureLayout = new QVBoxLayout(picture_);
    pictureLayout->setContentsMargins(14, 12, 14, 10);
    pictureLayout->setSpacing(4);
    pictureLayout->addWidget(heading_);
    pictureLayout->addWidget(subheading_);
    pictureLayout->addSpacing(4);
    pictureLayout->addLayout(body, 1);

    const auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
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
    layout->addWidget(picture_, 1);
    layout->addLayout(buttons);

    auto* copy = new QAction("Copy picture", this);
    copy->setObjectName("copyAction");
    copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    copy->setShortcutContext(Qt::WindowShortcut);
    addAction(copy);
    connect(copy, &QAction::triggered, this, &ReleaseCurvesWindow::copyPicture);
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
    readout_->setFixedWidth(270);
    auto* layout = new QVBoxLayout(readout_);
    layout->setContentsMargins(0, 6, 0, 0);
    layout->setSpacing(2);
    auto* title = new QLabel("THE RELEASE IN FIGURES", readout_);
    title->setFont(plotFont(9.5, true));
    layout->addWidget(title);
    readoutLines_ = new QVBoxLayout;
    readoutLines_->setSpacing(1);
    layout->addLayout(readoutLines_);
    layout->addSpacing(10);
    auto* cursorTitle = new QLabel("AT THE CURSOR", readout_);
    cursorTitle->setFont(plotFont(9.5, true));
    layout->addWidget(cursorTitle);
    cursorValues_ = new QLabel(readout_);
    cursorValues_->setObjectName("cursorValues");
    cursorValues_->setFont(plotFont(9));
    cursorValues_->setWordWrap(true);
    cursorValues_->setTextFormat(Qt::PlainText);
    cursorValues_->setFocusPolicy(Qt::TabFocus);
    cursorValues_->setAccessibleName("Values at the cursor");
    layout->addWidget(cursorValues_);
    layout->addStretch(1);
    modelNote_ = new QLabel(readout_);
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

QString ReleaseCurvesWindow::decimalSeparator() const { return QLocale::system().decimalPoint(); }

void ReleaseCurvesWindow::fillReadout() {
    while (QLayoutItem* item = readoutLines_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const std::string sep = decimalSeparator().toStdString();
    for (const ReadoutLine& line : curveReadout(summary_, sep)) {
        auto* caption = new QLabel(fromUtf8(line.caption), readout_);
        caption->setFont(plotFont(8.5));
        caption->setWordWrap(true);
        setColour(caption, QPalette::WindowText, QColor(80, 80, 80));
        auto* value = new QLabel(fromUtf8(line.value), readout_);
        value->setObjectName(fromUtf8(line.key));
        value->setFont(plotFont(10.5, true));
        value->setWordWrap(true);
        value->setTextFormat(Qt::PlainText);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Tab reaches every figure; a screen reader reads its caption and value.
        value->setFocusPolicy(Qt::TabFocus);
        value->setAccessibleName(caption->text());
        value->setAccessibleDescription(caption->text() + ": " + value->text());
        caption->setBuddy(value);
        readoutLines_->addWidget(caption);
        readoutLines_->addWidget(value);
        readoutLines_->addSpacing(5);
    }
}

void ReleaseCurvesWindow::plot(const CALCSTATE& s, bool withElapsed, const QStringList& typed) {
    state_ = s;
    withElapsed_ = withElapsed;
    points_ = sampleCurves(state_, INTERVALS, withElapsed);
    summary_ = summariseCurves(state_, withElapsed);
    const auto t = [&typed](int i) { return i < typed.size() ? typed[i].trimmed() : QString(); };
    heading_->setText("Release from a vessel of " + t(2) + " m3 at " + t(3) + " kgf/cm2 g and " +
                      t(5) + " degC through a hole of " + t(1) + " in");
    const std::string sep = decimalSeparator().toStdString();
    QString key = "Gas of molecular weight " + t(4) + ", k = " + t(0) + ". ";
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

void ReleaseCurvesWindow::alignPlots() {
    int widest = 0;
    for (CurvePlot* p : plots_)
        widest = std::max(widest, p->labelWidth());
    for (CurvePlot* p : plots_)
        p->setLeftMargin(widest - p->labelWidth());
}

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

QImage ReleaseCurvesWindow::pictureImage() const { return picture_->grab().toImage(); }

bool ReleaseCurvesWindow::exportPng(const QString& path) const {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (!pictureImage().save(&file, "PNG"))
        return false;
    return file.commit();
}

bool ReleaseCurvesWindow::exportSvg(const QString& path) const {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    {
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        svg.setResolution(picture_->logicalDpiX());
        svg.setSize(picture_->size());
        svg.setViewBox(QRect(QPoint(0, 0), picture_->size()));
        svg.setTitle(windowTitle());
        svg.setDescription(heading_->text());
        QPainter painter(&svg);
        picture_->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    return file.commit();
}

bool ReleaseCurvesWindow::exportCsv(const QString& path) const {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const std::string csv = curvesCsv(points_);
    if (file.write(csv.data(), static_cast<qint64>(csv.size())) != static_cast<qint64>(csv.size()))
        return false;
    return file.commit();
}

void ReleaseCurvesWindow::copyPicture() const {
    QApplication::clipboard()->setImage(pictureImage());
}

QString ReleaseCurvesWindow::exportDirectory() const {
    if (!exportDirectory_.isEmpty())
        return exportDirectory_;
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return docs.isEmpty() ? QDir::homePath() : docs;
}

void ReleaseCurvesWindow::chooseAndExport(const QString& caption, const QString& filter,
                                          const QString& suffix,
                                          bool (ReleaseCurvesWindow::*write)(const QString&)
                                              const) {
    const QString suggested = QDir(exportDirectory()).filePath("zephran-release-curves." + suffix);
    QString path = QFileDialog::getSaveFileName(this, caption, suggested, filter);
    if (path.isEmpty())
        return;
    if (!path.endsWith("." + suffix, Qt::CaseInsensitive))
        path += "." + suffix;
    if (!(this->*write)(path))
        QMessageBox::warning(this, windowTitle(),
                             "The file could not be written:\n" + QDir::toNativeSeparators(path));
}

} // namespace zephran::ui
