#pragma once

#include <QString>

namespace zephran::ui {

// The folder DETAILED REPORT writes into: the program's own directory whenever a file can be
// made there; otherwise the user's documents folder (created if missing; the home folder if
// the system names none), with the refused program directory kept for the messages.
struct ReportFolder {
    QString directory;
    QString refusedDirectory; // empty: directory is the program's own
};

ReportFolder chooseReportFolder(const QString& programDirectory);

// True when a file can be created (and removed again) in directory.
bool canCreateFileIn(const QString& directory);

} // namespace zephran::ui
