// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own dialogs in the user's language: under a German locale the translations ZEPHRAN
// and MEZURIX load at start give the standard buttons and the file dialog German texts,
// while a text of the program's own stays as it is.

#include "app/qttranslations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

class TestQtTranslations : public QObject {
    Q_OBJECT
public:
    // The locale a German user starts the programs in; nothing more specific overrides it.
    static void initMain() {
        for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
            qunsetenv(v);
        qputenv("LANG", "de_DE.UTF-8");
    }

private slots:
    void initTestCase() {
        QCOMPARE(QLocale().name(), QString("de_DE"));
        QVERIFY2(zephran::app::installQtTranslations(*qApp),
                 "no qtbase_de.qm in Qt's translations folder (qt6-translations-l10n)");
    }

    void standardButtons() {
        QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel |
                             QDialogButtonBox::Save | QDialogButtonBox::Yes);
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QString("Abbrechen"));
        QCOMPARE(box.button(QDialogButtonBox::Save)->text(), QString("Speichern"));
        QCOMPARE(box.button(QDialogButtonBox::Yes)->text(), QString("&Ja"));
    }

    // A message box as the programs show theirs: Qt's button in German, the program's text
    // and title as given.
    void messageBoxKeepsTheProgramsText() {
        QMessageBox box(QMessageBox::NoIcon, "ZEPHRAN", "ENTER CORRECT VALUE FOR K OF THE GAS",
                        QMessageBox::Ok | QMessageBox::Cancel);
        QCOMPARE(box.button(QMessageBox::Cancel)->text(), QString("Abbrechen"));
        QCOMPARE(box.text(), QString("ENTER CORRECT VALUE FOR K OF THE GAS"));
        QCOMPARE(box.windowTitle(), QString("ZEPHRAN"));
    }

    // The file dialog the curves window's exports open (Qt's own, as on a desktop without a
    // platform dialog).
    void fileDialog() {
        QFileDialog dialog(nullptr, "EXPORT PNG");
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        auto* lookIn = dialog.findChild<QLabel*>("lookInLabel");
        QVERIFY(lookIn);
        QCOMPARE(lookIn->text(), QString("Suchen in:"));
        auto* buttons = dialog.findChild<QDialogButtonBox*>("buttonBox");
        QVERIFY(buttons);
        QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text(), QString("Abbrechen"));
        QCOMPARE(dialog.windowTitle(), QString("EXPORT PNG"));
    }
};

QTEST_MAIN(TestQtTranslations)
#include "tst_qttranslations.moc"
