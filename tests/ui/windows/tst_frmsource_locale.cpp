// SPDX-License-Identifier: GPL-3.0-or-later
// The main window under regional settings with a decimal comma: the plain number forms
// (the average leak rate, the display's time) take the comma, every other number keeps
// the point, and typed numbers are read with the comma or the point as decimal mark.

#include "modalanswerer.h"
#include "records.h"
#include "ui/widgets/uifonts.h"
#include "ui/windows/frmsource.h"
#include "uiinput.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <clocale>
#include <memory>

using namespace zephran::ui;
using zephran::Box;

class TestFrmsourceLocale : public QObject {
    Q_OBJECT
public:
    // German settings for this whole program, set before the application reads them. Qt
    // takes its separator from the name alone; the C library follows where the locale is
    // installed (scripts/install-deps.sh generates it).
    static void initMain() { qputenv("LC_ALL", "de_DE.UTF-8"); }

private:
    std::unique_ptr<FRMSOURCE> w;
    std::unique_ptr<ModalAnswerer> answerer;

    QLineEdit* box(zephran::Box b) const { return w->findChild<QLineEdit*>(zephran::boxName(b)); }
    QString text(zephran::Box b) const { return box(b)->text(); }
    QString caption(const char* name) const { return w->findChild<QPushButton*>(name)->text(); }
    void type(zephran::Box b, const QString& t) { zephran::test::typeInto(box(b), t); }
    void typeInputs(const char* k, const char* volume) {
        zephran::TypedInputs in = zephran::test::exampleInputs("2");
        in.k = k;
        in.volume = volume;
        zephran::test::typeInputs(w.get(), in);
    }
    void click(const char* name) { zephran::test::clickButton(w.get(), name); }

private slots:
    void initTestCase() {
        installFontSubstitutes();
        QCOMPARE(QLocale::system().decimalPoint(), QString(","));
        qInfo("C library numeric locale: %s", std::setlocale(LC_NUMERIC, nullptr));
    }
    void init() {
        w = std::make_unique<FRMSOURCE>();
        w->setDisplayPace({0, 0});
        answerer = std::make_unique<ModalAnswerer>();
        w->showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    }
    void cleanup() {
        answerer.reset();
        w.reset();
    }

    void separatorOfTheSystem() { QCOMPARE(w->decimalSeparator(), std::string(",")); }

    void resultsTakeTheCommaOnlyInTheRate() {
        typeInputs("1.4", "10");
        click("CMDRESULTS");
        QCOMPARE(answerer->texts(), QStringList());
        QCOMPARE(text(Box::Text10), QString("0,5623611"));
        QCOMPARE(text(Box::Text13), QString(" 4.25"));
        QCOMPARE(text(Box::Text12), QString(" 119.896040893555"));
        QCOMPARE(text(Box::Text9), QString(" 2.45363944205843"));
        QCOMPARE(text(Box::Text11), QString("-55.4756783197615"));
        QCOMPARE(text(Box::Text7), QString(" 52.4127035426901"));
    }

    void displayTakesTheCommaOnlyInTheTime() {
        // A small vessel empties within 15 s: the display steps by a quarter second.
        typeInputs("1.4", "0.5");
        click("CMDGRAPH");
        QCOMPARE(answerer->texts(), QStringList());
        QCOMPARE(text(Box::Text13), QString(" .212"));
        QCOMPARE(caption("Cmdtime"), QString("12,75"));
        QVERIFY2(!caption("Cmdpressure").contains(','), qPrintable(caption("Cmdpressure")));
        QVERIFY2(caption("Cmdpressure").contains('.'), qPrintable(caption("Cmdpressure")));
        QVERIFY2(!caption("CMDTEMP").contains(','), qPrintable(caption("CMDTEMP")));
    }

    void typedCommaIsTheDecimalMark() {
        // What the panel writes with a comma is read with it: "1,4" is the worked example's k,
        // "10,0" its volume, "2,0" its elapsed time.
        typeInputs("1,4", "10,0");
        type(Box::Text8, "2,0");
        click("CMDRESULTS");
        QCOMPARE(answerer->texts(), QStringList());
        QCOMPARE(text(Box::Text10), QString("0,5623611"));
        QCOMPARE(text(Box::Text9), QString(" 2.45363944205843"));
        QCOMPARE(text(Box::Text7), QString(" 52.4127035426901"));
    }
};

QTEST_MAIN(TestFrmsourceLocale)
#include "tst_frmsource_locale.moc"
