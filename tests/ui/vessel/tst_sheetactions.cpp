// SPDX-License-Identifier: GPL-3.0-or-later
// VESSEL MODEL's calculation sheet: File > Export sheet... and Print..., the sheet of the
// picture drawn (its form, its readout), none while the picture is out of date or still to
// come, and the printed pages the same as the exported ones on a device of another resolution.

#include "output/vesselview/vesselcompare.h"
#include "output/vesselview/vesselsheet.h"
#include "pdftools.h"
#include "records.h"
#include "ui/sheet/sheetpainter.h"
#include "ui/vessel/sheetactions.h"
#include "ui/vessel/vesselinputs.h"
#include "ui/vessel/vesselwindow.h"
#include "uiwait.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace zephran;
using namespace zephran::ui;

class TestSheetActions : public QObject {
    Q_OBJECT

    QTemporaryDir settingsDir;
    std::unique_ptr<VesselWindow> w;

    bool settled() const { return w->hasPlot() && !w->isBusy(); }
    void type(const char* option, const QString& text) {
        auto* line = qobject_cast<QLineEdit*>(w->inputs()->field(option));
        QVERIFY(line);
        line->setText(text);
    }

private slots:
    void initTestCase() {
        // Nothing of the user's own configuration is read or written.
        QVERIFY(settingsDir.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(settingsDir.path()));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    }
    void init() {
        QSettings(QStringLiteral("ZEPHRAN"), QStringLiteral("VESSELMODEL")).clear();
        w = std::make_unique<VesselWindow>(test::exampleState(""), test::exampleInputs(""));
        w->show();
        QVERIFY(QTest::qWaitFor([this] { return settled(); }, test::WINDOW_WAIT_MS));
    }
    void cleanup() { w.reset(); }

    // The two actions in the window's File menu.
    void fileMenu() {
        auto* bar = w->findChild<QMenuBar*>();
        QVERIFY(bar);
        QMenu* file = nullptr;
        for (QAction* a : bar->actions())
            if (a->text() == "&File")
                file = a->menu();
        QVERIFY(file);
        auto* exportAction = w->findChild<QAction*>("exportSheet");
        auto* printAction = w->findChild<QAction*>("printSheet");
        QVERIFY(exportAction && printAction);
        QVERIFY(file->actions().contains(exportAction));
        QVERIFY(file->actions().contains(printAction));
        QVERIFY(exportAction->text().endsWith("..."));
        QCOMPARE(printAction->shortcut(), QKeySequence(QKeySequence::Print));
        // Made again, the actions join the same menu of the same menu bar.
        const qsizetype before = file->actions().size();
        addSheetActions(*w);
        QCOMPARE(w->findChildren<QMenuBar*>().size(), 1);
        QCOMPARE(file->actions().size(), before + 2);
    }

    // The sheet of what the window shows: the form's texts and the readout's figures of the
    // picture drawn, and of the new picture once the form has changed.
    void sheetOfThePicture() {
        QTemporaryDir dir;
        const QString path = dir.filePath("sheet.pdf");
        QVERIFY(exportSheet(*w, path).ok());
        QString text = test::pdfText(path);
        QVERIFY(text.contains("wall thickness 10 mm default"));
        const std::string sep = QLocale::system().decimalPoint().toStdString();
        for (const CompareLine& line : comparisonReadout(w->plotted(), sep))
            QVERIFY2(text.contains(
                         test::spaced(QString::fromStdString(line.caption + " " + line.fixed))),
                     line.caption.c_str());

        type("wall-thickness", "14");
        // A change not yet run: no sheet of it yet, and the old file stays as it was.
        SheetContent sheet;
        const Outcome pending = windowSheet(*w, sheet);
        QVERIFY(!pending.ok());
        QVERIFY(pending.reason().find("still running") != std::string::npos);
        QVERIFY(!exportSheet(*w, path).ok());
        QVERIFY(test::pdfText(path).contains("wall thickness 10 mm default"));

        QVERIFY(QTest::qWaitFor([this] { return settled(); }, test::WINDOW_WAIT_MS));
        QVERIFY(exportSheet(*w, path).ok());
        text = test::pdfText(path);
        QVERIFY(text.contains("wall thickness 14 mm"));
        QVERIFY(!text.contains("wall thickness 14 mm default"));
        const std::vector<CompareLine> lines = comparisonReadout(w->plotted(), sep);
        QVERIFY(text.contains(
            test::spaced(QString::fromStdString(lines.back().caption + " " + lines.back().fixed))));
    }

    // A form the model refuses leaves the picture out of date: no sheet, saying why.
    void noSheetOutOfDate() {
        type("wall-thickness", "-1");
        QVERIFY(QTest::qWaitFor([this] { return !w->isBusy(); }, test::WINDOW_WAIT_MS));
        QVERIFY(w->isOutOfDate());
        SheetContent sheet;
        const Outcome refused = windowSheet(*w, sheet);
        QVERIFY(!refused.ok());
        QVERIFY(refused.reason().find("out of date") != std::string::npos);
        QTemporaryDir dir;
        QVERIFY(!exportSheet(*w, dir.filePath("sheet.pdf")).ok());
        QVERIFY(!QFile::exists(dir.filePath("sheet.pdf")));
    }

    // Printed at another resolution, the sheet has the same pages with the same texts.
    void printedAsExported() {
        SheetContent sheet;
        QVERIFY(windowSheet(*w, sheet).ok());
        QTemporaryDir dir;
        const QString exported = dir.filePath("exported.pdf");
        {
            QFile f(exported);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(sheetPdf(sheet));
        }
        const QString printed = dir.filePath("printed.pdf");
        {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(printed);
            printer.setResolution(300);
            printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                              QMarginsF(18, 12, 18, 10), QPageLayout::Millimeter));
            QCOMPARE(paintSheet(printer, sheet), test::pdfPages(exported));
        }
        QCOMPARE(test::pdfPages(printed), test::pdfPages(exported));
        QCOMPARE(test::pdfText(printed), test::pdfText(exported));
    }
};

QTEST_MAIN(TestSheetActions)
#include "tst_sheetactions.moc"
