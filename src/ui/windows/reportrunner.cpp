// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/reportrunner.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLocale>
#include <QProgressDialog>
#include <QTimer>

#include <atomic>
#include <exception>
#include <thread>

namespace zephran::ui {

namespace {

// Progress of the worker for the dialog's timer, and the dialog's Cancel for the worker.
class SharedProgress : public ReportProgress {
public:
    std::atomic<std::int64_t> done{0};
    std::atomic<bool> stop{false};
    void rowsDone(std::int64_t rows, std::int64_t) override { done.store(rows); }
    bool stopRequested() override { return stop.load(); }
};

QString rowsLabel(std::int64_t done, std::int64_t total) {
    const QLocale l;
    return QStringLiteral("WRITING 'ZEPHRANRESULTS.TXT': %1 OF %2 ROWS")
        .arg(l.toString(static_cast<qlonglong>(done)), l.toString(static_cast<qlonglong>(total)));
}

} // namespace

void runDetailedReport(CALCSTATE& s, CommandWindow& w, const ReportEnv& given, QWidget* parent) {
    SharedProgress progress;
    ReportEnv env = given;
    env.progress = &progress;
    ReportJob report;
    if (!report.prepare(s, w, env))
        return;
    const std::int64_t rows = report.rows();
    if (rows <= ROWSWRITTENATONCE) {
        report.write();
        report.finish(s, w);
        return;
    }

    constexpr int SCALE = 1000; // the dialog's range is an int; rows may be billions
    QProgressDialog dialog(rowsLabel(0, rows), QStringLiteral("Cancel"), 0, SCALE, parent);
    dialog.setWindowTitle(QString::fromUtf8(APPTITLE));
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setMinimumDuration(500); // it appears when the report will take longer than that
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    QObject::connect(&dialog, &QProgressDialog::canceled, [&progress] { progress.stop = true; });
    dialog.setValue(0); // starts the dialog's clock

    std::atomic<bool> finished{false};
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            report.write();
        } catch (...) {
            failure = std::current_exception();
        }
        finished = true;
        // Wakes the loop below at once.
        QMetaObject::invokeMethod(
            &dialog, [] {}, Qt::QueuedConnection);
    });

    QTimer tick;
    tick.setInterval(50);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const std::int64_t done = progress.done.load();
        const int value = static_cast<int>(static_cast<double>(done) / rows * SCALE);
        if (value != dialog.value() && value > 0 && value <= SCALE && !dialog.wasCanceled()) {
            dialog.setLabelText(rowsLabel(done, rows));
            dialog.setValue(value);
        }
    });
    tick.start();
    while (!finished) {
        // Until the dialog is up, input waits, as it waits during any command; once it is
        // up, its modality keeps input from the windows and lets Cancel through.
        QCoreApplication::processEvents(
            QEventLoop::WaitForMoreEvents |
            (dialog.isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents));
    }
    worker.join();
    tick.stop();
    // reset() also stops the dialog's own timer, which would otherwise still bring it up
    // over the closing message when the report was done before the dialog's delay ran out.
    dialog.reset();
    dialog.hide();
    if (failure)
        std::rethrow_exception(failure);
    report.finish(s, w);
}

} // namespace zephran::ui
