// SPDX-License-Identifier: GPL-3.0-or-later
// The VESSEL MODEL window's case file under a decimal-comma setting: the file holds the numbers
// with the point, and opened again the boxes and fields show them with the comma, the runs the
// same as saved.

#include "modalanswerer.h"
#include "model/inputfields.h"
#include "output/vesselview/vesselcompare.h"
#include "records.h"
#include "ui/startednavigator.h"
#include "ui/vessel/vesselinputs.h"
#include "ui/vessel/vesselwindow.h"
#include "ui/windows/frmsource.h"
#include "ui/windows/navigator.h"
#include "uiinput.h"
#include "uiwait.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

using namespace zephran;
using namespace zephran::ui;

class TestVesselCaseFileLocale : public QObject {
    Q_OBJECT
public:
    static void initMain() { qputenv("LC_ALL", "de_DE.UTF-8"); }

private:
    std::unique_ptr<Navigator> nav;
    std::unique_ptr<ModalAnswerer> answerer;
    QStringList journal;
    QTemporaryDir settingsDir;
    QTemporaryDir files;

    FRMSOURCE* main() const { return nav->mainWindow(); }
    QLineEdit* box(Box b) const { return test::inputBox(main(), b); }
    VesselWindow* vw() const { return nav->vesselWindow(); }
    QLineEdit* field(const char* option) const {
        return qobject_cast<QLineEdit*>(vw()->inputs()->field(option));
    }
    bool settled() const { return vw() && !vw()->isBusy(); }
    void openVessel() {
        main()->activateWindow();
        QVERIFY(test::waitActive(main()));
        box(Box::Text1)->setFocus();
        QTest::keyClick(box(Box::Text1), Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(QTest::qWaitFor([this] { return settled(); }, 20000));
    }

private slots:
    void initTestCase() {
        if (QLocale::system().decimalPoint() != QString(","))
            QSKIP("no decimal-comma locale (de_DE.UTF-8) on this machine");
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(settingsDir.isValid());
        QVERIFY(files.isValid());
        QStandardPaths::setTestModeEnabled(false);
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(settingsDir.path()));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        QSettings(QStringLiteral("ZEPHRAN"), QStringLiteral("VESSELMODEL")).clear();
        answerer = std::make_unique<ModalAnswerer>();
        nav = test::startedNavigator(journal);
        QVERIFY(test::waitExposed(main()));
    }
    void cleanupTestCase() {
        answerer.reset();
        test::endNavigator(nav);
        QVERIFY(QThreadPool::globalInstance()->waitForDone(test::WINDOW_WAIT_MS));
    }

    void savedWithThePointShownWithTheComma() {
        TypedInputs typed = test::exampleInputs("2");
        typed.k = "1,4";
        typed.volume = "10,5";
        test::setInputs(main(), typed);
        openVessel();
        test::typeInto(field("wall-thickness"), "12,5");
        QVERIFY(QTest::qWaitFor([this] { return settled(); }, 20000));
        QCOMPARE(vw()->runMessage(), QString());
        const std::string csv = comparisonCsv(vw()->plotted());
        const QString path = files.filePath("komma.toml");
        QCOMPARE(vw()->saveCaseFile(path), QString());
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        for (const char* line :
             {"\nk = 1.4\n", "\nvolume_m3 = 10.5\n", "\nwall_thickness_mm = 12.5\n"})
            QVERIFY2(text.contains(line), text.constData());

        test::typeInto(field("wall-thickness"), "30");
        test::typeInto(box(Box::Text3), "3");
        QCOMPARE(vw()->openCaseFile(path), QString());
        QVERIFY(QTest::qWaitFor([this] { return settled(); }, 20000));
        QCOMPARE(answerer->texts(), QStringList());
        QCOMPARE(field("wall-thickness")->text(), QString("12,5"));
        QCOMPARE(box(Box::Text1)->text(), QString("1,4"));
        QCOMPARE(box(Box::Text3)->text(), QString("10,5"));
        QCOMPARE(comparisonCsv(vw()->plotted()), csv);
        QVERIFY(!vw()->isCaseModified());
    }
};

QTEST_MAIN(TestVesselCaseFileLocale)
#include "tst_vesselcasefile_locale.moc"
