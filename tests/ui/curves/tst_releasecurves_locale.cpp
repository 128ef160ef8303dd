// SPDX-License-Identifier: GPL-3.0-or-later
// The release curves under regional settings with a decimal comma: the readout and the cursor
// take the comma, the CSV keeps the point for spreadsheets and scripts.

#include "modalanswerer.h"
#include "output/commands/curvetext.h"
#include "records.h"
#include "ui/curves/releasecurveswindow.h"
#include "ui/widgets/uifonts.h"
#include "ui/windows/frmsource.h"
#include "ui/windows/navigator.h"
#include "uiinput.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

using namespace zephran::ui;

class TestReleaseCurvesLocale : public QObject {
    Q_OBJECT
public:
    static void initMain() { qputenv("LC_ALL", "de_DE.UTF-8"); }

private slots:
    void initTestCase() {
        installFontSubstitutes();
        QCOMPARE(QLocale::system().decimalPoint(), QString(","));
    }

    void commaOnScreenPointInTheCsv() {
        Navigator nav;
        ModalAnswerer answerer;
        nav.start();
        nav.proceed();
        FRMSOURCE* m = nav.mainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(m));
        zephran::test::setInputs(m, zephran::test::exampleInputs("2"));
        m->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m));
        QTest::keyClick(m->findChild<QLineEdit*>(zephran::boxName(zephran::Box::Text1)), Qt::Key_G,
                        Qt::ControlModifier);
        ReleaseCurvesWindow* w = nav.curvesWindow();
        QVERIFY(w);
        QCOMPARE(answerer.texts(), QStringList());
        QCOMPARE(w->findChild<QLabel*>("peakRate")->text(), QString("0,8991 kg/s"));
        QCOMPARE(w->findChild<QLabel*>("tdepress")->text(), QString("4,256 min"));
        w->showCursorAt(2);
        QVERIFY2(w->cursorText().startsWith("at 2,000 min: "), qPrintable(w->cursorText()));

        QTemporaryDir dir;
        QVERIFY(w->exportCsv(dir.filePath("c.csv")));
        QFile f(dir.filePath("c.csv"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = f.readAll().split('\n');
        QVERIFY(lines.size() > 100);
        QVERIFY2(lines[1].startsWith("0,0,"), lines[1].constData());
        for (qsizetype i = 1; i < 20; ++i)
            QCOMPARE(lines[i].count(','), 7); // eight fields: no comma as a decimal mark
        QVERIFY(lines[5].contains('.'));
    }
};

QTEST_MAIN(TestReleaseCurvesLocale)
#include "tst_releasecurves_locale.moc"
