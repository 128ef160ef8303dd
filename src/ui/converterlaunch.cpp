#include "converterlaunch.h"

#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QProcess>

namespace zephran::ui {

QString ConverterLaunch::directory() const {
    return directory_.isEmpty() ? QCoreApplication::applicationDirPath() : directory_;
}

QString ConverterLaunch::fileName() {
#ifdef Q_OS_WIN
    return QStringLiteral("MEZURIX.EXE");
#else
    return QStringLiteral("MEZURIX");
#endif
}

QString ConverterLaunch::path() const { return directory() + QLatin1Char('/') + fileName(); }

bool ConverterLaunch::start(QWidget* parent) const {
    const QString program = path();
    if (QProcess::startDetached(program, {}))
        return true;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("ZEPHRAN"),
                    QStringLiteral("The units conversion utility could not be started.\n\n"
                                   "It was looked for as:\n%1")
                        .arg(QDir::toNativeSeparators(program)),
                    QMessageBox::Ok, parent);
    box.exec();
    return false;
}

} // namespace zephran::ui
