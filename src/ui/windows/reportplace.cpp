// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/reportplace.h"

#include "output/files/programdir.h"
#include "ui/widgets/qttext.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <QTemporaryFile>

#ifndef Q_OS_WIN
#include <cstdlib>
#include <string>
#include <unistd.h>
#endif

namespace zephran::ui {

bool canCreateFileIn(const std::filesystem::path& directory) {
    // A real file, not the permission bits: an immutable folder, a read-only mount or an
    // access list refuse even a user whom the bits would let in.
    const std::filesystem::path where = directory.empty() ? std::filesystem::path(".") : directory;
    const QString folder = qtPath(where);
    if (nativePath(folder) == where) {
        QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("ZEPHRAN-XXXXXX.tmp")));
        return probe.open();
    }
#ifndef Q_OS_WIN
    // A folder whose name is not valid text (only bytes on a Unix system) is probed by its
    // bytes, which no QString carries.
    std::string name = (where / "ZEPHRAN-XXXXXX.tmp").native();
    const int fd = ::mkstemps(name.data(), 4);
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(name.c_str());
    return true;
#else
    return false;
#endif
}

ReportFolder chooseReportFolder(const std::filesystem::path& programDirectory) {
    const bool installed = installedLayout(programDirectory);
    if (!installed && canCreateFileIn(programDirectory))
        return {programDirectory, {}};
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        documents = QDir::homePath();
    // If it cannot be made, the report command fails there and names both places.
    QDir().mkpath(documents);
    return {nativePath(QDir::toNativeSeparators(documents)),
            installed ? std::filesystem::path() : programDirectory, installed};
}

} // namespace zephran::ui
