// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/frmsource.h"

#include "model/inputfields.h"
#include "output/commands/curvetext.h"
#include "output/files/programdir.h"
#include "output/forms/localtext.h"
#include "ui/widgets/captionframe.h"
#include "ui/widgets/commandbutton.h"
#include "ui/widgets/formwindow.h"
#include "ui/widgets/graphicalbutton.h"
#include "ui/widgets/lineelement.h"
#include "ui/widgets/linetext.h"
#include "ui/widgets/palettes.h"
#include "ui/widgets/pictures.h"
#include "ui/widgets/qttext.h"
#include "ui/widgets/twips.h"
#include "ui/widgets/uifonts.h"
#include "ui/windows/displaybutton.h"
#include "ui/windows/frmsourcelabel.h"
#include "ui/windows/reportplace.h"
#include "ui/windows/reportrunner.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>

#include <cmath>

namespace zephran::ui {

namespace {

const QColor RED(255, 0, 0);
const QColor LIGHTGREY(192, 192, 192);

// The system's text colour, held by the widget itself so that a red frame around it does
// not pass its red on.
QPalette ownTextColour(const QPalette& palette) {
    return withColour(palette, QPalette::WindowText, palette.color(QPalette::WindowText));
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption,
                        const QRect& geometry) {
    auto* b = new CommandButton(caption, parent);
    b->setObjectName(name);
    b->setGeometry(geometry);
    b->setFont(msSansSerif());
    // Enter and Esc have no meaning in this window.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

GraphicalButton* makeDisplay(QWidget* parent, const char* name, const QRect& geometry) {
    auto* b = new DisplayButton(QString(), parent);
    QPalette pal = b->palette();
    pal.setColor(QPalette::Disabled, QPalette::ButtonText, Qt::transparent);
    b->setPalette(pal);
    b->setObjectName(name);
    b->setGeometry(geometry);
    b->setFont(msSansSerif(8.25, true));
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    b->setEnabled(false);
    return b;
}

} // namespace

FRMSOURCE::FRMSOURCE(QWidget* parent) : QMainWindow(parent, Qt::Window | TITLEBAR) {
    setObjectName("FRMSOURCE");
    setWindowTitle(programName());
    setWindowIcon(iconFor("frmsource"));

    auto* central = new QWidget(this);
    central->setObjectName("clientArea");
    canvas_ = new QWidget(central);
    canvas_->setObjectName("canvas");
    canvas_->setFixedSize(px(11880), px(8625));
    canvas_->move(0, 0);
    canvas_->setFont(msSansSerif());
    central->setMinimumSize(canvas_->size());
    setCentralWidget(central);

    buildMenus();
    buildInputArea();
    buildResultsFrame();
    buildCommandFrame();
    buildDisplayFrame();

    PB1 = new QProgressBar(canvas_);
    PB1->setObjectName("PB1");
    PB1->setGeometry(twipRect(120, 7920, 11535, 375));
    PB1->setOrientation(Qt::Horizontal);
    PB1->setTextVisible(false);
    PB1->setFocusPolicy(Qt::NoFocus);
    PB1->setRange(0, BARSCALE);
    PB1->setAccessibleName("RATE OF DEPRESSURISATION");
    showBarPosition();

    buildTabOrder();
    designSize_ = minimumSizeHint();
    resize(designSize_);

    // Loading: maximised, and the inputs count as accepted until READINPUTS says otherwise.
    setWindowState(Qt::WindowMaximized);
    state_.INPUTOK = TRUEFLAG;
    box(Box::Text1)->setFocus(Qt::OtherFocusReason);
}

FRMSOURCE::~FRMSOURCE() = default;

QLineEdit* FRMSOURCE::makeBox(QWidget* parent, Box b, const QRect& geometry) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(boxName(b));
    e->setGeometry(geometry);
    e->setFont(msSansSerif());
    // A single-line box taller than its text shows the text at the top, as typed.
    e->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    e->setValidator(new LineText(e)); // no control character, typed or pasted
    e->installEventFilter(this);
    boxes_[static_cast<std::size_t>(b)] = e;
    // The boxes the models read; the elapsed time is RESULTS' own.
    for (const zephran::InputField& f : zephran::INPUTFIELDS)
        if (f.box == b && f.field != zephran::Field::Elapsed)
            connect(e, &QLineEdit::textChanged, this, &FRMSOURCE::inputsEdited);
    return e;
}

QLabel* FRMSOURCE::makeLabel(QWidget* parent, const char* name, const QString& caption,
                             const QRect& geometry) {
    auto* l = new FrmsourceLabel(parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    l->setText(caption);
    l->setGeometry(geometry);
    l->setFont(msSansSerif());
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setWordWrap(true);
    l->setFrameStyle(QFrame::Box | QFrame::Plain);
    l->setLineWidth(1);
    return l;
}

namespace {
// One label with the box beside it.
struct Row {
    const char* label;
    const char* caption;
    QRect labelAt;
    Box box;
    QRect boxAt;
};
} // namespace

void FRMSOURCE::buildInputArea() {
    // Screen order from the top: temperature (Text6) stands above molecular weight (Text5).
    const Row rows[] = {
        {"Label1", "               K                 (CP/CV)", twipRect(960, 120, 2055, 615),
         Box::Text1, twipRect(3840, 120, 1815, 615)},
        {"Label2", "DIA OF HOLE/LEAK SOURCE                        (IN.)",
         twipRect(600, 1080, 2415, 495), Box::Text2, twipRect(3840, 960, 1935, 615)},
        {"Label3", "VOLUME OF THE VESSEL/LINE    OR GAS HOLD UP   (MT3)",
         twipRect(600, 1920, 2655, 615), Box::Text3, twipRect(3840, 1920, 1935, 615)},
        {"Label4", "     PRESSURE IN THE VESSEL/LINE  (Kgf/Cm2 g)", twipRect(840, 2760, 2175, 615),
         Box::Text4, twipRect(3840, 2880, 2055, 495)},
        {"Label5", "TEMPERATURE OF THE             GAS (oC)  ", twipRect(1080, 3720, 1935, 615),
         Box::Text6, twipRect(3840, 3720, 2055, 615)},
        {"Label6", "MOLECULAR WEIGHT OF                   THE GAS ", twipRect(720, 4680, 2295, 495),
         Box::Text5, twipRect(3840, 4680, 2055, 495)},
        {"Label7", "TIME ELAPSED AFTER LEAK                       (MIN)",
         twipRect(600, 5520, 2415, 615), Box::Text8, twipRect(3840, 5520, 2055, 615)},
    };
    for (const Row& r : rows) {
        QLabel* l = makeLabel(canvas_, r.label, QString::fromLatin1(r.caption), r.labelAt);
        QLineEdit* e = makeBox(canvas_, r.box, r.boxAt);
        e->setAccessibleName(l->text().simplified());
    }
    findChild<QLabel*>("Label1")->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    // The rectangle round the input area. The top edge is drawn in the line colour, the
    // other three invert what lies beneath them.
    const QColor lineColour = canvas_->palette().color(QPalette::WindowText);
    using M = LineElement::Mode;
    using S = LineElement::Style;
    new LineElement(canvas_, "Line2", 120, 0, 6240, 0, 2, M::Normal, S::Solid, lineColour);
    new LineElement(canvas_, "Line3", 120, 0, 120, 6360, 2, M::Invert, S::Solid, lineColour);
    new LineElement(canvas_, "Line4", 120, 6360, 6240, 6360, 2, M::Invert, S::Solid, lineColour);
    new LineElement(canvas_, "Line5", 6240, 0, 6240, 6360, 2, M::Invert, S::Solid, lineColour);
}

void FRMSOURCE::buildResultsFrame() {
    const QPalette plain = ownTextColour(canvas_->palette());
    Frame1 = new CaptionFrame("RESULTS", canvas_);
    Frame1->setObjectName("Frame1");
    Frame1->setGeometry(twipRect(6600, 120, 5055, 4575));
    Frame1->setFont(msSansSerif(8.25, true));
    Frame1->setPalette(withColour(plain, QPalette::WindowText, RED));

    const Row rows[] = {
        {"Label12", "INITIAL WEIGHT OF THE GAS IN VESSEL    (Kg)", twipRect(360, 360, 2175, 495),
         Box::Text12, twipRect(3000, 360, 1335, 495)},
        {"Label8", "PRESSURE IN THE VESSEL AFTER ELAPSED TIME        (Kgf/Cm2 g)",
         twipRect(360, 960, 2175, 735), Box::Text9, twipRect(3000, 1080, 1335, 615)},
        {"Label11", "TEMP IN THE VESSEL AFTER ELAPSED TIME(oC)", twipRect(360, 1920, 2175, 615),
         Box::Text11, twipRect(3000, 1920, 1335, 495)},
        {"Label9", "WEIGHT OF GAS LEFT OVER IN THE VESSEL AFTER ELAPSED TIME (Kg)",
         twipRect(240, 2760, 2295, 855), Box::Text7, twipRect(3000, 2880, 1335, 495)},
        {"Label10", "   AVERAGE LEAK RATE                       (Kg/Sec)",
         twipRect(240, 3840, 2295, 615), Box::Text10, twipRect(3000, 3840, 1455, 615)},
    };
    for (const Row& r : rows) {
        QLabel* l = makeLabel(Frame1, r.label, QString::fromLatin1(r.caption), r.labelAt);
        l->setPalette(plain);
        QLineEdit* e = makeBox(Frame1, r.box, r.boxAt);
        e->setPalette(plain);
        e->setFont(narrowSansSerif()); // room for all 15 digits at the box's size
        // Written by the commands; reached by a click, never by Tab.
        e->setFocusPolicy(Qt::ClickFocus);
        e->setAccessibleName(l->text().simplified());
        if (r.box == Box::Text10)
            Label10 = l;
    }

    QLabel* l13 = makeLabel(canvas_, "Label13", "    TIME FOR COMPLETE DEPRESSURISATION( MIN)",
                            twipRect(7440, 7320, 3015, 495));
    l13->setFrameStyle(QFrame::NoFrame);
    l13->setFont(msSansSerif(8.25, true));
    l13->setPalette(withColour(plain, QPalette::WindowText, RED));

    QLineEdit* t13 = makeBox(canvas_, Box::Text13, twipRect(10440, 7320, 1215, 375));
    QPalette p13 = plain;
    p13.setColor(QPalette::Base, LIGHTGREY);
    p13.setColor(QPalette::Text, RED);
    t13->setPalette(p13);
    t13->setFocusPolicy(Qt::ClickFocus);
    t13->setAccessibleName(l13->text().simplified());
}

void FRMSOURCE::buildCommandFrame() {
    Frame2 = new CaptionFrame(canvas_);
    Frame2->setObjectName("Frame2");
    Frame2->setGeometry(twipRect(7200, 4800, 4455, 2175));

    CMDRESULTS = makeButton(Frame2, "CMDRESULTS", "&RESULTS", twipRect(240, 240, 1815, 495));
    CMDGRAPH = makeButton(Frame2, "CMDGRAPH", "&DEPRESS. RATE", twipRect(240, 840, 1815, 495));
    CMDCLEAR = makeButton(Frame2, "CMDCLEAR", "&CLEAR", twipRect(240, 1440, 1815, 495));
    CMDDETAIL = makeButton(Frame2, "CMDDETAIL", "DETAILED REPOR&T", twipRect(2400, 360, 1815, 615));
    CMDEXIT = makeButton(Frame2, "CMDEXIT", "&EXIT", twipRect(2400, 1200, 1815, 495));

    new LineElement(Frame2, "Line6", 2280, 120, 2280, 2160, 1, LineElement::Mode::Normal,
                    LineElement::Style::Solid, QColor(64, 64, 64));

    connect(CMDRESULTS, &QPushButton::clicked, this, &FRMSOURCE::runResults);
    connect(CMDGRAPH, &QPushButton::clicked, this, &FRMSOURCE::runDepressRate);
    connect(CMDCLEAR, &QPushButton::clicked, this, &FRMSOURCE::clearWindow);
    connect(CMDDETAIL, &QPushButton::clicked, this, &FRMSOURCE::runDetailedReport);
    connect(CMDEXIT, &QPushButton::clicked, this, &FRMSOURCE::exitRequested);
}

void FRMSOURCE::buildDisplayFrame() {
    const QPalette plain = ownTextColour(canvas_->palette());
    const QPalette red = withColour(plain, QPalette::WindowText, RED);
    Frame3 = new CaptionFrame("RATE OF DEPRESSURISATION", canvas_);
    Frame3->setObjectName("Frame3");
    Frame3->setGeometry(twipRect(120, 6480, 6855, 1335));
    Frame3->setFont(msSansSerif(8.25, true));
    Frame3->setPalette(red);

    const auto unitLabel = [&](const char* name, const char* caption, const QRect& at) {
        QLabel* l = makeLabel(Frame3, name, QString::fromLatin1(caption), at);
        l->setFrameStyle(QFrame::NoFrame);
        l->setFont(msSansSerif(8.25, true));
        l->setPalette(red);
        return l;
    };
    // Each display is named by the caption it shows, so that assistive technology reads
    // (and announces every change of) the value; the label beside it is tied to it as its
    // label, and names it while it shows nothing.
    QLabel* timeLabel = unitLabel("Label14", "TIME", twipRect(120, 600, 615, 375));
    Cmdtime = makeDisplay(Frame3, "Cmdtime", twipRect(720, 480, 1095, 375));
    timeLabel->setBuddy(Cmdtime);
    unitLabel("Label16", "SEC", twipRect(1920, 600, 495, 375));

    new LineElement(Frame3, "Line1", 2760, 240, 2760, 1320, 2, LineElement::Mode::Normal,
                    LineElement::Style::Dash, QColor(128, 128, 128));

    QLabel* pressureLabel = unitLabel("Label15", "PRESSURE", twipRect(2880, 360, 1095, 375));
    Cmdpressure = makeDisplay(Frame3, "Cmdpressure", twipRect(4080, 240, 1215, 375));
    Cmdpressure->setFaceColour(LIGHTGREY);
    pressureLabel->setBuddy(Cmdpressure);
    unitLabel("Label17", "Kgf/Cm2 g", twipRect(5520, 360, 975, 375));

    QLabel* temperatureLabel = unitLabel("Label18", "TEMPERATURE", twipRect(2880, 840, 1455, 375));
    CMDTEMP = makeButton(Frame3, "CMDTEMP", QString(), twipRect(4440, 720, 1455, 375));
    CMDTEMP->setFont(msSansSerif(8.25, true));
    temperatureLabel->setBuddy(CMDTEMP);
    unitLabel("Label19", "DegC", twipRect(6000, 840, 735, 375));
}

void FRMSOURCE::buildMenus() {
    MNUSOURCE = menuBar()->addMenu("&SOURCE");
    MNUSOURCE->setObjectName("MNUSOURCE");
    MNUSOURCE->menuAction()->setObjectName("MNUSOURCE");
    MNUZEPHRAN = MNUSOURCE->addAction("&ZEPHRAN");
    MNUZEPHRAN->setObjectName("MNUZEPHRAN");
    MNUZEPHRAN->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    MNUEXIT = MNUSOURCE->addAction("E&XIT");
    MNUEXIT->setObjectName("MNUEXIT");
    MNUEXIT->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));

    MNUUNITS = menuBar()->addMenu("&UNITS ");
    MNUUNITS->setObjectName("MNUUNITS");
    MNUUNITS->menuAction()->setObjectName("MNUUNITS");
    MNUUNITSCONVERSION = MNUUNITS->addAction("UNITS CONVERSION UTILITY");
    MNUUNITSCONVERSION->setObjectName("MNUUNITSCONVERSION");
    MNUUNITSCONVERSION->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));

    MNUGRAPH = menuBar()->addMenu("&GRAPH");
    MNUGRAPH->setObjectName("MNUGRAPH");
    MNUGRAPH->menuAction()->setObjectName("MNUGRAPH");
    releaseCurvesAction = MNUGRAPH->addAction("RELEASE CURVES");
    releaseCurvesAction->setObjectName("releaseCurvesAction");
    releaseCurvesAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    connect(releaseCurvesAction, &QAction::triggered, this, &FRMSOURCE::runReleaseCurves);
    vesselModelAction = MNUGRAPH->addAction("VESSEL MODEL...");
    vesselModelAction->setObjectName("vesselModelAction");
    vesselModelAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G));
    connect(vesselModelAction, &QAction::triggered, this, &FRMSOURCE::runVesselModel);

    // Chosen straight from the menu bar: no drop-down.
    MNUABOUT = menuBar()->addAction("&ABOUT");
    MNUABOUT->setObjectName("MNUABOUT");

    connect(MNUZEPHRAN, &QAction::triggered, this, &FRMSOURCE::helpRequested);
    connect(MNUEXIT, &QAction::triggered, this, &FRMSOURCE::exitRequested);
    connect(MNUUNITSCONVERSION, &QAction::triggered, this, &FRMSOURCE::converterRequested);
    connect(MNUABOUT, &QAction::triggered, this, &FRMSOURCE::aboutRequested);
}

void FRMSOURCE::buildTabOrder() {
    QWidget* const order[] = {box(Box::Text1), box(Box::Text2), box(Box::Text3), box(Box::Text4),
                              box(Box::Text6), box(Box::Text5), box(Box::Text8), CMDRESULTS,
                              CMDGRAPH,        CMDCLEAR,        CMDEXIT,         CMDTEMP,
                              CMDDETAIL};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    setTabOrder(order[std::size(order) - 1], order[0]);
}

// ---- commands ----

void FRMSOURCE::runResults() {
    if (zephran::RESULTS(state_, *this))
        emit resultsShown();
}

void FRMSOURCE::triggerVesselModel() { vesselModelAction->trigger(); }

void FRMSOURCE::runDetailedReport() {
    ReportEnv env;
    // The program's directory as bytes: any name is the right one.
    const ReportFolder folder = chooseReportFolder(
        reportDirectory_.isEmpty() ? zephran::programDirectory() : nativePath(reportDirectory_));
    env.directory = folder.directory;
    env.refusedDirectory = folder.refusedDirectory;
    env.installed = folder.installed;
    env.nowText = [] {
        return toUtf8(QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss"));
    };
    env.toLocal8Bit = zephran::toLocalEightBit; // the locale's own character set
    zephran::ui::runDetailedReport(state_, *this, env, this);
}

void FRMSOURCE::runDepressRate() { zephran::DEPRESSRATE(state_, *this, pace_); }

zephran::TypedInputs FRMSOURCE::typedInputs() const {
    zephran::TypedInputs in;
    for (const zephran::InputField& f : zephran::INPUTFIELDS)
        in.*f.text = boxText(f.box);
    in.decimalSeparator = decimalSeparator();
    return in;
}

void FRMSOURCE::runReleaseCurves() {
    bool withElapsed = false;
    if (zephran::releaseCurves(state_, *this, withElapsed))
        emit curvesRequested(withElapsed);
}

void FRMSOURCE::runVesselModel() {
    bool withElapsed = false;
    if (zephran::releaseCurves(state_, *this, withElapsed))
        emit vesselRequested();
}

void FRMSOURCE::clearWindow() {
    for (Box b : {Box::Text1, Box::Text2, Box::Text3, Box::Text4, Box::Text5, Box::Text6,
                  Box::Text7, Box::Text8, Box::Text9, Box::Text10, Box::Text11, Box::Text12})
        box(b)->clear();
    box(Box::Text1)->setFocus(Qt::OtherFocusReason);
    box(Box::Text13)->clear();
    Cmdpressure->setText(QString());
    CMDTEMP->setText(QString());
    setLabel10Caption("Avg.LEAK RATE Kg/Sec.");
}

// ---- events ----

void FRMSOURCE::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        holdDesignSize();
}

void FRMSOURCE::holdDesignSize() {
    // The border is fixed: outside the maximised state the window keeps its design size, and
    // a window manager offers no resizing (and no maximising) for it.
    const bool free =
        windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen);
    const QSize largest = free ? QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX) : designSize_;
    if (minimumSize() != designSize_)
        setMinimumSize(designSize_);
    if (maximumSize() != largest)
        setMaximumSize(largest);
}

void FRMSOURCE::closeEvent(QCloseEvent* event) {
    // The title-bar close leaves the way EXIT does, so that the hidden start window does not
    // keep the program running unseen; the navigator unloads this window.
    event->ignore();
    emit exitRequested();
}

bool FRMSOURCE::eventFilter(QObject* watched, QEvent* event) {
    // A text box claims Ctrl+C and Ctrl+X for copy and cut. Here the menu shortcuts win:
    // the box does not get to override them, so they reach the window's actions.
    if (event->type() == QEvent::ShortcutOverride && qobject_cast<QLineEdit*>(watched)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QKeySequence pressed(key->keyCombination());
        for (const QAction* a : {MNUZEPHRAN, MNUEXIT, MNUUNITSCONVERSION}) {
            if (a->shortcut() == pressed) {
                event->ignore();
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- zephran::CommandWindow ----

std::string FRMSOURCE::boxText(Box b) const { return toUtf8(box(b)->text()); }

void FRMSOURCE::setBoxText(Box b, const std::string& text) {
    QLineEdit* e = box(b);
    e->setText(fromUtf8(text));
    // A number longer than the box shows its sign and first digits, not its last ones.
    e->setCursorPosition(0);
}

void FRMSOURCE::focusBox(Box b) { box(b)->setFocus(Qt::OtherFocusReason); }

void FRMSOURCE::messageBox(const std::string& text, const std::string& title, MsgIcon icon) {
    QMessageBox box(icon == MsgIcon::Exclamation ? QMessageBox::Warning : QMessageBox::NoIcon,
                    fromUtf8(title), fromUtf8(text), QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void FRMSOURCE::setWindowCaption(const std::string& caption) { setWindowTitle(fromUtf8(caption)); }

void FRMSOURCE::setLabel10Caption(const std::string& caption) {
    Label10->setText(fromUtf8(caption));
    box(Box::Text10)->setAccessibleName(Label10->text().simplified());
}

void FRMSOURCE::setDisplayCaption(Display button, const std::string& caption) {
    QPushButton* b = button == Display::Cmdtime       ? static_cast<QPushButton*>(Cmdtime)
                     : button == Display::Cmdpressure ? static_cast<QPushButton*>(Cmdpressure)
                                                      : CMDTEMP;
    b->setText(fromUtf8(caption));
}

float FRMSOURCE::barMax() const { return barMax_; }
float FRMSOURCE::barMin() const { return barMin_; }

void FRMSOURCE::setBarMax(float max) {
    barMax_ = max;
    showBarPosition();
}

void FRMSOURCE::setBarMin(float min) {
    barMin_ = min;
    showBarPosition();
}

void FRMSOURCE::setBarValue(float value) {
    barValue_ = value;
    showBarPosition();
}

void FRMSOURCE::showBarPosition() {
    // The integer bar spans [Min, Max]; any setting is taken, and one that leaves the range
    // (or a range with no width) shows as an empty or a full bar.
    const double span = static_cast<double>(barMax_) - static_cast<double>(barMin_);
    double fraction = 0;
    if (span > 0)
        fraction = (static_cast<double>(barValue_) - static_cast<double>(barMin_)) / span;
    else if (barValue_ >= barMax_ && barValue_ >= barMin_)
        fraction = 1;
    if (!(fraction > 0))
        fraction = 0;
    if (fraction > 1)
        fraction = 1;
    PB1->setValue(static_cast<int>(std::lround(fraction * BARSCALE)));
}

void FRMSOURCE::redrawNow() {
    // Paints at once, without a trip through the event loop, so no user input is handled
    // while the display runs.
    for (QWidget* w : {static_cast<QWidget*>(Cmdtime), static_cast<QWidget*>(Cmdpressure),
                       static_cast<QWidget*>(CMDTEMP), static_cast<QWidget*>(box(Box::Text13)),
                       static_cast<QWidget*>(PB1)})
        w->repaint();
}

std::string FRMSOURCE::decimalSeparator() const { return toUtf8(QLocale::system().decimalPoint()); }

} // namespace zephran::ui
