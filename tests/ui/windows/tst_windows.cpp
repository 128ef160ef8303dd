// SPDX-License-Identifier: GPL-3.0-or-later
// The start, About, help and closing windows on their own: frames, controls, colours as
// drawn, keys and mouse presses.

#include "ui/widgets/graphicalbutton.h"
#include "ui/widgets/picturebox.h"
#include "ui/widgets/pictures.h"
#include "ui/widgets/twips.h"
#include "ui/widgets/uifonts.h"
#include "ui/windows/frmaboutme.h"
#include "ui/windows/frmendme.h"
#include "ui/windows/frmhelp.h"
#include "ui/windows/frmstart.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace zephran::ui;

namespace {

std::unique_ptr<QWidget> makeWindow(const QString& name) {
    if (name == "FRMSTART")
        return std::make_unique<FRMSTART>();
    if (name == "FRMABOUTME")
        return std::make_unique<FRMABOUTME>();
    if (name == "FRMHELP")
        return std::make_unique<FRMHELP>();
    if (name == "FRMENDME")
        return std::make_unique<FRMENDME>();
    return nullptr;
}

template <class W> W* child(QWidget* window, const char* name) {
    W* w = window->findChild<W*>(QString::fromLatin1(name));
    if (!w)
        qFatal("no control %s in %s", name, qPrintable(window->objectName()));
    return w;
}

void showAndWait(QWidget* w) {
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
}

// How many pixels of an image have exactly this colour.
int countColour(const QImage& image, const QColor& colour) {
    const QImage img = image.convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += QColor(img.pixel(x, y)) == colour;
    return n;
}

} // namespace

class TestWindows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void windowFrames_data();
    void windowFrames();
    void controlPlaces_data();
    void controlPlaces();

    void illustrationIsItsNaturalSize();
    void startWindowControls();
    void keysThatProceed_data();
    void keysThatProceed();
    void otherKeysDoNotProceed();
    void resizingMovesNothing();
    void proceedFaceShowsIllustrationWhileDown();

    void aboutFrameOverhangsTheWindow();
    void aboutColoursAsDrawn();

    void helpTextContents();
    void enterInHelpPressesCommand1_data();
    void enterInHelpPressesCommand1();
    void helpTextTakesTypingButNoTabStop();

    void closingWindowColoursAsDrawn();
    void closingWindowPopup_data();
    void closingWindowPopup();
    void exitItemIsChosenFromThePopup();

    void titleBarCloseIsReported_data();
    void titleBarCloseIsReported();
};

void TestWindows::initTestCase() {
    installFontSubstitutes();
    initResources();
}

// clang-format off
void TestWindows::windowFrames_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("width");  // client area, twips
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("sizable");
    QTest::addColumn<int>("type");   // About and help stack as plain windows; Tool has no taskbar entry
    QTest::addColumn<QList<int>>("iconSizes");

    QTest::newRow("start") << "FRMSTART" << "ZEPHRAN" << 8235 << 7305 << true << int(Qt::Window)
                           << QList<int>{16, 32};
    QTest::newRow("About") << "FRMABOUTME" << "ABOUT..." << 6930 << 6945 << false << int(Qt::Window)
                           << QList<int>{16, 32};
    QTest::newRow("help") << "FRMHELP" << "TORVANEL - HELP" << 10080 << 5970 << false << int(Qt::Window)
                          << QList<int>{16, 32, 48};
    QTest::newRow("closing") << "FRMENDME" << "ZEPHRAN" << 4545 << 2370 << false << int(Qt::Tool)
                             << QList<int>{16, 32};
}
// clang-format on

void TestWindows::windowFrames() {
    QFETCH(QString, window);
    QFETCH(QString, caption);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, sizable);
    QFETCH(int, type);
    QFETCH(QList<int>, iconSizes);

    auto w = makeWindow(window);
    QCOMPARE(w->objectName(), window);
    QCOMPARE(w->windowTitle(), caption);
    QCOMPARE(w->size(), QSize(px(width), px(height)));
    QCOMPARE(w->minimumSize() == w->maximumSize(), !sizable);
    QCOMPARE(int(w->windowType()), type);

    const Qt::WindowFlags flags = w->windowFlags();
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));

    const QList<QSize> available = w->windowIcon().availableSizes();
    for (int s : iconSizes)
        QVERIFY2(available.contains(QSize(s, s)), qPrintable(QString("no %1 x %1 icon").arg(s)));
}

// clang-format off
void TestWindows::controlPlaces_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("twips"); // left, top, width, height within the parent

    QTest::newRow("start Picture1") << "FRMSTART" << "Picture1" << QRect(0, 0, 8295, 4575);
    QTest::newRow("start Command2") << "FRMSTART" << "Command2" << QRect(3840, 6600, 1815, 615);
    QTest::newRow("About Frame1") << "FRMABOUTME" << "Frame1" << QRect(0, 0, 6975, 7095);
    QTest::newRow("About Picture1") << "FRMABOUTME" << "Picture1" << QRect(0, 0, 6975, 4575);
    QTest::newRow("About Text1") << "FRMABOUTME" << "Text1" << QRect(0, 4440, 6975, 1815);
    QTest::newRow("About Label1") << "FRMABOUTME" << "Label1" << QRect(0, 6240, 6975, 735);
    QTest::newRow("help Text1") << "FRMHELP" << "Text1" << QRect(120, 0, 9855, 5895);
    QTest::newRow("help Command1") << "FRMHELP" << "Command1" << QRect(9960, 5760, 135, 195);
    QTest::newRow("closing Frame1") << "FRMENDME" << "Frame1" << QRect(0, 0, 4455, 2295);
    QTest::newRow("closing Text1") << "FRMENDME" << "Text1" << QRect(480, 360, 3735, 375);
    QTest::newRow("closing Text3") << "FRMENDME" << "Text3" << QRect(1080, 1680, 2295, 375);
}
// clang-format on

void TestWindows::controlPlaces() {
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QRect, twips);
    auto w = makeWindow(window);
    QWidget* c = child<QWidget>(w.get(), control.toLatin1().constData());
    QCOMPARE(c->geometry(), twipRect(twips.x(), twips.y(), twips.width(), twips.height()));
}

void TestWindows::illustrationIsItsNaturalSize() {
    QCOMPARE(cityPicture().size(), QSize(549, 300));
    FRMSTART start;
    QCOMPARE(child<PictureBox>(&start, "Picture1")->picture().size(), QSize(549, 300));
}

void TestWindows::startWindowControls() {
    FRMSTART start;
    auto* picture = child<PictureBox>(&start, "Picture1");
    auto* proceed = child<GraphicalButton>(&start, "Command2");
    QCOMPARE(proceed->text(), QString("&PROCEED"));
    QVERIFY(proceed->isDefault());
    QCOMPARE(proceed->faceColour(), QColor(0, 255, 0));
    QVERIFY(proceed->font().bold());
    QVERIFY(proceed->font().italic());
    QCOMPARE(proceed->font().pointSizeF(), 9.75);
    QCOMPARE(picture->frameShape(), QFrame::NoFrame);

    // Tab order: the picture first, then the button, then round again.
    showAndWait(&start);
    start.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&start));
    picture->setFocus();
    QTest::keyClick(&start, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), proceed);
    QTest::keyClick(&start, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), picture);

    // The face as drawn at rest: green, caption in the middle.
    const QImage face = proceed->grab().toImage();
    QCOMPARE(QColor(face.pixel(6, 6)), QColor(0, 255, 0));
}

// clang-format off
void TestWindows::keysThatProceed_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Return on the picture") << "Picture1" << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("keypad Enter on the picture") << "Picture1" << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    QTest::newRow("Return on the button") << "Command2" << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("keypad Enter on the button") << "Command2" << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    QTest::newRow("Alt+P on the picture") << "Picture1" << int(Qt::Key_P) << int(Qt::AltModifier);
    QTest::newRow("Space on the button") << "Command2" << int(Qt::Key_Space) << int(Qt::NoModifier);
}
// clang-format on

void TestWindows::keysThatProceed() {
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    FRMSTART start;
    showAndWait(&start);
    start.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&start));
    QWidget* target = child<QWidget>(&start, focus.toLatin1().constData());
    target->setFocus();
    QCOMPARE(QApplication::focusWidget(), target);

    QSignalSpy proceeds(&start, &FRMSTART::proceedRequested);
    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // An access key clicks its button the way a mouse would, after a brief press.
    QTRY_COMPARE(proceeds.count(), 1);
}

void TestWindows::otherKeysDoNotProceed() {
    FRMSTART start;
    showAndWait(&start);
    start.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&start));
    child<QWidget>(&start, "Picture1")->setFocus();
    QSignalSpy proceeds(&start, &FRMSTART::proceedRequested);
    for (Qt::Key k : {Qt::Key_Escape, Qt::Key_Space, Qt::Key_P, Qt::Key_A})
        QTest::keyClick(QApplication::focusWidget(), k);
    QCOMPARE(proceeds.count(), 0);
}

void TestWindows::resizingMovesNothing() {
    FRMSTART start;
    showAndWait(&start);
    auto* picture = child<QWidget>(&start, "Picture1");
    auto* proceed = child<QWidget>(&start, "Command2");
    const QRect pictureAt = picture->geometry(), proceedAt = proceed->geometry();
    for (QSize s : {QSize(800, 700), QSize(300, 200), QSize(549, 487)}) {
        start.resize(s);
        QCoreApplication::processEvents();
        QCOMPARE(picture->geometry(), pictureAt);
        QCOMPARE(proceed->geometry(), proceedAt);
    }
}

void TestWindows::proceedFaceShowsIllustrationWhileDown() {
    FRMSTART start;
    auto* proceed = child<GraphicalButton>(&start, "Command2");
    const QImage city = cityPicture().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(proceed->downPicture().size(), city.size());

    proceed->setDown(true);
    const QImage down = proceed->grab().toImage().convertToFormat(QImage::Format_RGB32);
    proceed->setDown(false);
    const QPoint origin = proceed->downPictureOrigin();
    // Inside the edge and away from the caption, the face is the illustration itself.
    int same = 0, tried = 0;
    for (int y = 4; y < 10; ++y)
        for (int x = 4; x < down.width() - 4; ++x) {
            ++tried;
            same += down.pixel(x, y) == city.pixel(x - origin.x(), y - origin.y());
        }
    QCOMPARE(same, tried);
    QCOMPARE(countColour(down, QColor(0, 255, 0)) < down.width() * 4, true);
}

void TestWindows::aboutFrameOverhangsTheWindow() {
    FRMABOUTME about;
    auto* frame = child<QFrame>(&about, "Frame1");
    QVERIFY(frame->geometry().right() > about.rect().right());
    QVERIFY(frame->geometry().bottom() > about.rect().bottom());

    auto* picture = child<PictureBox>(&about, "Picture1");
    QVERIFY(picture->frameShape() != QFrame::NoFrame);
    QCOMPARE(picture->picture().size(), QSize(549, 300));
    // The picture is wider than the box: clipped at the right.
    QVERIFY(picture->contentsRect().width() < 549);

    auto* credits = child<QPlainTextEdit>(&about, "Text1");
    QVERIFY(!credits->isEnabled());
    QCOMPARE(credits->frameShape(), QFrame::NoFrame);
    QVERIFY(credits->toPlainText().contains("developers"));
    QVERIFY(credits->toPlainText().count('\n') >= 2);
    QVERIFY(credits->font().bold());
    QVERIFY(credits->font().underline());
    QCOMPARE(credits->font().pointSizeF(), 9.75);

    auto* thanks = child<QLabel>(&about, "Label1");
    QCOMPARE(thanks->text(), QString("THANK FOR YOUR INTEREST"));
    QVERIFY(thanks->alignment().testFlag(Qt::AlignHCenter));
    QVERIFY(thanks->font().bold());
    QCOMPARE(thanks->font().pointSizeF(), 12.0);
}

void TestWindows::aboutColoursAsDrawn() {
    FRMABOUTME about;
    showAndWait(&about);
    // Disabled, yet green with blue writing, not greyed.
    auto* credits = child<QWidget>(&about, "Text1");
    const QImage c = credits->grab().toImage();
    QVERIFY(countColour(c, QColor(0, 255, 0)) > c.width() * c.height() / 2);
    QVERIFY(countColour(c, QColor(0, 0, 255)) > 50);
    auto* thanks = child<QWidget>(&about, "Label1");
    const QImage t = thanks->grab().toImage();
    QVERIFY(countColour(t, QColor(0, 255, 0)) > t.width() * t.height() / 2);
    QVERIFY(countColour(t, QColor(0, 0, 255)) > 50);
}

void TestWindows::helpTextContents() {
    const QString text = FRMHELP::helpContents();
    const QStringList paragraphs = text.trimmed().split("\n\n");
    QVERIFY2(paragraphs.size() >= 7 && paragraphs.size() <= 9,
             qPrintable(QString::number(paragraphs.size())));
    for (const char* needle :
         {"realistic flow rates", "initial instantaneous flow rate", "Rasouli and Williams", "1995",
          "choked", "((k + 1) / 2) to the power k / (k - 1)", "Cp/Cv", "1.1 to 1.4",
          "25 to 28 psia", "pressure", "temperature", "weight of gas",
          "Bird, Stewart and Lightfoot", "1960", "isentropic", "ideal gas",
          "Journal of the Air & Waste Management Association", "March 1995", "Transport Phenomena",
          // The vessel model's section: where it is, what it adds, its limits.
          "VESSEL MODEL... (Ctrl+Shift+G)", "wall temperature", "subsonic orifice", "Peng-Robinson",
          "no stratification", "single phase", "no fire", "Churchill and Chu"})
        QVERIFY2(text.contains(QLatin1String(needle)), needle);

    FRMHELP help;
    auto* box = child<QPlainTextEdit>(&help, "Text1");
    QCOMPARE(box->toPlainText(), text);
    QCOMPARE(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(box->frameShape(), QFrame::NoFrame);
    QVERIFY(!box->isReadOnly());
    QVERIFY(box->font().bold());
    QCOMPARE(box->font().pointSizeF(), 13.5);
    QCOMPARE(box->palette().color(QPalette::Text), QColor(0, 0, 255));
    QCOMPARE(child<QPushButton>(&help, "Command1")->text(), QString("Command1"));
}

// clang-format off
void TestWindows::enterInHelpPressesCommand1_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Return in the text") << "Text1" << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("keypad Enter in the text") << "Text1" << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    QTest::newRow("Shift+Return in the text") << "Text1" << int(Qt::Key_Return) << int(Qt::ShiftModifier);
    QTest::newRow("Return on Command1") << "Command1" << int(Qt::Key_Return) << int(Qt::NoModifier);
}
// clang-format on

void TestWindows::enterInHelpPressesCommand1() {
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    FRMHELP help;
    showAndWait(&help);
    help.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&help));
    auto* text = child<QPlainTextEdit>(&help, "Text1");
    auto* command1 = child<QPushButton>(&help, "Command1");
    QWidget* target = child<QWidget>(&help, focus.toLatin1().constData());
    target->setFocus();
    QCOMPARE(QApplication::focusWidget(), target);
    text->moveCursor(QTextCursor::Start);
    const QString before = text->toPlainText();

    QSignalSpy clicks(command1, &QPushButton::clicked);
    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(text->toPlainText(), before);
    QVERIFY(help.isVisible());
}

void TestWindows::helpTextTakesTypingButNoTabStop() {
    FRMHELP help;
    showAndWait(&help);
    help.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&help));
    auto* text = child<QPlainTextEdit>(&help, "Text1");
    auto* command1 = child<QPushButton>(&help, "Command1");
    // The window opens with the focus on its only tab stop.
    QCOMPARE(QApplication::focusWidget(), command1);
    QTest::keyClick(command1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), command1);

    QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(QApplication::focusWidget(), text);
    text->moveCursor(QTextCursor::Start);
    QTest::keyClicks(text, "NOTE ");
    QVERIFY(text->toPlainText().startsWith("NOTE "));
}

void TestWindows::closingWindowColoursAsDrawn() {
    FRMENDME end;
    showAndWait(&end);
    const QImage img = end.grab().toImage();
    // The window's own colour shows only in the strips right of and below the frame.
    QCOMPARE(QColor(img.pixel(img.width() - 2, img.height() / 2)), QColor(255, 128, 255));
    QCOMPARE(QColor(img.pixel(img.width() / 2, img.height() - 2)), QColor(255, 128, 255));
    QCOMPARE(QColor(img.pixel(8, img.height() / 2)), QColor(128, 128, 255));
    for (const char* name : {"Text1", "Text3"}) {
        auto* box = child<QLineEdit>(&end, name);
        QVERIFY(!box->isEnabled());
        QCOMPARE(box->focusPolicy(), Qt::NoFocus);
        QVERIFY(box->alignment().testFlag(Qt::AlignHCenter));
        QVERIFY(!box->hasFrame());
        QCOMPARE(box->font().pointSizeF(), 13.5);
        const QImage b = box->grab().toImage();
        QCOMPARE(QColor(b.pixel(2, 2)), QColor(255, 255, 192));
        QVERIFY2(countColour(b, QColor(255, 0, 255)) > 30, name); // magenta writing, not greyed
    }
    QCOMPARE(child<QLineEdit>(&end, "Text1")->text(), QString("ZEPHRAN"));
    QCOMPARE(child<QLineEdit>(&end, "Text3")->text(), QString("THANK YOU"));
}

// clang-format off
void TestWindows::closingWindowPopup_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("menu");
    for (const char* t : {"FRMENDME", "Frame1", "Text1", "Text3"}) {
        QTest::newRow(qPrintable(QString("right on %1").arg(t))) << t << int(Qt::RightButton) << true;
        QTest::newRow(qPrintable(QString("left on %1").arg(t))) << t << int(Qt::LeftButton) << false;
        QTest::newRow(qPrintable(QString("middle on %1").arg(t))) << t << int(Qt::MiddleButton) << false;
    }
}
// clang-format on

void TestWindows::closingWindowPopup() {
    QFETCH(QString, target);
    QFETCH(int, button);
    QFETCH(bool, menu);
    FRMENDME end;
    showAndWait(&end);
    QMenu* popup = child<QMenu>(&end, "MNUEND");
    QVERIFY(!popup->isVisible());

    // Where on the window the press lands: on the window itself, in the strip beside the frame.
    QPoint at;
    if (target == "FRMENDME") {
        at = QPoint(end.width() - 2, end.height() / 2);
        QCOMPARE(end.childAt(at), nullptr);
    } else {
        QWidget* c = child<QWidget>(&end, target.toLatin1().constData());
        at = c->mapTo(&end, c->rect().center());
    }
    // Through the window, as a real press arrives, so the press finds its own way.
    QTest::mousePress(end.windowHandle(), Qt::MouseButton(button), {}, at);
    QCOMPARE(popup->isVisible(), menu);
    if (menu) {
        QCOMPARE(popup->title(), QString("END"));
        QCOMPARE(popup->actions().size(), 1);
        QCOMPARE(popup->actions().first()->text(), QString("EXIT"));
        QCOMPARE(popup->actions().first()->objectName(), QString("MNUEXIT"));
        QVERIFY(popup->actions().first()->shortcut().isEmpty());
        QCOMPARE(popup->pos(), end.mapToGlobal(at));
        popup->hide();
    } else {
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
    }
    QTest::mouseRelease(end.windowHandle(), Qt::MouseButton(button), {}, at);
}

void TestWindows::exitItemIsChosenFromThePopup() {
    FRMENDME end;
    showAndWait(&end);
    QSignalSpy exits(&end, &FRMENDME::exitChosen);
    const QPoint at(20, 20);
    QTest::mousePress(end.windowHandle(), Qt::RightButton, {}, at);
    QMenu* popup = child<QMenu>(&end, "MNUEND");
    QVERIFY(popup->isVisible());
    QTest::mouseRelease(end.windowHandle(), Qt::RightButton, {}, at);
    QVERIFY(QTest::qWaitForWindowExposed(popup));
    QAction* item = popup->actions().first();
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(item).center());
    QCOMPARE(exits.count(), 1);
    QVERIFY(!popup->isVisible());
}

// clang-format off
void TestWindows::titleBarCloseIsReported_data() {
    QTest::addColumn<QString>("window");
    QTest::newRow("start") << "FRMSTART";
    QTest::newRow("About") << "FRMABOUTME";
    QTest::newRow("help") << "FRMHELP";
    QTest::newRow("closing") << "FRMENDME";
}
// clang-format on

void TestWindows::titleBarCloseIsReported() {
    QFETCH(QString, window);
    auto w = makeWindow(window);
    showAndWait(w.get());
    QSignalSpy closed(w.get(), SIGNAL(closed()));
    QVERIFY(w->close());
    QCOMPARE(closed.count(), 1);
    QVERIFY(!w->isVisible());
}

QTEST_MAIN(TestWindows)
#include "tst_windows.moc"
