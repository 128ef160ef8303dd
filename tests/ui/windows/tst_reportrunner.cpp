// SPDX-License-Identifier: GPL-3.0-or-later
#include "fakewindow.h"
#include "fixedclock.h"
#include "model/schedule.h"
#include "ui/windows/reportrunner.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <thread>

using namespace zephran;
using zephran::test::FakeWindow;

namespace {

const char* WRITTEN = "PLEASE SEE    'ZEPHRANRESULTS.TXT'     FILE IN THE SAME DIRECTORY AS THIS "
                      "PROGRAM FOR DETAILED RESULTS ";

ReportEnv envFor(const QTemporaryDir& dir) {
    ReportEnv env;
    env.directory = dir.path().toStdString();
    env.nowText = zephran::test::fixedNowText;
    return env;
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Notes every progress dialog that comes up, with its modality and its text.
class DialogWatcher : public QObject {
public:
    int shown = 0;
    Qt::WindowModality modality = Qt::NonModal;
    QString label;
    bool cancelOnShow = false;
    std::atomic<bool> cancelled{false}; // set once Cancel has been clicked
    DialogWatcher() { qApp->installEventFilter(this); }
    ~DialogWatcher() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show)
            if (auto* d = qobject_cast<QProgressDialog*>(o)) {
                ++shown;
                modality = d->windowModality();
                label = d->labelText();
                if (cancelOnShow) // as the user would, once the dialog has come up
                    QTimer::singleShot(0, d, [this, d] {
                        for (QPushButton* b : d->findChildren<QPushButton*>())
                            if (b->text() == "Cancel")
                                b->click();
                        cancelled = true;
                    });
            }
        return false;
    }
};

} // namespace

class TestReportRunner : public QObject {
    Q_OBJECT
private slots:
    // A report of few rows is written at once: no dialog, the usual message.
    void shortReportShowsNoDialog() {
        QTemporaryDir dir;
        QWidget parent;
        FakeWindow w;
        w.typeExample("2");
        CALCSTATE s = test::acceptedRecord();
        DialogWatcher watcher;
        ui::runDetailedReport(s, w, envFor(dir), &parent);
        QCOMPARE(watcher.shown, 0);
        QCOMPARE(w.messages.size(), std::size_t(1));
        QCOMPARE(w.messages[0].text, std::string(WRITTEN));
        QVERIFY(QFile::exists(dir.filePath(REPORTNAME)));
    }

    // The closing message is modal: while it is up, no progress dialog comes back over it,
    // even when the report was done before the dialog's delay ran out.
    void noDialogOverTheClosingMessage() {
        QTemporaryDir dir;
        QWidget parent;
        // A window whose message boxes run the event loop for a while, as a modal box does.
        struct ModalWindow : FakeWindow {
            bool dialogSeen = false;
            void messageBox(const std::string& text, const std::string& title,
                            MsgIcon icon) override {
                FakeWindow::messageBox(text, title, icon);
                QElapsedTimer open;
                open.start();
                while (open.elapsed() < 800 && !dialogSeen) {
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                    for (QWidget* top : QApplication::topLevelWidgets())
                        if (qobject_cast<QProgressDialog*>(top) && top->isVisible())
                            dialogSeen = true;
                }
            }
        } w;
        w.type({.k = "1.4",
                .diameter = "0.006",
                .volume = "10",
                .pressure = "10",
                .molwt = "28",
                .temperature = "30",
                .elapsed = "2"}); // about 28,000 rows: written well within the dialog's delay
        CALCSTATE s = test::acceptedRecord();
        ui::runDetailedReport(s, w, envFor(dir), &parent);
        QCOMPARE(w.messages.size(), std::size_t(1));
        QCOMPARE(w.messages[0].text, std::string(WRITTEN));
        QVERIFY(!w.dialogSeen);
    }

    // Written on the worker thread, the report is the one the command writes by itself, and
    // the record is left as the command leaves it.
    void workerWritesTheSameReport() {
        QTemporaryDir a, b;
        QWidget parent;
        FakeWindow wa, wb;
        wa.type({.k = "1.4",
                 .diameter = "0.006",
                 .volume = "10",
                 .pressure = "10",
                 .molwt = "28",
                 .temperature = "30",
                 .elapsed = "2"}); // about 28,000 rows
        wb.boxes = wa.boxes;
        CALCSTATE sa, sb;
        sa.INPUTOK = sb.INPUTOK = TRUEFLAG;
        ReportEnv sequential = envFor(a);
        sequential.threads = 1;
        DETAILEDREPORT(sa, wa, sequential);
        QVERIFY(stepCount(sa.TDEPRESS) > ui::ROWSWRITTENATONCE);
        ui::runDetailedReport(sb, wb, envFor(b), &parent);
        QCOMPARE(wb.messages.size(), std::size_t(1));
        QCOMPARE(wb.messages[0].text, std::string(WRITTEN));
        const QByteArray bytes = readAll(b.filePath(REPORTNAME));
        QVERIFY(!bytes.isEmpty());
        QVERIFY(bytes == readAll(a.filePath(REPORTNAME)));
        QCOMPARE(sb.WT0, sa.WT0);
        QCOMPARE(sb.PRES, sa.PRES);
    }

    // A long report brings up a modal dialog with the rows; Cancel stops it, says so in the
    // command's message form, and leaves nothing in the folder.
    void cancelLeavesNothing() {
        QTemporaryDir dir;
        QWidget parent;
        FakeWindow w;
        w.type({.k = "1.4",
                .diameter = "0.0007",
                .volume = "10",
                .pressure = "10",
                .molwt = "28",
                .temperature = "30",
                .elapsed = "2"}); // about 2 million rows
        CALCSTATE s = test::acceptedRecord();
        DialogWatcher watcher;
        watcher.cancelOnShow = true;
        // The writer waits before its first rows go out until Cancel has been clicked, so that
        // a fast machine cannot finish the report before the dialog comes up.
        ReportEnv env = envFor(dir);
        env.onRow = [&watcher](std::int64_t row) {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (row == 0 && !watcher.cancelled && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        };
        ui::runDetailedReport(s, w, env, &parent);
        QCOMPARE(watcher.shown, 1);
        QCOMPARE(watcher.modality, Qt::ApplicationModal);
        QVERIFY2(watcher.label.startsWith("WRITING 'ZEPHRANRESULTS.TXT': ") &&
                     watcher.label.endsWith(" ROWS"),
                 qPrintable(watcher.label));
        QCOMPARE(w.messages.size(), std::size_t(1));
        QCOMPARE(w.messages[0].text,
                 std::string("THE DETAILED REPORT WAS NOT WRITTEN (CANCELLED)"));
        QCOMPARE(w.messages[0].title, std::string("ZEPHRAN"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
};

QTEST_MAIN(TestReportRunner)
#include "tst_reportrunner.moc"
