// SPDX-License-Identifier: GPL-3.0-or-later
// The main window driven as a user drives it: typed inputs, clicks, keys, menus, and what
// the boxes, captions, bar, message boxes and report file show afterwards.

#include "modalanswerer.h"
#include "records.h"
#include "ui/widgets/graphicalbutton.h"
#include "ui/widgets/twips.h"
#include "ui/widgets/uifonts.h"
#include "ui/windows/frmsource.h"
#include "ui/windows/frmsourcelabel.h"
#include "uiinput.h"
#include "uiwait.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>

using namespace zephran::ui;
namespace test = zephran::test;
using zephran::Box;
using zephran::Display;
using zephran::MsgIcon;

namespace {

const QString K_MESSAGE = "ENTER CORRECT VALUE FOR K OF THE GAS";
const QString AREA_MESSAGE = "ENTER CORRECT VALUE FOR AREA OF THE LEAK SOURCE";
const QString VOLUME_MESSAGE = "ENTER CORRECT VALUE FOR VOLUME OF THE VESSEL";
const QString PRESSURE_MESSAGE = "ENTER CORRECT VALUE FOR PRESSURE IN THE VESSEL";
const QString TEMPERATURE_MESSAGE = "ENTER CORRECT VALUE FOR TEMPERATURE OF THE GAS IN THE VESSEL";
const QString MOLWT_MESSAGE = "ENTER CORRECT VALUE FOR MOLECULAR WEIGHT OF THE GAS";
const QString TIME_MESSAGE =
    "ENTER CORRECT VALUE FOR CORRECT TIME AFTER WHICH YOU WANT TO FIND OUT THE VALUES";
const QString REPORT_MESSAGE = "PLEASE SEE    'ZEPHRANRESULTS.TXT'     FILE IN THE SAME "
                               "DIRECTORY AS THIS PROGRAM FOR DETAILED RESULTS ";
const QString REPORT_CAPTION = "ZEPHRAN - SEE 'ZEPHRANRESULTS.TXT' FILE IN THE SAME DIRECTORY "
                               "AS THIS PROGRAM FOR DETAILED RESULTS ";
const QString LABEL10_DESIGN = "   AVERAGE LEAK RATE                       (Kg/Sec)";
const QString LABEL10_CLEARED = "Avg.LEAK RATE Kg/Sec.";

const Box RESULTBOXES[] = {Box::Text7, Box::Text9, Box::Text10, Box::Text11, Box::Text12};

// The inputs of the worked example in screen order, with the box each goes into.
struct Input {
    Box box;
    const char* text;
};
const Input EXAMPLE[] = {{Box::Text1, "1.4"}, {Box::Text2, "1"},  {Box::Text3, "10"},
                         {Box::Text4, "10"},  {Box::Text6, "30"}, {Box::Text5, "28"},
                         {Box::Text8, "2"}};

QString focusName() {
    QWidget* f = QApplication::focusWidget();
    return f ? f->objectName() : QString("(none)");
}

// The focus once a message box has gone. A window manager gives the main window back its
// activation; the offscreen platform has none, so the test does what it would do.
QString focusAfterMessage(QWidget* window) {
    if (!QApplication::activeWindow() && window->isVisible() &&
        QGuiApplication::platformName() == QLatin1String("offscreen")) {
        window->activateWindow();
        if (!test::waitActive(window))
            return "(window not active)";
    }
    return focusName();
}

} // namespace

class TestFrmsource : public QObject {
    Q_OBJECT
public:
    // Regional settings with a decimal point, whatever the user's own: set before the
    // application reads them.
    static void initMain() { qputenv("LC_ALL", "C.UTF-8"); }

    using Check = std::function<void(TestFrmsource&)>;

private:
    std::unique_ptr<FRMSOURCE> w;
    std::unique_ptr<ModalAnswerer> answerer;
    std::unique_ptr<QTemporaryDir> reportDir;
    std::unique_ptr<QSignalSpy> help, about, converter, exit;

    template <class T = QWidget> T* child(const char* name) const {
        T* c = w->findChild<T*>(QString::fromLatin1(name));
        if (!c)
            throw std::runtime_error(std::string("no control ") + name);
        return c;
    }
    QLineEdit* box(const char* name) const { return child<QLineEdit>(name); }
    QLineEdit* box(Box b) const { return box(zephran::boxName(b)); }
    QPushButton* button(const char* name) const { return child<QPushButton>(name); }
    QString text(const char* name) const { return box(name)->text(); }
    QString text(Box b) const { return box(b)->text(); }

    void type(Box b, const QString& t) { type(zephran::boxName(b), t); }
    void type(const char* name, const QString& t) { zephran::test::typeInto(box(name), t); }
    void typeExample(const QString& elapsed = "2") {
        zephran::test::typeInputs(w.get(), zephran::test::exampleInputs(elapsed.toStdString()));
    }
    void click(const char* name) { zephran::test::clickButton(w.get(), name); }
    QString reportPath() const { return QDir(reportDir->path()).filePath("ZEPHRANRESULTS.TXT"); }
    int signalsEmitted() const {
        return int(help->count() + about->count() + converter->count() + exit->count());
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void loadsMaximisedEmptyWithFocusInText1();
    void controlsStandWhereDesigned_data();
    void controlsStandWhereDesigned();
    void layoutKeepsItsSizeInTheTopLeftCorner();
    void userCannotResizeOutsideTheMaximisedState();
    void captions_data();
    void captions();
    void captionsWrapAtBlanks_data();
    void captionsWrapAtBlanks();
    void everyCaptionFitsItsLabel();
    void wrapNeverBreaksInsideAWord_data();
    void wrapNeverBreaksInsideAWord();
    void coloursFontsAndBorders();
    void resultBoxesShowTheWholeNumber_data();
    void resultBoxesShowTheWholeNumber();
    void displayCaptionsStayReadable_data();
    void displayCaptionsStayReadable();
    void framesDrawnWhereTheLayoutPutsThem_data();
    void framesDrawnWhereTheLayoutPutsThem();
    void framingLines_data();
    void framingLines();
    void menus_data();
    void menus();
    void accessibleNames_data();
    void accessibleNames();
    void displayNamesFollowTheirCaptions_data();
    void displayNamesFollowTheirCaptions();

    void resultsOfTheWorkedExample();
    void resultsTwiceGiveTheSameTexts();
    void elapsedTimeZeroGivesLeakToStart();
    void rejectedInput_data();
    void rejectedInput();
    void elapsedTimeBeyondTheRelease_data();
    void elapsedTimeBeyondTheRelease();
    void detailedReportOfTheWorkedExample();
    void depressRateOfTheWorkedExample();
    void depressRateNeedsNoElapsedTime();
    void clearAfterEachCommand_data();
    void clearAfterEachCommand();

    void tabCycle_data();
    void tabCycle();
    void clickFocus();
    void menuShortcutsInsideABox_data();
    void menuShortcutsInsideABox();
    void accessKeys_data();
    void accessKeys();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void enterAndEscapeDoNothing_data();
    void enterAndEscapeDoNothing();
    void titleBarCloseLeavesLikeExit();

    void messageBoxes_data();
    void messageBoxes();
    void boxTextsAreUtf8();
    void noControlCharacterInABox_data();
    void noControlCharacterInABox();
    void progressBarTakesAnySetting_data();
    void progressBarTakesAnySetting();
    void redrawHandlesNoEvents();
    void decimalSeparatorOfTheSystem();
};

Q_DECLARE_METATYPE(TestFrmsource::Check)

void TestFrmsource::initTestCase() {
    installFontSubstitutes();
    QCOMPARE(QLocale::system().decimalPoint(), QString("."));
}

void TestFrmsource::init() {
    reportDir = std::make_unique<QTemporaryDir>();
    QVERIFY(reportDir->isValid());
    w = std::make_unique<FRMSOURCE>();
    w->setReportDirectory(reportDir->path());
    w->setDisplayPace({0, 0});
    help = std::make_unique<QSignalSpy>(w.get(), &FRMSOURCE::helpRequested);
    about = std::make_unique<QSignalSpy>(w.get(), &FRMSOURCE::aboutRequested);
    converter = std::make_unique<QSignalSpy>(w.get(), &FRMSOURCE::converterRequested);
    exit = std::make_unique<QSignalSpy>(w.get(), &FRMSOURCE::exitRequested);
    answerer = std::make_unique<ModalAnswerer>();
    w->showMaximized();
    QVERIFY(test::waitExposed(w.get()));
    w->activateWindow();
    QVERIFY(test::waitActive(w.get()));
}

void TestFrmsource::cleanup() {
    answerer.reset();
    help.reset();
    about.reset();
    converter.reset();
    exit.reset();
    w.reset();
    reportDir.reset();
}

// ---- the window at load ----

void TestFrmsource::loadsMaximisedEmptyWithFocusInText1() {
    QTRY_VERIFY_WITH_TIMEOUT(w->isMaximized(), test::WINDOW_WAIT_MS);
    QCOMPARE(w->windowTitle(), QString("ZEPHRAN"));
    QCOMPARE(w->objectName(), QString("FRMSOURCE"));
    QTRY_COMPARE_WITH_TIMEOUT(focusName(), QString("Text1"), test::WINDOW_WAIT_MS);
    for (const auto& b : zephran::BOXNAMES)
        QVERIFY2(text(b.box).isEmpty(), b.name);
    for (const char* d : {"Cmdtime", "Cmdpressure", "CMDTEMP"})
        QVERIFY2(button(d)->text().isEmpty(), d);
    QCOMPARE(child<QLabel>("Label10")->text(), LABEL10_DESIGN);
    QCOMPARE(w->barMin(), 0.0f);
    QCOMPARE(w->barMax(), 100.0f);
    QCOMPARE(w->barValue(), 0.0f);
    QCOMPARE(child<QProgressBar>("PB1")->value(), 0);
    QCOMPARE(w->calcState().INPUTOK, zephran::TRUEFLAG);
    QCOMPARE(w->calcState().TDEPRESS, 0.0);

    // A close button, and no minimise or maximise button.
    const Qt::WindowFlags flags = w->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowTitleHint);
    QVERIFY(flags & Qt::CustomizeWindowHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(!w->windowIcon().isNull());
}

// clang-format off
void TestFrmsource::controlsStandWhereDesigned_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("twips");
    // Rectangles in twips: left, top, width, height; inside a frame from its corner.
    QTest::newRow("Label1") << "Label1" << "canvas" << QRect(960, 120, 2055, 615);
    QTest::newRow("Text1") << "Text1" << "canvas" << QRect(3840, 120, 1815, 615);
    QTest::newRow("Text4") << "Text4" << "canvas" << QRect(3840, 2880, 2055, 495);
    QTest::newRow("Text6 above Text5") << "Text6" << "canvas" << QRect(3840, 3720, 2055, 615);
    QTest::newRow("Text5") << "Text5" << "canvas" << QRect(3840, 4680, 2055, 495);
    QTest::newRow("Label7") << "Label7" << "canvas" << QRect(600, 5520, 2415, 615);
    QTest::newRow("Frame1") << "Frame1" << "canvas" << QRect(6600, 120, 5055, 4575);
    QTest::newRow("Label9 in Frame1") << "Label9" << "Frame1" << QRect(240, 2760, 2295, 855);
    QTest::newRow("Text10 in Frame1") << "Text10" << "Frame1" << QRect(3000, 3840, 1455, 615);
    QTest::newRow("Frame2") << "Frame2" << "canvas" << QRect(7200, 4800, 4455, 2175);
    QTest::newRow("CMDDETAIL in Frame2") << "CMDDETAIL" << "Frame2" << QRect(2400, 360, 1815, 615);
    QTest::newRow("CMDCLEAR in Frame2") << "CMDCLEAR" << "Frame2" << QRect(240, 1440, 1815, 495);
    QTest::newRow("Frame3") << "Frame3" << "canvas" << QRect(120, 6480, 6855, 1335);
    QTest::newRow("Cmdtime in Frame3") << "Cmdtime" << "Frame3" << QRect(720, 480, 1095, 375);
    QTest::newRow("Cmdpressure in Frame3") << "Cmdpressure" << "Frame3"
                                           << QRect(4080, 240, 1215, 375);
    QTest::newRow("CMDTEMP in Frame3") << "CMDTEMP" << "Frame3" << QRect(4440, 720, 1455, 375);
    QTest::newRow("Label19 in Frame3") << "Label19" << "Frame3" << QRect(6000, 840, 735, 375);
    QTest::newRow("Label13") << "Label13" << "canvas" << QRect(7440, 7320, 3015, 495);
    QTest::newRow("Text13") << "Text13" << "canvas" << QRect(10440, 7320, 1215, 375);
    QTest::newRow("PB1") << "PB1" << "canvas" << QRect(120, 7920, 11535, 375);
}
// clang-format on

void TestFrmsource::controlsStandWhereDesigned() {
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, twips);
    QWidget* c = child(name.toLatin1().constData());
    QCOMPARE(c->parentWidget()->objectName(), parent);
    QCOMPARE(c->geometry(), twipRect(twips.x(), twips.y(), twips.width(), twips.height()));
}

void TestFrmsource::layoutKeepsItsSizeInTheTopLeftCorner() {
    QTRY_VERIFY_WITH_TIMEOUT(w->isMaximized(), test::WINDOW_WAIT_MS);
    QWidget* canvas = child("canvas");
    QCOMPARE(canvas->size(), QSize(px(11880), px(8625)));
    QCOMPARE(canvas->mapTo(w.get(), QPoint(0, 0)), w->centralWidget()->pos());
    QCOMPARE(w->centralWidget()->pos().x(), 0);
    // The client area starts under the menu bar.
    QCOMPARE(w->centralWidget()->pos().y(), w->menuBar()->geometry().bottom() + 1);
    // The maximised window fills the screen's work area; the controls do not follow.
    const QRect work = w->screen()->availableGeometry();
    QTRY_VERIFY_WITH_TIMEOUT(w->frameGeometry().width() >= work.width() - 1, test::WINDOW_WAIT_MS);
    QVERIFY(w->width() > canvas->width());
    QCOMPARE(child("PB1")->geometry(), twipRect(120, 7920, 11535, 375));
}

void TestFrmsource::userCannotResizeOutsideTheMaximisedState() {
    QTRY_VERIFY_WITH_TIMEOUT(w->isMaximized(), test::WINDOW_WAIT_MS);
    w->showNormal();
    QTRY_VERIFY_WITH_TIMEOUT(!w->isMaximized(), test::WINDOW_WAIT_MS);
    QCOMPARE(w->minimumSize(), w->maximumSize());
    QCOMPARE(w->centralWidget()->size(), child("canvas")->size());
    w->showMaximized();
    QTRY_VERIFY_WITH_TIMEOUT(w->isMaximized(), test::WINDOW_WAIT_MS);
    QVERIFY(w->maximumWidth() > w->minimumWidth());
}

// clang-format off
void TestFrmsource::captions_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    const auto row = [](const char* name, const char* caption) {
        QTest::newRow(name) << QString(name) << QString(caption);
    };
    row("Label1", "               K                 (CP/CV)");
    row("Label2", "DIA OF HOLE/LEAK SOURCE                        (IN.)");
    row("Label3", "VOLUME OF THE VESSEL/LINE    OR GAS HOLD UP   (MT3)");
    row("Label4", "     PRESSURE IN THE VESSEL/LINE  (Kgf/Cm2 g)");
    row("Label5", "TEMPERATURE OF THE             GAS (oC)  ");
    row("Label6", "MOLECULAR WEIGHT OF                   THE GAS ");
    row("Label7", "TIME ELAPSED AFTER LEAK                       (MIN)");
    row("Label8", "PRESSURE IN THE VESSEL AFTER ELAPSED TIME        (Kgf/Cm2 g)");
    row("Label9", "WEIGHT OF GAS LEFT OVER IN THE VESSEL AFTER ELAPSED TIME (Kg)");
    row("Label10", "   AVERAGE LEAK RATE                       (Kg/Sec)");
    row("Label11", "TEMP IN THE VESSEL AFTER ELAPSED TIME(oC)");
    row("Label12", "INITIAL WEIGHT OF THE GAS IN VESSEL    (Kg)");
    row("Label13", "    TIME FOR COMPLETE DEPRESSURISATION( MIN)");
    row("Label14", "TIME");
    row("Label15", "PRESSURE");
    row("Label16", "SEC");
    row("Label17", "Kgf/Cm2 g");
    row("Label18", "TEMPERATURE");
    row("Label19", "DegC");
    row("CMDRESULTS", "&RESULTS");
    row("CMDGRAPH", "&DEPRESS. RATE");
    row("CMDCLEAR", "&CLEAR");
    row("CMDDETAIL", "DETAILED REPOR&T");
    row("CMDEXIT", "&EXIT");
    row("Frame1", "RESULTS");
    row("Frame2", "");
    row("Frame3", "RATE OF DEPRESSURISATION");
}
// clang-format on

void TestFrmsource::captions() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QWidget* c = child(name.toLatin1().constData());
    if (auto* l = qobject_cast<QLabel*>(c))
        QCOMPARE(l->text(), caption);
    else if (auto* b = qobject_cast<QPushButton*>(c))
        QCOMPARE(b->text(), caption);
    else if (auto* g = qobject_cast<QGroupBox*>(c))
        QCOMPARE(g->title(), caption);
    else
        QFAIL("not a captioned control");
}

// clang-format off
void TestFrmsource::captionsWrapAtBlanks_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QStringList>("lines");
    // The runs of blanks push the unit onto a line of its own.
    QTest::newRow("Label1, centred") << "Label1" << QStringList{"               K", "(CP/CV)"};
    QTest::newRow("Label2") << "Label2" << QStringList{"DIA OF HOLE/LEAK SOURCE", "(IN.)"};
    QTest::newRow("Label3") << "Label3"
                            << QStringList{"VOLUME OF THE VESSEL/LINE", "OR GAS HOLD UP   (MT3)"};
    QTest::newRow("Label5") << "Label5" << QStringList{"TEMPERATURE OF THE", "GAS (oC)"};
    QTest::newRow("Label6") << "Label6" << QStringList{"MOLECULAR WEIGHT OF", "THE GAS"};
    QTest::newRow("Label7") << "Label7" << QStringList{"TIME ELAPSED AFTER LEAK", "(MIN)"};
    QTest::newRow("Label10") << "Label10" << QStringList{"   AVERAGE LEAK RATE", "(Kg/Sec)"};
    QTest::newRow("Label12") << "Label12"
                             << QStringList{"INITIAL WEIGHT OF THE", "GAS IN VESSEL    (Kg)"};
}
// clang-format on

void TestFrmsource::captionsWrapAtBlanks() {
    QFETCH(QString, label);
    QFETCH(QStringList, lines);
    auto* l = child<FrmsourceLabel>(label.toLatin1().constData());
    QVERIFY(l->wordWrap());
    QCOMPARE(l->shownLines(), lines);
}

void TestFrmsource::everyCaptionFitsItsLabel() {
    for (FrmsourceLabel* l : w->findChildren<FrmsourceLabel*>()) {
        const QStringList lines = l->shownLines();
        const int needed = int(lines.size()) * l->fontMetrics().lineSpacing();
        QVERIFY2(needed <= l->contentsRect().height() + l->fontMetrics().descent(),
                 qPrintable(l->objectName() + ": " + lines.join(" | ")));
    }
}

// clang-format off
void TestFrmsource::wrapNeverBreaksInsideAWord_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("widthInX"); // the width in widths of the letter x
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("slash stays inside its word")
        << "AB/CD/EF/GH" << 6 << QStringList{"AB/CD/", "EF/GH"};
    QTest::newRow("blank run moves the next word")
        << "AB                    CD" << 12 << QStringList{"AB", "CD"};
    QTest::newRow("leading blanks of the caption stay")
        << "   AB CD" << 5 << QStringList{"   AB", "CD"};
    QTest::newRow("word wider than the line is cut")
        << "ABCDEFGHIJ" << 4 << QStringList{"ABCD", "EFGH", "IJ"};
    QTest::newRow("blanks only") << "     " << 3 << QStringList{"     "};
    QTest::newRow("empty") << "" << 3 << QStringList{};
}
// clang-format on

void TestFrmsource::wrapNeverBreaksInsideAWord() {
    QFETCH(QString, caption);
    QFETCH(int, widthInX);
    QFETCH(QStringList, lines);
    // A fixed-pitch font, so that widths count characters.
    QFont mono("DejaVu Sans Mono");
    mono.setStyleHint(QFont::Monospace);
    mono.setPixelSize(12);
    const QFontMetrics fm(mono);
    QStringList got = wrapAtBlanks(caption, fm, fm.horizontalAdvance(QString(widthInX, 'x')));
    if (caption.trimmed().isEmpty() && !caption.isEmpty()) {
        // Blanks alone: one line of the blanks that fit; nothing visible either way.
        QCOMPARE(got.size(), 1);
        QVERIFY(got.first().trimmed().isEmpty());
        return;
    }
    QCOMPARE(got, lines);
}

void TestFrmsource::coloursFontsAndBorders() {
    const QColor red(255, 0, 0);
    const QColor grey(192, 192, 192);
    for (const char* f : {"Frame1", "Frame3"}) {
        auto* g = child<QGroupBox>(f);
        QCOMPARE(g->palette().color(QPalette::WindowText), red);
        QVERIFY(g->font().bold());
    }
    // The labels inside Frame1 keep the system's text colour and the regular font.
    for (const char* name : {"Label8", "Label9", "Label10", "Label11", "Label12"}) {
        auto* l = child<QLabel>(name);
        QVERIFY2(l->palette().color(QPalette::WindowText) != red, name);
        QVERIFY2(!l->font().bold(), name);
    }
    for (int i = 1; i <= 12; ++i) {
        auto* l = child<QLabel>(qPrintable(QString("Label%1").arg(i)));
        QCOMPARE(l->frameShape(), QFrame::Box);
        QCOMPARE(l->frameShadow(), QFrame::Plain);
        QCOMPARE(l->lineWidth(), 1);
        QCOMPARE(l->font().pointSizeF(), 8.25);
        QCOMPARE(l->font().family(), QString("MS Sans Serif"));
    }
    for (int i = 13; i <= 19; ++i) {
        auto* l = child<QLabel>(qPrintable(QString("Label%1").arg(i)));
        QCOMPARE(l->frameShape(), QFrame::NoFrame);
        QCOMPARE(l->palette().color(QPalette::WindowText), red);
        QVERIFY(l->font().bold());
    }
    QLineEdit* t13 = box(Box::Text13);
    QCOMPARE(t13->palette().color(QPalette::Base), grey);
    QCOMPARE(t13->palette().color(QPalette::Text), red);
    QCOMPARE(child<GraphicalButton>("Cmdpressure")->faceColour(), grey);

    for (const char* d : {"Cmdtime", "Cmdpressure", "CMDTEMP"})
        QVERIFY2(button(d)->font().bold(), d);
    for (const char* d : {"Cmdtime", "Cmdpressure"}) {
        QVERIFY2(!button(d)->isEnabled(), d);
        QCOMPARE(button(d)->focusPolicy(), Qt::NoFocus);
    }
    QVERIFY(button("CMDTEMP")->isEnabled());
    QCOMPARE(button("CMDTEMP")->focusPolicy(), Qt::StrongFocus);
    for (const char* b : {"CMDRESULTS", "CMDGRAPH", "CMDCLEAR", "CMDDETAIL", "CMDEXIT"})
        QVERIFY2(!button(b)->font().bold(), b);
}

// clang-format off
void TestFrmsource::resultBoxesShowTheWholeNumber_data() {
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("whole"); // false: too long for any box, its start shows
    const auto row = [](const char* tag, Box b, const char* text, bool whole) {
        QTest::newRow(tag) << int(b) << QString(text) << whole;
    };
    // Digits are equally wide: eights, the minus sign and the point make the widest text.
    row("Text12, worked example", Box::Text12, " 119.896040893555", true);
    row("Text12, widest", Box::Text12, "-888.888888888888", true);
    row("Text9, widest", Box::Text9, "-888.888888888888", true);
    row("Text11, worked example", Box::Text11, "-55.4756783197615", true);
    row("Text11, widest", Box::Text11, "-888.888888888888", true);
    row("Text7, widest", Box::Text7, "-888.888888888888", true);
    row("Text10, widest", Box::Text10, "-888.888888888888", true);
    row("Text7, with an exponent", Box::Text7, " 8.88888888888888E-05", false);
    row("Text9, small with leading zeros", Box::Text9, " .000888888888888888", false);
}
// clang-format on

void TestFrmsource::resultBoxesShowTheWholeNumber() {
    QFETCH(int, box);
    QFETCH(QString, shown);
    QFETCH(bool, whole);
    w->setBoxText(Box(box), shown.toStdString());
    QLineEdit* e = this->box(Box(box));
    QCOMPARE(e->text(), shown);
    const int middle = e->height() / 2;
    // The sign and the first digit show at the left edge ...
    QCOMPARE(e->cursorPositionAt(QPoint(3, middle)), 0);
    if (!whole)
        return;
    // ... and the last digit at the right, and the box need not scroll to show it.
    QCOMPARE(e->cursorPositionAt(QPoint(e->width() - 3, middle)), int(shown.size()));
    const QImage fromStart = e->grab().toImage();
    e->setCursorPosition(int(shown.size()));
    QCOMPARE(e->grab().toImage(), fromStart);
}

namespace {
double luminance(const QColor& c) {
    const auto channel = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}
} // namespace

// clang-format off
void TestFrmsource::displayCaptionsStayReadable_data() {
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("caption");
    QTest::newRow("Cmdtime, default face") << "Cmdtime" << "250";
    QTest::newRow("Cmdpressure, grey face") << "Cmdpressure" << " 8.88";
}
// clang-format on

void TestFrmsource::displayCaptionsStayReadable() {
    QFETCH(QString, display);
    QFETCH(QString, caption);
    // The disabled caption against its face: at least 4.5:1, yet greyed, not the black of an
    // enabled caption, and still etched with its light copy.
    auto* b = child<GraphicalButton>(display.toLatin1().constData());
    QVERIFY(!b->isEnabled());
    b->setText(caption);
    const QImage shown = b->grab().toImage();
    const QColor face = b->faceColour();
    QColor darkest = face, lightest = face;
    // Inside the two rings of the button's edge.
    for (int y = 2; y < shown.height() - 2; ++y)
        for (int x = 2; x < shown.width() - 2; ++x) {
            const QColor c = shown.pixelColor(x, y);
            if (luminance(c) < luminance(darkest))
                darkest = c;
            if (luminance(c) > luminance(lightest))
                lightest = c;
        }
    const double ratio = (luminance(face) + 0.05) / (luminance(darkest) + 0.05);
    QVERIFY2(
        ratio >= 4.5,
        qPrintable(
            QString("%1:1 for %2 on %3").arg(ratio, 0, 'f', 2).arg(darkest.name(), face.name())));
    QVERIFY2(luminance(darkest) > luminance(QColor(0, 0, 0)) + 0.02, qPrintable(darkest.name()));
    QVERIFY(luminance(lightest) > luminance(face));
}

// clang-format off
void TestFrmsource::framesDrawnWhereTheLayoutPutsThem_data() {
    QTest::addColumn<QString>("frame");
    QTest::newRow("Frame1, RESULTS") << "Frame1";
    QTest::newRow("Frame2, no caption") << "Frame2";
    QTest::newRow("Frame3, RATE OF DEPRESSURISATION") << "Frame3";
}
// clang-format on

void TestFrmsource::framesDrawnWhereTheLayoutPutsThem() {
    QFETCH(QString, frame);
    auto* g = child<QGroupBox>(frame.toLatin1().constData());
    // The frame alone, without its controls, on the window's background.
    const QColor background = g->palette().color(QPalette::Window);
    QImage image(g->size(), QImage::Format_RGB32);
    image.fill(background);
    g->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    const auto drawn = [&](int x, int y) { return image.pixelColor(x, y) != background; };

    // The outermost line of the border on each side, found from the edge inwards: at a
    // column right of any caption, and at the middle row.
    const int column = g->width() - 12, row = g->height() / 2;
    int top = 0, bottom = g->height() - 1, left = 0, right = g->width() - 1;
    while (top < g->height() && !drawn(column, top))
        ++top;
    while (bottom > top && !drawn(column, bottom))
        --bottom;
    while (left < g->width() && !drawn(left, row))
        ++left;
    while (right > left && !drawn(right, row))
        --right;
    // The border lies on the rectangle the layout gives; the top line runs through the
    // caption's height, so the caption stands across it.
    QCOMPARE(left, 0);
    QCOMPARE(right, g->width() - 1);
    QCOMPARE(bottom, g->height() - 1);
    const QFontMetrics fm(g->font());
    QVERIFY2(top > 0 && top < fm.height() / 2 + 1, qPrintable(QString::number(top)));
    if (!g->title().isEmpty()) {
        int above = 0, below = 0;
        const QColor caption = g->palette().color(QPalette::WindowText);
        for (int y = 0; y < fm.height(); ++y)
            for (int x = 0; x < fm.horizontalAdvance(g->title()) + 16; ++x)
                if (image.pixelColor(x, y) == caption)
                    (y < top ? above : below) += y != top;
        QVERIFY2(above > 0 && below > 0,
                 qPrintable(QString("%1 above, %2 below").arg(above).arg(below)));
    }

    // Every control of the frame lies inside the line as drawn.
    const QRect inside(QPoint(left + 1, top + 1), QPoint(right - 1, bottom - 1));
    const QList<QWidget*> controls =
        g->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(!controls.isEmpty());
    for (QWidget* c : controls)
        QVERIFY2(inside.contains(c->geometry()),
                 qPrintable(QString("%1 at %2,%3 %4x%5, inside %6,%7 to %8,%9")
                                .arg(c->objectName())
                                .arg(c->x())
                                .arg(c->y())
                                .arg(c->width())
                                .arg(c->height())
                                .arg(inside.left())
                                .arg(inside.top())
                                .arg(inside.right())
                                .arg(inside.bottom())));
}

// clang-format off
void TestFrmsource::framingLines_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QPoint>("at"); // a pixel of the line, in the coordinates of its parent
    QTest::addColumn<QString>("drawn");
    QTest::newRow("Line2, top, normal") << "Line2" << QPoint(px(3000), 0) << "line colour";
    QTest::newRow("Line3, left, inverted") << "Line3" << QPoint(px(120), px(3000)) << "inverted";
    QTest::newRow("Line4, bottom, inverted")
        << "Line4" << QPoint(px(3000), px(6360) + 1) << "inverted";
    QTest::newRow("Line5, right, inverted") << "Line5" << QPoint(px(6240) + 1, px(3000))
                                            << "inverted";
    QTest::newRow("Line6, dark grey") << "Line6" << QPoint(px(2280), px(1000)) << "64,64,64";
    QTest::newRow("Line1, grey dash") << "Line1" << QPoint(px(2760), px(240) + 2) << "128,128,128";
    QTest::newRow("Line1, gap between dashes")
        << "Line1" << QPoint(px(2760), px(240) + 20) << "background";
}
// clang-format on

void TestFrmsource::framingLines() {
    QFETCH(QString, line);
    QFETCH(QPoint, at);
    QFETCH(QString, drawn);
    QWidget* l = child(line.toLatin1().constData());
    QWidget* parent = l->parentWidget();
    QVERIFY(l->geometry().contains(at));
    const QImage image = parent->grab().toImage();
    const QColor pixel = image.pixelColor(at * image.devicePixelRatio());
    const QColor background = parent->palette().color(QPalette::Window);
    QColor expected;
    if (drawn == "line colour")
        expected = parent->palette().color(QPalette::WindowText);
    else if (drawn == "inverted")
        expected =
            QColor(255 - background.red(), 255 - background.green(), 255 - background.blue());
    else if (drawn == "background") // as beside the line, inside the frame
        expected = image.pixelColor((at - QPoint(4, 0)) * image.devicePixelRatio());
    else {
        const QStringList rgb = drawn.split(',');
        expected = QColor(rgb[0].toInt(), rgb[1].toInt(), rgb[2].toInt());
    }
    QCOMPARE(pixel.rgb(), expected.rgb());
}

// clang-format off
void TestFrmsource::menus_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::newRow("MNUZEPHRAN") << "MNUZEPHRAN" << "MNUSOURCE" << "&ZEPHRAN"
                                << QKeySequence("Ctrl+M");
    QTest::newRow("MNUEXIT") << "MNUEXIT" << "MNUSOURCE" << "E&XIT" << QKeySequence("Ctrl+X");
    QTest::newRow("MNUUNITSCONVERSION") << "MNUUNITSCONVERSION" << "MNUUNITS"
                                        << "UNITS CONVERSION UTILITY" << QKeySequence("Ctrl+C");
    QTest::newRow("releaseCurvesAction")
        << "releaseCurvesAction" << "MNUGRAPH" << "RELEASE CURVES" << QKeySequence("Ctrl+G");
}
// clang-format on

void TestFrmsource::menus() {
    QFETCH(QString, name);
    QFETCH(QString, menu);
    QFETCH(QString, caption);
    QFETCH(QKeySequence, shortcut);
    auto* m = w->findChild<QMenu*>(menu);
    QVERIFY(m);
    QAction* a = nullptr;
    for (QAction* each : m->actions())
        if (each->objectName() == name)
            a = each;
    QVERIFY(a);
    QCOMPARE(a->text(), caption);
    QCOMPARE(a->shortcut(), shortcut);
    QVERIFY(a->isVisible() && a->isEnabled() && !a->isChecked());

    // The menu bar: SOURCE, UNITS with its trailing blank, GRAPH, and ABOUT with no drop-down.
    const QList<QAction*> bar = w->menuBar()->actions();
    QCOMPARE(bar.size(), 4);
    QCOMPARE(bar[0]->text(), QString("&SOURCE"));
    QCOMPARE(bar[1]->text(), QString("&UNITS "));
    QCOMPARE(bar[2]->text(), QString("&GRAPH"));
    QCOMPARE(bar[3]->text(), QString("&ABOUT"));
    QCOMPARE(bar[3]->objectName(), QString("MNUABOUT"));
    QVERIFY(!bar[3]->menu());
}

// clang-format off
void TestFrmsource::accessibleNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("accessible");
    const auto row = [](const char* name, const char* accessible) {
        QTest::newRow(name) << QString(name) << QString(accessible);
    };
    row("Text1", "K (CP/CV)");
    row("Text2", "DIA OF HOLE/LEAK SOURCE (IN.)");
    row("Text6", "TEMPERATURE OF THE GAS (oC)");
    row("Text5", "MOLECULAR WEIGHT OF THE GAS");
    row("Text8", "TIME ELAPSED AFTER LEAK (MIN)");
    row("Text9", "PRESSURE IN THE VESSEL AFTER ELAPSED TIME (Kgf/Cm2 g)");
    row("Text7", "WEIGHT OF GAS LEFT OVER IN THE VESSEL AFTER ELAPSED TIME (Kg)");
    row("Text10", "AVERAGE LEAK RATE (Kg/Sec)");
    row("Text13", "TIME FOR COMPLETE DEPRESSURISATION( MIN)");
    row("Cmdtime", "TIME");
    row("Cmdpressure", "PRESSURE");
    row("CMDTEMP", "TEMPERATURE");
}
// clang-format on

void TestFrmsource::accessibleNames() {
    QFETCH(QString, name);
    QFETCH(QString, accessible);
    // As assistive technology reads it: the displays show nothing yet and are named by the
    // label beside them.
    QAccessibleInterface* a =
        QAccessible::queryAccessibleInterface(child(name.toLatin1().constData()));
    QVERIFY(a);
    QCOMPARE(a->text(QAccessible::Name), accessible);
}

// clang-format off
void TestFrmsource::displayNamesFollowTheirCaptions_data() {
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("caption"); // after DEPRESS. RATE of the worked example
    QTest::newRow("Cmdtime") << "Cmdtime" << "Label14" << "250";
    QTest::newRow("Cmdpressure") << "Cmdpressure" << "Label15" << " .184";
    QTest::newRow("CMDTEMP") << "CMDTEMP" << "Label18" << "-112.";
}
// clang-format on

void TestFrmsource::displayNamesFollowTheirCaptions() {
    QFETCH(QString, display);
    QFETCH(QString, label);
    QFETCH(QString, caption);
    QPushButton* b = button(display.toLatin1().constData());
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(b);
    QVERIFY(a);

    // The label beside the display is its label for assistive technology.
    QAccessibleInterface* l =
        QAccessible::queryAccessibleInterface(child(label.toLatin1().constData()));
    bool labelled = false;
    for (const auto& relation : a->relations(QAccessible::Label))
        labelled = labelled || relation.first == l;
    QVERIFY(labelled);

    // The name is the caption shown, after each step and at the end of the display.
    typeExample();
    w->setDisplayCaption(Display::Cmdtime, "25");
    w->setDisplayCaption(Display::Cmdpressure, " 8.47");
    w->setDisplayCaption(Display::CMDTEMP, " 7.50");
    QCOMPARE(a->text(QAccessible::Name).trimmed(), b->text().trimmed());
    click("CMDGRAPH");
    QCOMPARE(b->text(), caption);
    QCOMPARE(a->text(QAccessible::Name).trimmed(), caption.trimmed());
    // CLEAR empties the pressure and temperature: the label names them again.
    click("CMDCLEAR");
    const QString cleared =
        display == "Cmdtime" ? caption : child<QLabel>(label.toLatin1().constData())->text();
    QCOMPARE(a->text(QAccessible::Name).trimmed(), cleared.trimmed());
}

// ---- the commands on the window ----

void TestFrmsource::resultsOfTheWorkedExample() {
    typeExample();
    click("CMDRESULTS");
    QCOMPARE(answerer->texts(), QStringList());
    QCOMPARE(text(Box::Text13), QString(" 4.25"));
    QCOMPARE(text(Box::Text12), QString(" 119.896040893555"));
    QCOMPARE(text(Box::Text9), QString(" 2.45363944205843"));
    QCOMPARE(text(Box::Text11), QString("-55.4756783197615"));
    QCOMPARE(text(Box::Text7), QString(" 52.4127035426901"));
    QCOMPARE(text(Box::Text10), QString("0.5623611"));
    QCOMPARE(child<QLabel>("Label10")->text(), QString("2 Min AVERAGE LEAK RATE. Kg/Sec."));
    QCOMPARE(box(Box::Text10)->accessibleName(), QString("2 Min AVERAGE LEAK RATE. Kg/Sec."));
    // The inputs stay as typed; the long numbers show from their first character.
    for (const Input& in : EXAMPLE)
        QCOMPARE(text(in.box), QString(in.text));
    QCOMPARE(box(Box::Text12)->cursorPosition(), 0);
    QCOMPARE(w->calcState().INPUTOK, zephran::TRUEFLAG);
    QCOMPARE(w->windowTitle(), QString("ZEPHRAN"));
}

void TestFrmsource::resultsTwiceGiveTheSameTexts() {
    typeExample("2.0");
    click("CMDRESULTS");
    QStringList first;
    for (const auto& b : zephran::BOXNAMES)
        first << text(b.box);
    QCOMPARE(child<QLabel>("Label10")->text(), QString("2.0 Min AVERAGE LEAK RATE. Kg/Sec."));
    click("CMDRESULTS");
    QStringList second;
    for (const auto& b : zephran::BOXNAMES)
        second << text(b.box);
    QCOMPARE(second, first);
}

void TestFrmsource::elapsedTimeZeroGivesLeakToStart() {
    typeExample("abc");
    click("CMDRESULTS");
    QCOMPARE(answerer->texts(), QStringList());
    QCOMPARE(text(Box::Text10), QString("LEAK TO START"));
    QCOMPARE(child<QLabel>("Label10")->text(), LABEL10_DESIGN);
    QCOMPARE(text(Box::Text12), QString(" 119.896040893555"));
}

// clang-format off
void TestFrmsource::rejectedInput_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("k of 1, RESULTS") << "CMDRESULTS" << "Text1" << "1" << K_MESSAGE;
    QTest::newRow("k of letters, DEPRESS. RATE") << "CMDGRAPH" << "Text1" << "abc" << K_MESSAGE;
    QTest::newRow("empty hole, DETAILED REPORT") << "CMDDETAIL" << "Text2" << "" << AREA_MESSAGE;
    QTest::newRow("volume 0, DEPRESS. RATE") << "CMDGRAPH" << "Text3" << "0" << VOLUME_MESSAGE;
    QTest::newRow("pressure -1, RESULTS") << "CMDRESULTS" << "Text4" << "-1" << PRESSURE_MESSAGE;
    QTest::newRow("temperature -274, DETAILED REPORT")
        << "CMDDETAIL" << "Text6" << "-274" << TEMPERATURE_MESSAGE;
    QTest::newRow("molecular weight 0, RESULTS") << "CMDRESULTS" << "Text5" << "0" << MOLWT_MESSAGE;
    QTest::newRow("empty elapsed time, RESULTS") << "CMDRESULTS" << "Text8" << "" << TIME_MESSAGE;
    QTest::newRow("negative elapsed time, DETAILED REPORT")
        << "CMDDETAIL" << "Text8" << "-1" << TIME_MESSAGE;
}
// clang-format on

void TestFrmsource::rejectedInput() {
    QFETCH(QString, command);
    QFETCH(QString, boxName);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    typeExample();
    type(boxName.toLatin1().constData(), typed);
    QFile::remove(reportPath());
    click(command.toLatin1().constData());

    QCOMPARE(answerer->texts(), QStringList{message});
    const ModalAnswerer::Message& m = answerer->messages().first();
    QCOMPARE(m.title, QString("ZEPHRAN"));
    QCOMPARE(m.icon, QMessageBox::Warning);
    QCOMPARE(m.buttons.size(), 1);
    QCOMPARE(m.standard, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(m.applicationModal);

    QCOMPARE(text(boxName.toLatin1().constData()), QString());
    QTRY_COMPARE_WITH_TIMEOUT(focusAfterMessage(w.get()), boxName, test::WINDOW_WAIT_MS);
    for (const Input& in : EXAMPLE)
        if (boxName != zephran::boxName(in.box))
            QCOMPARE(text(in.box), QString(in.text));
    // Nothing computed: the time box and the results stay empty, no report is written.
    QCOMPARE(text(Box::Text13), QString());
    for (Box r : RESULTBOXES)
        QCOMPARE(text(r), QString());
    QVERIFY(button("Cmdtime")->text().isEmpty());
    QVERIFY(!QFile::exists(reportPath()));
    QCOMPARE(w->calcState().INPUTOK, zephran::TRUEFLAG);
}

// clang-format off
void TestFrmsource::elapsedTimeBeyondTheRelease_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("RESULTS") << "CMDRESULTS";
    QTest::newRow("DETAILED REPORT") << "CMDDETAIL";
}
// clang-format on

void TestFrmsource::elapsedTimeBeyondTheRelease() {
    QFETCH(QString, command);
    typeExample();
    click("CMDRESULTS");
    QVERIFY(!text(Box::Text12).isEmpty());
    click("CMDDETAIL");
    QVERIFY(QFile::exists(reportPath()));
    answerer->clear();

    type(Box::Text8, "5");
    click(command.toLatin1().constData());
    QCOMPARE(answerer->texts(),
             QStringList{"THE TIME FOR COMPLETE DEPRESSURISATION OF THE VESSEL IS:  4.2 Mins. "
                         "ONLY. TIME ELAPSED SHOULD BE LESS THAN THIS"});
    QCOMPARE(answerer->messages().first().icon, QMessageBox::NoIcon);
    QCOMPARE(answerer->messages().first().title, QString("ZEPHRAN"));
    QCOMPARE(text(Box::Text8), QString());
    QTRY_COMPARE_WITH_TIMEOUT(focusAfterMessage(w.get()), QString("Text8"), test::WINDOW_WAIT_MS);
    for (Box r : RESULTBOXES)
        QCOMPARE(text(r), QString());
    QCOMPARE(text(Box::Text13), QString(" 4.25"));
    QCOMPARE(child<QLabel>("Label10")->text(), QString("2 Min AVERAGE LEAK RATE. Kg/Sec."));
    // The earlier report is gone whichever command refused.
    QCOMPARE(QFile::exists(reportPath()), command != "CMDDETAIL");
}

void TestFrmsource::detailedReportOfTheWorkedExample() {
    typeExample();
    click("CMDDETAIL");
    QCOMPARE(answerer->texts(), QStringList{REPORT_MESSAGE});
    const ModalAnswerer::Message& m = answerer->messages().first();
    QCOMPARE(m.title, QString("ZEPHRAN"));
    QCOMPARE(m.icon, QMessageBox::NoIcon);
    QCOMPARE(m.standard, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(w->windowTitle(), REPORT_CAPTION);
    QCOMPARE(text(Box::Text13), QString(" 4.25"));
    for (Box r : RESULTBOXES)
        QCOMPARE(text(r), QString());

    QFile f(reportPath());
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray report = f.readAll();
    QVERIFY(report.startsWith("\"*****"));
    QVERIFY(report.endsWith("\r\n\"\r\n"));
    // The typed texts and the clock reach the file.
    QVERIFY(report.contains(" (1)  PRESSURE IN THE SYSTEM (Kgf/Cm2 g) = 10\r\n"));
    QVERIFY(report.contains(" (6)  TIME ELAPSED (MINUTES)              = 2\r\n"));
    const QRegularExpression title(
        R"(R E S U L T S - Z  E  P  H  R  A  N      \d{4}-\d\d-\d\d \d\d:\d\d:\d\d\r\n)");
    QVERIFY(title.match(QString::fromLatin1(report)).hasMatch());
}

void TestFrmsource::depressRateOfTheWorkedExample() {
    typeExample();
    type(Box::Text12, "typed by hand");
    click("CMDGRAPH");
    QCOMPARE(answerer->texts(), QStringList());
    QCOMPARE(text(Box::Text13), QString(" 4.25"));
    // The last step of the 25 s schedule, in seconds.
    QCOMPARE(button("Cmdtime")->text(), QString("250"));
    QCOMPARE(button("Cmdpressure")->text(), QString(" .184"));
    QCOMPARE(button("CMDTEMP")->text(), QString("-112."));

    // The bar runs in lb of gas left, from WT0 (full) down to WTEND.
    const zephran::CALCSTATE& s = w->calcState();
    QCOMPARE(w->barMax(), static_cast<float>(s.WT0));
    QCOMPARE(w->barMin(), static_cast<float>(s.WTEND));
    QCOMPARE(w->barValue(), static_cast<float>(s.WT));
    QVERIFY(w->barMax() > 264 && w->barMax() < 265);
    auto* bar = child<QProgressBar>("PB1");
    const double shown =
        (double(w->barValue()) - w->barMin()) / (double(w->barMax()) - w->barMin());
    QCOMPARE(bar->value(), int(std::lround(shown * FRMSOURCE::BARSCALE)));
    QVERIFY(bar->value() > 0 && bar->value() < FRMSOURCE::BARSCALE / 100);

    // The results panel is not touched.
    QCOMPARE(text(Box::Text12), QString("typed by hand"));
    QCOMPARE(child<QLabel>("Label10")->text(), LABEL10_DESIGN);
}

void TestFrmsource::depressRateNeedsNoElapsedTime() {
    typeExample("");
    click("CMDGRAPH");
    QCOMPARE(answerer->texts(), QStringList());
    QCOMPARE(button("Cmdtime")->text(), QString("250"));
    QCOMPARE(text(Box::Text8), QString());
}

// clang-format off
void TestFrmsource::clearAfterEachCommand_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("timeShown");
    QTest::addColumn<QString>("caption");
    QTest::newRow("freshly loaded") << "" << "" << "ZEPHRAN";
    QTest::newRow("after RESULTS") << "CMDRESULTS" << "" << "ZEPHRAN";
    QTest::newRow("after DETAILED REPORT") << "CMDDETAIL" << "" << REPORT_CAPTION;
    QTest::newRow("after DEPRESS. RATE") << "CMDGRAPH" << "250" << "ZEPHRAN";
}
// clang-format on

void TestFrmsource::clearAfterEachCommand() {
    QFETCH(QString, command);
    QFETCH(QString, timeShown);
    QFETCH(QString, caption);
    if (!command.isEmpty()) {
        typeExample();
        click(command.toLatin1().constData());
    }
    const float max = w->barMax(), min = w->barMin(), value = w->barValue();
    const int position = child<QProgressBar>("PB1")->value();
    const double tdepress = w->calcState().TDEPRESS;
    QTest::mouseClick(button("CMDTEMP"), Qt::LeftButton); // the focus away from Text1

    click("CMDCLEAR");
    for (const auto& b : zephran::BOXNAMES)
        QVERIFY2(text(b.box).isEmpty(), b.name);
    QTRY_COMPARE_WITH_TIMEOUT(focusAfterMessage(w.get()), QString("Text1"), test::WINDOW_WAIT_MS);
    QCOMPARE(button("Cmdpressure")->text(), QString());
    QCOMPARE(button("CMDTEMP")->text(), QString());
    QCOMPARE(button("Cmdtime")->text(), timeShown);
    QCOMPARE(child<QLabel>("Label10")->text(), LABEL10_CLEARED);
    QCOMPARE(w->windowTitle(), caption);
    QCOMPARE(w->barMax(), max);
    QCOMPARE(w->barMin(), min);
    QCOMPARE(w->barValue(), value);
    QCOMPARE(child<QProgressBar>("PB1")->value(), position);
    QCOMPARE(w->calcState().TDEPRESS, tdepress);
    QCOMPARE(answerer->messages().size(), command == "CMDDETAIL" ? 1 : 0);
}

// ---- keyboard and mouse ----

// clang-format off
void TestFrmsource::tabCycle_data() {
    QTest::addColumn<bool>("backwards");
    QTest::newRow("Tab") << false;
    QTest::newRow("Shift+Tab") << true;
}
// clang-format on

void TestFrmsource::tabCycle() {
    QFETCH(bool, backwards);
    QStringList cycle{"Text2",   "Text3",      "Text4",    "Text6",    "Text5",
                      "Text8",   "CMDRESULTS", "CMDGRAPH", "CMDCLEAR", "CMDEXIT",
                      "CMDTEMP", "CMDDETAIL",  "Text1"};
    if (backwards) {
        std::reverse(cycle.begin(), cycle.end());
        cycle.removeFirst();
        cycle << "Text1";
    }
    // Result boxes hold text but are skipped all the same.
    typeExample();
    QTest::mouseClick(box(Box::Text1), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(focusName(), QString("Text1"), test::WINDOW_WAIT_MS);
    QStringList visited;
    for (qsizetype i = 0; i < cycle.size(); ++i) {
        if (backwards)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        else
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << focusName();
    }
    QCOMPARE(visited, cycle);
    QCOMPARE(signalsEmitted(), 0);
    QCOMPARE(text(Box::Text13), QString());
}

void TestFrmsource::clickFocus() {
    // A result box takes the focus when clicked, though Tab never reaches it.
    for (const char* r : {"Text12", "Text10", "Text13"}) {
        QTest::mouseClick(box(r), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(focusName(), QString(r), test::WINDOW_WAIT_MS);
    }
    // CMDTEMP only takes the focus.
    QTest::mouseClick(button("CMDTEMP"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(focusName(), QString("CMDTEMP"), test::WINDOW_WAIT_MS);
    QCOMPARE(button("CMDTEMP")->text(), QString());
    // The two disabled displays do nothing at all.
    for (const char* d : {"Cmdtime", "Cmdpressure"}) {
        QTest::mouseClick(button(d), Qt::LeftButton);
        QCOMPARE(focusName(), QString("CMDTEMP"));
    }
    QCOMPARE(signalsEmitted(), 0);
    QCOMPARE(answerer->messages().size(), 0);
    for (const auto& b : zephran::BOXNAMES)
        QVERIFY(text(b.box).isEmpty());
}

// clang-format off
void TestFrmsource::menuShortcutsInsideABox_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("signal");
    QTest::newRow("Ctrl+C in Text1 starts the converter")
        << "Text1" << int(Qt::Key_C) << "converterRequested";
    QTest::newRow("Ctrl+X in Text4 runs EXIT") << "Text4" << int(Qt::Key_X) << "exitRequested";
    QTest::newRow("Ctrl+C in the result box Text12")
        << "Text12" << int(Qt::Key_C) << "converterRequested";
    QTest::newRow("Ctrl+X in the time box Text13") << "Text13" << int(Qt::Key_X) << "exitRequested";
    QTest::newRow("Ctrl+M in Text8 opens the help") << "Text8" << int(Qt::Key_M) << "helpRequested";
    QTest::newRow("Ctrl+X on CMDRESULTS runs EXIT")
        << "CMDRESULTS" << int(Qt::Key_X) << "exitRequested";
}
// clang-format on

void TestFrmsource::menuShortcutsInsideABox() {
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(QString, signal);
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->setText("on the clipboard before");
    QWidget* target = child(focus.toLatin1().constData());
    auto* edit = qobject_cast<QLineEdit*>(target);
    if (edit) {
        edit->setText("1.4");
        QTest::mouseClick(edit, Qt::LeftButton);
        edit->selectAll();
    } else {
        target->setFocus();
    }
    QTRY_COMPARE_WITH_TIMEOUT(focusName(), focus, test::WINDOW_WAIT_MS);

    QTest::keyClick(target, Qt::Key(key), Qt::ControlModifier);

    QCOMPARE(converter->count(), signal == "converterRequested" ? 1 : 0);
    QCOMPARE(exit->count(), signal == "exitRequested" ? 1 : 0);
    QCOMPARE(help->count(), signal == "helpRequested" ? 1 : 0);
    QCOMPARE(about->count(), 0);
    // Nothing was copied or cut.
    QCOMPARE(clipboard->text(), QString("on the clipboard before"));
    if (edit)
        QCOMPARE(edit->text(), QString("1.4"));
}

// clang-format off
void TestFrmsource::accessKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Check>("check");
    QTest::newRow("Alt+R runs RESULTS") << int(Qt::Key_R) << Check([](TestFrmsource& t) {
        QTRY_COMPARE_WITH_TIMEOUT(t.text(Box::Text12), QString(" 119.896040893555"), test::WINDOW_WAIT_MS);
    });
    QTest::newRow("Alt+D runs DEPRESS. RATE") << int(Qt::Key_D) << Check([](TestFrmsource& t) {
        QTRY_COMPARE_WITH_TIMEOUT(t.button("Cmdtime")->text(), QString("250"), test::WINDOW_WAIT_MS);
    });
    QTest::newRow("Alt+T runs DETAILED REPORT") << int(Qt::Key_T) << Check([](TestFrmsource& t) {
        QTRY_COMPARE_WITH_TIMEOUT(t.answerer->texts(), QStringList{REPORT_MESSAGE}, test::WINDOW_WAIT_MS);
        QVERIFY(QFile::exists(t.reportPath()));
    });
    QTest::newRow("Alt+C runs CLEAR") << int(Qt::Key_C) << Check([](TestFrmsource& t) {
        QTRY_COMPARE_WITH_TIMEOUT(t.text(Box::Text3), QString(), test::WINDOW_WAIT_MS);
        QCOMPARE(t.child<QLabel>("Label10")->text(), LABEL10_CLEARED);
    });
    QTest::newRow("Alt+E runs EXIT") << int(Qt::Key_E) << Check([](TestFrmsource& t) {
        QTRY_COMPARE_WITH_TIMEOUT(t.exit->count(), 1, test::WINDOW_WAIT_MS);
    });
    QTest::newRow("Alt+A chooses ABOUT") << int(Qt::Key_A) << Check([](TestFrmsource& t) {
        QTRY_COMPARE_WITH_TIMEOUT(t.about->count(), 1, test::WINDOW_WAIT_MS);
        QVERIFY(!QApplication::activePopupWidget());
    });
    QTest::newRow("Alt+S drops down SOURCE") << int(Qt::Key_S) << Check([](TestFrmsource& t) {
        auto* menu = t.w->findChild<QMenu*>("MNUSOURCE");
        QTRY_VERIFY_WITH_TIMEOUT(menu->isVisible(), test::WINDOW_WAIT_MS);
        menu->close();
        QCOMPARE(t.signalsEmitted(), 0);
    });
    QTest::newRow("Alt+U drops down UNITS") << int(Qt::Key_U) << Check([](TestFrmsource& t) {
        auto* menu = t.w->findChild<QMenu*>("MNUUNITS");
        QTRY_VERIFY_WITH_TIMEOUT(menu->isVisible(), test::WINDOW_WAIT_MS);
        menu->close();
        QCOMPARE(t.signalsEmitted(), 0);
    });
}
// clang-format on

void TestFrmsource::accessKeys() {
    QFETCH(int, key);
    QFETCH(Check, check);
    typeExample();
    QTest::mouseClick(box(Box::Text1), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(focusName(), QString("Text1"), test::WINDOW_WAIT_MS);
    QTest::keyClick(box(Box::Text1), Qt::Key(key), Qt::AltModifier);
    check(*this);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(text(Box::Text1).isEmpty(), key == Qt::Key_C);
}

// clang-format off
void TestFrmsource::enterPressesTheFocusedButton_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<Check>("check");
    const Check results = [](TestFrmsource& t) {
        QCOMPARE(t.text(Box::Text12), QString(" 119.896040893555"));
    };
    QTest::newRow("Enter on CMDRESULTS") << "CMDRESULTS" << int(Qt::Key_Return) << results;
    QTest::newRow("keypad Enter on CMDRESULTS") << "CMDRESULTS" << int(Qt::Key_Enter) << results;
    QTest::newRow("Space on CMDRESULTS still") << "CMDRESULTS" << int(Qt::Key_Space) << results;
    QTest::newRow("Enter on CMDGRAPH") << "CMDGRAPH" << int(Qt::Key_Return)
                                       << Check([](TestFrmsource& t) {
                                              QCOMPARE(t.button("Cmdtime")->text(), QString("250"));
                                          });
    QTest::newRow("Enter on CMDDETAIL") << "CMDDETAIL" << int(Qt::Key_Return)
                                        << Check([](TestFrmsource& t) {
                                               QCOMPARE(t.answerer->texts(), QStringList{REPORT_MESSAGE});
                                               QVERIFY(QFile::exists(t.reportPath()));
                                           });
    QTest::newRow("Enter on CMDCLEAR") << "CMDCLEAR" << int(Qt::Key_Return)
                                       << Check([](TestFrmsource& t) {
                                              QCOMPARE(t.text(Box::Text3), QString());
                                              QTRY_COMPARE_WITH_TIMEOUT(focusName(), QString("Text1"), test::WINDOW_WAIT_MS);
                                          });
    QTest::newRow("Enter on CMDEXIT") << "CMDEXIT" << int(Qt::Key_Return)
                                      << Check([](TestFrmsource& t) { QCOMPARE(t.exit->count(), 1); });
}
// clang-format on

void TestFrmsource::enterPressesTheFocusedButton() {
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(Check, check);
    typeExample();
    QWidget* target = child(focus.toLatin1().constData());
    target->setFocus();
    QTRY_COMPARE_WITH_TIMEOUT(focusName(), focus, test::WINDOW_WAIT_MS);
    QTest::keyClick(target, Qt::Key(key),
                    key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    check(*this);
    if (QTest::currentTestFailed())
        return;
    // Only the pressed button's own command ran.
    if (focus != "CMDEXIT")
        QCOMPARE(signalsEmitted(), 0);
    QCOMPARE(answerer->messages().size(), focus == "CMDDETAIL" ? 1 : 0);
}

// clang-format off
void TestFrmsource::enterAndEscapeDoNothing_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::newRow("Enter in Text8") << "Text8" << int(Qt::Key_Return);
    QTest::newRow("keypad Enter in Text1") << "Text1" << int(Qt::Key_Enter);
    QTest::newRow("Esc in Text8") << "Text8" << int(Qt::Key_Escape);
    QTest::newRow("Esc on CMDRESULTS") << "CMDRESULTS" << int(Qt::Key_Escape);
    QTest::newRow("Esc on CMDEXIT") << "CMDEXIT" << int(Qt::Key_Escape);
    QTest::newRow("Enter on CMDTEMP") << "CMDTEMP" << int(Qt::Key_Return);
}
// clang-format on

void TestFrmsource::enterAndEscapeDoNothing() {
    QFETCH(QString, focus);
    QFETCH(int, key);
    for (QPushButton* b : w->findChildren<QPushButton*>()) {
        QVERIFY2(!b->isDefault(), qPrintable(b->objectName()));
        QVERIFY2(!b->autoDefault(), qPrintable(b->objectName()));
    }
    typeExample();
    QWidget* target = child(focus.toLatin1().constData());
    target->setFocus();
    QTRY_COMPARE_WITH_TIMEOUT(focusName(), focus, test::WINDOW_WAIT_MS);
    QTest::keyClick(target, Qt::Key(key));
    QTest::qWait(300); // longer than the animated click a key can start on a button
    QCOMPARE(text(Box::Text13), QString());
    QCOMPARE(signalsEmitted(), 0);
    QCOMPARE(answerer->messages().size(), 0);
    QVERIFY(w->isVisible());
    QCOMPARE(focusName(), focus);
}

void TestFrmsource::titleBarCloseLeavesLikeExit() {
    // The window stays for the navigator to unload, which it does on exitRequested.
    QVERIFY(!w->close());
    QCOMPARE(exit->count(), 1);
    QVERIFY(w->isVisible());
    click("CMDEXIT");
    QCOMPARE(exit->count(), 2);
    w->findChild<QAction*>("MNUEXIT")->trigger();
    QCOMPARE(exit->count(), 3);
    QCOMPARE(help->count() + about->count() + converter->count(), 0);
}

// ---- the interface the commands use ----

// clang-format off
void TestFrmsource::messageBoxes_data() {
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("shown");
    QTest::newRow("exclamation") << int(MsgIcon::Exclamation) << int(QMessageBox::Warning);
    QTest::newRow("no icon") << int(MsgIcon::None) << int(QMessageBox::NoIcon);
}
// clang-format on

void TestFrmsource::messageBoxes() {
    QFETCH(int, icon);
    QFETCH(int, shown);
    // Blanks, quotes and markup-like text stand as given.
    const std::string text = "  A <b>B</b>    'C'   & D ";
    w->messageBox(text, "ZEPHRAN", static_cast<MsgIcon>(icon));
    QCOMPARE(answerer->messages().size(), 1);
    const ModalAnswerer::Message& m = answerer->messages().first();
    QCOMPARE(m.text, QString::fromStdString(text));
    QCOMPARE(m.title, QString("ZEPHRAN"));
    QCOMPARE(int(m.icon), shown);
    QCOMPARE(m.standard, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(m.buttons.size(), 1);
    QVERIFY(m.applicationModal);
}

void TestFrmsource::boxTextsAreUtf8() {
    type(Box::Text4, "10 ");
    for (const QString& c : {QString(QChar(0xb0)), QString(" "), QString(QChar(0x20ac))})
        QTest::sendKeyEvent(QTest::Click, box(Box::Text4), Qt::Key_unknown, c, Qt::NoModifier);
    QCOMPARE(w->boxText(Box::Text4), std::string("10 \xc2\xb0 \xe2\x82\xac"));
    w->setBoxText(Box::Text9, "\xc3\xa4 \xe2\x82\xac");
    QCOMPARE(text(Box::Text9), QString::fromUtf8("\u00e4 \u20ac"));
    // Box numbers are the control names, whatever their place on the screen.
    w->setBoxText(Box::Text5, "28");
    QCOMPARE(text(Box::Text5), QString("28"));
    QCOMPARE(box(Box::Text5)->geometry().top(), px(4680));
    w->setWindowCaption("ZEPHRAN \xe2\x80\x93 X");
    QCOMPARE(w->windowTitle(), QString::fromUtf8("ZEPHRAN \u2013 X"));
}

// Whatever is pasted, typed or dropped, no control character stands in a box: a pasted text
// of several lines leaves its first line, the text after the cursor stays.
// clang-format off
void TestFrmsource::noControlCharacterInABox_data() {
    QTest::addColumn<QString>("before");  // the box's text, the cursor at its '|'
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("after");   // the box's text, the cursor at its '|'
    QTest::newRow("lines with LF and CR LF") << "|" << "10\n20\r\n30" << "10|";
    QTest::newRow("lone CR") << "|" << "10\r20" << "10|";
    QTest::newRow("trailing line break") << "|" << "352\r\n" << "352|";
    QTest::newRow("into the middle") << "1|5" << "2\n99" << "12|5";
    QTest::newRow("line separator") << "|" << QString("7") + QChar::LineSeparator + "8" << "7|";
    QTest::newRow("NUL, BEL, ESC, TAB, DEL") << "|"
                                             << QString::fromLatin1("1\0\a2\x1b[3\t4\x7f", 10)
                                             << "12[34|";
    QTest::newRow("a break first: nothing of it") << "5|" << "\n20" << "5|";
}
// clang-format on

void TestFrmsource::noControlCharacterInABox() {
    QFETCH(QString, before);
    QFETCH(QString, pasted);
    QFETCH(QString, after);
    QLineEdit* e = box(Box::Text3);
    const int at = int(before.indexOf('|'));
    e->setText(QString(before).remove('|'));
    e->setCursorPosition(at);
    QApplication::clipboard()->setText(pasted);
    e->setFocus();
    e->paste();
    QCOMPARE(e->text().insert(e->cursorPosition(), '|'), after);
    // Put in by any other way (an input method, a drop), the same.
    e->setText(QString(before).remove('|'));
    e->setCursorPosition(at);
    e->insert(pasted);
    QCOMPARE(e->text().insert(e->cursorPosition(), '|'), after);
}

// clang-format off
void TestFrmsource::progressBarTakesAnySetting_data() {
    QTest::addColumn<QList<float>>("settings"); // max, min, value, set in this order
    QTest::addColumn<int>("position");
    QTest::newRow("full at Max") << QList<float>{264.09f, 19.5f, 264.09f} << FRMSOURCE::BARSCALE;
    QTest::newRow("empty at Min") << QList<float>{264.09f, 19.5f, 19.5f} << 0;
    QTest::newRow("half way") << QList<float>{300, 100, 200} << FRMSOURCE::BARSCALE / 2;
    QTest::newRow("a hair above Max") << QList<float>{10, 1, std::nextafter(10.0f, 11.0f)}
                                      << FRMSOURCE::BARSCALE;
    QTest::newRow("below Min") << QList<float>{10, 1, 0.5f} << 0;
    QTest::newRow("Max below Min") << QList<float>{1, 10, 5} << 0;
    QTest::newRow("no width, at Max") << QList<float>{5, 5, 5} << FRMSOURCE::BARSCALE;
}
// clang-format on

void TestFrmsource::progressBarTakesAnySetting() {
    QFETCH(QList<float>, settings);
    QFETCH(int, position);
    w->setBarMax(settings[0]);
    w->setBarMin(settings[1]);
    w->setBarValue(settings[2]);
    QCOMPARE(w->barMax(), settings[0]);
    QCOMPARE(w->barMin(), settings[1]);
    QCOMPARE(w->barValue(), settings[2]);
    auto* bar = child<QProgressBar>("PB1");
    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->maximum(), FRMSOURCE::BARSCALE);
    QCOMPARE(bar->value(), position);
}

void TestFrmsource::redrawHandlesNoEvents() {
    bool handled = false;
    QTimer::singleShot(0, [&handled] { handled = true; });
    QCoreApplication::postEvent(box(Box::Text1),
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, "7"));
    w->setDisplayCaption(Display::Cmdtime, "25");
    w->setDisplayCaption(Display::Cmdpressure, " 8.47");
    w->setDisplayCaption(Display::CMDTEMP, " 7.50");
    w->redrawNow();
    QVERIFY(!handled);
    QCOMPARE(text(Box::Text1), QString());
    QCOMPARE(button("Cmdtime")->text(), QString("25"));
    QCOMPARE(button("Cmdpressure")->text(), QString(" 8.47"));
    QCOMPARE(button("CMDTEMP")->text(), QString(" 7.50"));
    QTRY_VERIFY_WITH_TIMEOUT(handled, test::WINDOW_WAIT_MS);
    QTRY_COMPARE_WITH_TIMEOUT(text(Box::Text1), QString("7"), test::WINDOW_WAIT_MS);
}

void TestFrmsource::decimalSeparatorOfTheSystem() {
    QCOMPARE(w->decimalSeparator(), std::string("."));
}

QTEST_MAIN(TestFrmsource)
#include "tst_frmsource.moc"
