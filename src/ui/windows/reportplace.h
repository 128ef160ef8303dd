// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <filesystem>

namespace zephran::ui {

// The folder DETAILED REPORT writes into: for a program run as installed (installedLayout),
// the user's documents folder (created if missing; the home folder if the system names none);
// otherwise the program's own directory whenever a file can be made there, else the documents
// folder, with the refused program directory kept for the messages.
struct ReportFolder {
    std::filesystem::path directory;
    std::filesystem::path refusedDirectory; // empty: directory is the program's own, or installed
    bool installed = false;                 // the documents folder because the program is installed
};

ReportFolder chooseReportFolder(const std::filesystem::path& programDirectory);

// True when a file can be created (and removed again) in directory.
bool canCreateFileIn(const std::filesystem::path& directory);

} // namespace zephran::ui
