// SPDX-License-Identifier: GPL-3.0-or-later
// The walk through the windows: start, PROCEED, About and help, EXIT and its unload order,
// the closing window and the end, and the start of the units converter.

#include "modalanswerer.h"
#include "ui/widgets/uifonts.h"
#include "ui/windows/frmaboutme.h"
#include "ui/windows/frmendme.h"
#include "ui/windows/frmhelp.h"
#include "ui/windows/frmsource.h"
#include "ui/windows/frmstart.h"
#include "ui/windows/navigator.h"
#include "uiwait.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace zephran::ui;
namespace test = zephran::test;

namespace {

// Every load and unload of the navigator in order: "+FRMSTART", "-FRMHELP", ...
class Journal : public QObject {
public:
    explicit Journal(Navigator& nav) {
        connect(&nav, &Navigator::loaded, this, [this](const QString& w) { steps << "+" + w; });
        connect(&nav, &Navigator::unloaded, this, [this](const QString& w) { steps << "-" + w; });
    }
    QStringList steps;
};

void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// The visible top-level windows by name.
QStringList shownWindows() {
    QStringList names;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName().startsWith("FRM"))
            names << w->objectName();
    names.sort();
    return names;
}

int windowsNamed(const QString& name) {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        n += w->objectName() == name;
    return n;
}

bool onX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// A property as the X server holds it, read by xprop: the window ids or atom names of its
// value. Empty when xprop is missing or the property is not set.
QStringList xProperty(const QStringList& where, const QString& property) {
    QProcess xprop;
    xprop.start("xprop", where + QStringList{property});
    if (!xprop.waitForFinished(test::WINDOW_WAIT_MS) || xprop.exitCode() != 0)
        return {};
    const QString out = QString::fromLocal8Bit(xprop.readAllStandardOutput());
    // "NAME(ATOM) = A, B" or "NAME(WINDOW): window id # 0x1, 0x2"
    qsizetype sep = out.indexOf(QLatin1Char('#'));
    if (sep < 0)
        sep = out.indexOf(QLatin1Char('='));
    if (sep < 0)
        return {};
    QStringList items;
    for (const QString& item : out.mid(sep + 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
        items << item.trimmed().toLower();
    return items;
}

QString windowId(QWidget* w) { return "0x" + QString::number(w->winId(), 16); }

} // namespace

class TestNavigator : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void opensOnTheStartWindow();
    void proceedShowsTheMainWindowMaximised();
    void enterInTheStartWindowProceeds();
    void closingTheStartWindowEndsTheProgram();

    void openingTwiceKeepsOneWindow_data();
    void openingTwiceKeepsOneWindow();
    void closedWindowIsLoadedAfresh_data();
    void closedWindowIsLoadedAfresh();
    void typedHelpTextLastsWhileTheWindowStaysOpen();
    void aboutAndHelpStackLikeAnyWindow_data();
    void aboutAndHelpStackLikeAnyWindow();

    void exitUnloadsInOrder_data();
    void exitUnloadsInOrder();
    void theClosingWindowEndsTheProgram_data();
    void theClosingWindowEndsTheProgram();
    void inputQueuedForTheMainWindowDiesWithIt_data();
    void inputQueuedForTheMainWindowDiesWithIt();

    void converterStart_data();
    void converterStart();
    void converterFromTheMainWindow();
};

void TestNavigator::initTestCase() { installFontSubstitutes(); }

void TestNavigator::cleanup() {
    flushDeletes();
    QCOMPARE(shownWindows(), QStringList());
}

void TestNavigator::opensOnTheStartWindow() {
    Navigator nav;
    Journal journal(nav);
    nav.start();
    QVERIFY(nav.startWindow());
    QVERIFY(test::waitExposed(nav.startWindow()));
    QCOMPARE(nav.startWindow()->windowTitle(), QString("ZEPHRAN"));
    QCOMPARE(journal.steps, QStringList{"+FRMSTART"});
    QCOMPARE(shownWindows(), QStringList{"FRMSTART"});
    QVERIFY(!nav.mainWindow());
    QVERIFY(!nav.startWindow()->isModal());
}

void TestNavigator::proceedShowsTheMainWindowMaximised() {
    Navigator nav;
    nav.start();
    QPointer<FRMSTART> start = nav.startWindow();
    QTest::mouseClick(start->findChild<QPushButton*>("Command2"), Qt::LeftButton);

    QVERIFY(start); // hidden, still loaded
    QCOMPARE(nav.startWindow(), start.data());
    QVERIFY(!start->isVisible());
    FRMSOURCE* main = nav.mainWindow();
    QVERIFY(main);
    QVERIFY(test::waitExposed(main));
    QVERIFY(main->windowState().testFlag(Qt::WindowMaximized));
    QVERIFY(!main->isModal());
    QCOMPARE(shownWindows(), QStringList{"FRMSOURCE"});
    QVERIFY(!nav.aboutWindow());
    QVERIFY(!nav.helpWindow());
    QVERIFY(!nav.endWindow());
}

void TestNavigator::enterInTheStartWindowProceeds() {
    Navigator nav;
    nav.start();
    FRMSTART* start = nav.startWindow();
    QVERIFY(test::waitExposed(start));
    start->activateWindow();
    QVERIFY(test::waitActive(start));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : start,
                    Qt::Key_Return);
    QVERIFY(nav.mainWindow());
    QVERIFY(!start->isVisible());
}

void TestNavigator::closingTheStartWindowEndsTheProgram() {
    Navigator nav;
    Journal journal(nav);
    QSignalSpy finished(&nav, &Navigator::finished);
    nav.start();
    QPointer<FRMSTART> start = nav.startWindow();
    QVERIFY(test::waitExposed(start));
    QVERIFY(start->close());
    QCOMPARE(finished.count(), 1);
    QVERIFY(nav.hasEnded());
    QCOMPARE(journal.steps, (QStringList{"+FRMSTART", "-FRMSTART"}));
    QVERIFY(!nav.startWindow());
    QVERIFY(!nav.mainWindow());
    QVERIFY(!nav.endWindow());
    flushDeletes();
    QVERIFY(!start);
}

// clang-format off
void TestNavigator::openingTwiceKeepsOneWindow_data() {
    QTest::addColumn<QString>("window");
    QTest::newRow("About") << "FRMABOUTME";
    QTest::newRow("help") << "FRMHELP";
}
// clang-format on

void TestNavigator::openingTwiceKeepsOneWindow() {
    QFETCH(QString, window);
    Navigator nav;
    nav.start();
    nav.proceed();
    FRMSOURCE* main = nav.mainWindow();
    QVERIFY(test::waitExposed(main));
    const bool about = window == "FRMABOUTME";
    auto open = [&] { about ? emit main->aboutRequested() : emit main->helpRequested(); };
    auto loaded = [&]() -> QWidget* {
        return about ? static_cast<QWidget*>(nav.aboutWindow())
                     : static_cast<QWidget*>(nav.helpWindow());
    };

    open();
    QPointer<QWidget> first = loaded();
    QVERIFY(first);
    QVERIFY(test::waitExposed(first));
    QVERIFY(!first->isModal());
    QVERIFY(!first->parentWidget()); // a window of its own, not kept above the main window

    // Another window comes to the front; opening again brings the same one back.
    QVERIFY(test::activateUntil(main));
    QCOMPARE(QApplication::activeWindow(), main);
    open();
    QCOMPARE(loaded(), first.data());
    QCOMPARE(windowsNamed(window), 1);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), first.data(), test::WINDOW_WAIT_MS);
    QVERIFY(first->isVisible());
}

void TestNavigator::closedWindowIsLoadedAfresh_data() { openingTwiceKeepsOneWindow_data(); }

void TestNavigator::closedWindowIsLoadedAfresh() {
    QFETCH(QString, window);
    Navigator nav;
    Journal journal(nav);
    nav.start();
    nav.proceed();
    const bool about = window == "FRMABOUTME";
    auto open = [&] { about ? nav.openAbout() : nav.openHelp(); };
    auto loaded = [&]() -> QWidget* {
        return about ? static_cast<QWidget*>(nav.aboutWindow())
                     : static_cast<QWidget*>(nav.helpWindow());
    };

    open();
    QPointer<QWidget> first = loaded();
    QVERIFY(test::waitExposed(first));
    QVERIFY(first->close());
    QVERIFY(!loaded());
    flushDeletes();
    QVERIFY(!first); // unloaded, not merely hidden

    open();
    QVERIFY(loaded());
    QVERIFY(loaded()->isVisible());
    QCOMPARE(journal.steps,
             (QStringList{"+FRMSTART", "+FRMSOURCE", "+" + window, "-" + window, "+" + window}));
}

void TestNavigator::typedHelpTextLastsWhileTheWindowStaysOpen() {
    Navigator nav;
    nav.start();
    nav.proceed();
    nav.openHelp();
    auto* text = nav.helpWindow()->findChild<QPlainTextEdit*>("Text1");
    text->moveCursor(QTextCursor::End);
    QTest::keyClicks(text, "MY OWN NOTE");
    QVERIFY(text->toPlainText().endsWith("MY OWN NOTE"));

    nav.openAbout();
    nav.openHelp(); // brought to the front: the same window with what was typed
    QVERIFY(nav.helpWindow()->findChild<QPlainTextEdit*>("Text1")->toPlainText().endsWith(
        "MY OWN NOTE"));

    nav.helpWindow()->close();
    nav.openHelp();
    const QString fresh = nav.helpWindow()->findChild<QPlainTextEdit*>("Text1")->toPlainText();
    QVERIFY(!fresh.contains("MY OWN NOTE"));
    QCOMPARE(fresh, FRMHELP::helpContents());
}

void TestNavigator::aboutAndHelpStackLikeAnyWindow_data() { openingTwiceKeepsOneWindow_data(); }

void TestNavigator::aboutAndHelpStackLikeAnyWindow() {
    QFETCH(QString, window);
    Navigator nav;
    nav.start();
    nav.proceed();
    FRMSOURCE* main = nav.mainWindow();
    QVERIFY(test::waitExposed(main));
    const bool about = window == "FRMABOUTME";
    about ? nav.openAbout() : nav.openHelp();
    QWidget* opened = about ? static_cast<QWidget*>(nav.aboutWindow()) : nav.helpWindow();
    QVERIFY(test::waitExposed(opened));

    // A top-level window like the main window: no owner, not a dialog kept above it.
    QVERIFY(opened->isWindow());
    QVERIFY(!opened->parentWidget());
    QCOMPARE(opened->windowType(), Qt::Window);
    QVERIFY(!opened->windowHandle()->transientParent());
    QVERIFY(!opened->isModal());

    // The main window, activated, comes to the front over it: in the window manager's
    // stacking order, bottom to top, too.
    const auto stacked = [](QWidget* below, QWidget* above) {
        const QStringList stacking = xProperty({"-root"}, "_NET_CLIENT_LIST_STACKING");
        const qsizetype b = stacking.indexOf(windowId(below));
        return b >= 0 && stacking.indexOf(windowId(above)) > b;
    };
    QVERIFY(test::activateUntil(main, [&] { return !onX11() || stacked(opened, main); }));
    QCOMPARE(QApplication::activeWindow(), main);
    if (!onX11())
        return;
    QVERIFY(xProperty({"-id", windowId(opened)}, "WM_TRANSIENT_FOR").isEmpty());
    // Still no taskbar entry of its own.
    const QStringList state = xProperty({"-id", windowId(opened)}, "_NET_WM_STATE");
    QVERIFY2(state.contains("_net_wm_state_skip_taskbar"), qPrintable(state.join(' ')));

    // And back to the front when opened again.
    about ? nav.openAbout() : nav.openHelp();
    QTRY_VERIFY_WITH_TIMEOUT(stacked(main, opened), test::WINDOW_WAIT_MS);
}

// clang-format off
void TestNavigator::exitUnloadsInOrder_data() {
    QTest::addColumn<bool>("about");
    QTest::addColumn<bool>("help");
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("About and help open")
        << true << true << QStringList{"-FRMABOUTME", "-FRMHELP", "-FRMSOURCE", "-FRMSTART", "+FRMENDME"};
    QTest::newRow("About open") << true << false
                                << QStringList{"-FRMABOUTME", "-FRMSOURCE", "-FRMSTART", "+FRMENDME"};
    QTest::newRow("help open") << false << true << QStringList{"-FRMHELP", "-FRMSOURCE", "-FRMSTART", "+FRMENDME"};
    QTest::newRow("neither open") << false << false << QStringList{"-FRMSOURCE", "-FRMSTART", "+FRMENDME"};
}
// clang-format on

void TestNavigator::exitUnloadsInOrder() {
    QFETCH(bool, about);
    QFETCH(bool, help);
    QFETCH(QStringList, steps);
    Navigator nav;
    nav.start();
    nav.proceed();
    // Opened in the other order than EXIT closes them.
    if (help)
        nav.openHelp();
    if (about)
        nav.openAbout();
    QPointer<QWidget> start = nav.startWindow(), main = nav.mainWindow();

    Journal journal(nav);
    QStringList shownWhenClosingWindowCame;
    connect(&nav, &Navigator::loaded, this, [&](const QString& w) {
        if (w == "FRMENDME")
            shownWhenClosingWindowCame = shownWindows();
    });
    QSignalSpy finished(&nav, &Navigator::finished);
    // As the EXIT button and menu item of the main window ask for it.
    emit nav.mainWindow()->exitRequested();

    QCOMPARE(journal.steps, steps);
    QCOMPARE(shownWhenClosingWindowCame, QStringList());
    QVERIFY(!nav.aboutWindow());
    QVERIFY(!nav.helpWindow());
    QVERIFY(!nav.mainWindow());
    QVERIFY(!nav.startWindow());
    QVERIFY(nav.endWindow());
    QVERIFY(test::waitExposed(nav.endWindow()));
    QVERIFY(!nav.endWindow()->isModal());
    QCOMPARE(shownWindows(), QStringList{"FRMENDME"});
    QCOMPARE(finished.count(), 0);
    flushDeletes();
    QVERIFY(!start);
    QVERIFY(!main);
}

// clang-format off
void TestNavigator::theClosingWindowEndsTheProgram_data() {
    QTest::addColumn<bool>("throughMenu");
    QTest::newRow("EXIT item") << true;
    QTest::newRow("title-bar close") << false;
}
// clang-format on

void TestNavigator::theClosingWindowEndsTheProgram() {
    QFETCH(bool, throughMenu);
    Navigator nav;
    nav.start();
    nav.proceed();
    nav.exitToEnd();
    QPointer<FRMENDME> end = nav.endWindow();
    QVERIFY(test::waitExposed(end));
    Journal journal(nav);
    QSignalSpy finished(&nav, &Navigator::finished);

    if (throughMenu) {
        QTest::mousePress(end->windowHandle(), Qt::RightButton, {}, QPoint(30, 30));
        QMenu* popup = end->findChild<QMenu*>("MNUEND");
        QVERIFY(popup->isVisible());
        QTest::mouseRelease(end->windowHandle(), Qt::RightButton, {}, QPoint(30, 30));
        QAction* exitItem = popup->actions().first();
        QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(exitItem).center());
    } else {
        QVERIFY(end->close());
    }
    QCOMPARE(finished.count(), 1);
    QCOMPARE(journal.steps, QStringList{"-FRMENDME"});
    QVERIFY(!nav.endWindow());
    QCOMPARE(shownWindows(), QStringList());
    flushDeletes();
    QVERIFY(!end);
}

// Clicks queued while a command held the window (the display does not yield) run after it;
// those meant for the main window must not run once EXIT has unloaded it.
// clang-format off
void TestNavigator::inputQueuedForTheMainWindowDiesWithIt_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("DETAILED REPORT") << "CMDDETAIL";
    QTest::newRow("RESULTS") << "CMDRESULTS";
    QTest::newRow("DEPRESS. RATE") << "CMDGRAPH";
}
// clang-format on

void TestNavigator::inputQueuedForTheMainWindowDiesWithIt() {
    QFETCH(QString, button);
    QTemporaryDir dir;
    Navigator nav;
    nav.start();
    nav.proceed();
    FRMSOURCE* main = nav.mainWindow();
    main->setReportDirectory(dir.path());
    main->setDisplayPace({0, 0});
    using zephran::Box;
    const std::pair<Box, const char*> typed[] = {
        {Box::Text1, "1.4"}, {Box::Text2, "1"},  {Box::Text3, "10"}, {Box::Text4, "10"},
        {Box::Text5, "28"},  {Box::Text6, "30"}, {Box::Text8, "2"}};
    for (const auto& [box, text] : typed)
        main->findChild<QLineEdit*>(zephran::boxName(box))->setText(text);
    QLineEdit* timeBox = main->findChild<QLineEdit*>(zephran::boxName(Box::Text13));
    QPushButton* target = main->findChild<QPushButton*>(button);
    QVERIFY(target && timeBox);
    QSignalSpy clicked(target, &QPushButton::clicked);
    QSignalSpy timeShown(timeBox, &QLineEdit::textChanged);
    ModalAnswerer answerer;

    emit main->exitRequested();
    // A click that was waiting in the queue behind EXIT.
    const QPoint centre = target->rect().center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        QCoreApplication::postEvent(
            target,
            new QMouseEvent(type, centre, target->mapToGlobal(centre), Qt::LeftButton,
                            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                            Qt::NoModifier));
    QCoreApplication::processEvents();
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(timeShown.count(), 0);
    QCOMPARE(answerer.messages().size(), 0);
    QVERIFY(!QFile::exists(dir.filePath("ZEPHRANRESULTS.TXT")));
    QCOMPARE(shownWindows(), QStringList{"FRMENDME"});
}

// clang-format off
void TestNavigator::converterStart_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("starts");
    QTest::newRow("missing") << "missing" << false;
    QTest::newRow("not a program") << "plain file" << false;
    QTest::newRow("present") << "program" << true;
}
// clang-format on

void TestNavigator::converterStart() {
    QFETCH(QString, kind);
    QFETCH(bool, starts);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(ConverterLaunch::fileName());
    const QString marker = dir.filePath("started");
    if (kind != "missing") {
        // A stand-in converter that notes how many arguments it was given.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\necho \"$#\" > \"$(dirname \"$0\")/started\"\n");
        f.close();
        if (kind == "program")
            QVERIFY(f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeUser));
    }

    ConverterLaunch launch(dir.path());
    QCOMPARE(launch.path(), path);
    QWidget owner;
    ModalAnswerer answerer;
    QCOMPARE(launch.start(&owner), starts);
    if (starts) {
        QCOMPARE(answerer.messages().size(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker) && QFileInfo(marker).size() > 0,
                                 test::WINDOW_WAIT_MS);
        QFile m(marker);
        QVERIFY(m.open(QIODevice::ReadOnly));
        QCOMPARE(m.readAll().trimmed(), QByteArray("0")); // no arguments
    } else {
        QCOMPARE(answerer.messages().size(), 1);
        const ModalAnswerer::Message& box = answerer.messages().first();
        QCOMPARE(box.title, QString("ZEPHRAN"));
        QVERIFY2(box.text.contains(QDir::toNativeSeparators(path)), qPrintable(box.text));
        QCOMPARE(box.standard, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(box.parent, &owner);
        QVERIFY(!QFile::exists(marker));
    }
}

void TestNavigator::converterFromTheMainWindow() {
    QTemporaryDir dir;
    Navigator nav;
    nav.converter().setDirectory(dir.path());
    nav.start();
    nav.proceed();
    FRMSOURCE* main = nav.mainWindow();
    ModalAnswerer answerer;
    emit main->converterRequested();
    QCOMPARE(answerer.messages().size(), 1);
    QVERIFY(answerer.messages().first().text.contains(
        QDir::toNativeSeparators(dir.filePath("MEZURIX"))));
    QCOMPARE(answerer.messages().first().parent, main);
    // Nothing else changes.
    QCOMPARE(nav.mainWindow(), main);
    QVERIFY(main->isVisible());
    QCOMPARE(shownWindows(), QStringList{"FRMSOURCE"});

    // Asked for again, it is tried again.
    emit main->converterRequested();
    QCOMPARE(answerer.messages().size(), 2);
}

QTEST_MAIN(TestNavigator)
#include "tst_navigator.moc"
