#include "reportplace.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace zephran::ui {

bool canCreateFileIn(const QString& directory) {
    // A real file, not the permission bits: an immutable folder, a read-only mount or an
    // access list refuse even a user whom the bits would let in.
    QTemporaryFile probe(QDir(directory).filePath(QStringLiteral("ZEPHRAN-XXXXXX.tmp")));
    return probe.open();
}

ReportFolder chooseReportFolder(const QString& programDirectory) {
    if (canCreateFileIn(programDirectory))
        return {programDirectory, QString()};
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        documents = QDir::homePath();
    // If it cannot be made, the report command fails there and names both places.
    QDir().mkpath(documents);
    return {documents, programDirectory};
}

} // namespace zephran::ui
