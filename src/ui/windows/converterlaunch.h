// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

namespace zephran::ui {

// Starts the units converter MEZURIX, a separate program that stands in the same directory
// as this one: no shell, no arguments, not waited for, nothing exchanged with it. Started
// again on every request; whether one already runs is not looked at.
class ConverterLaunch {
public:
    // The directory that holds this program.
    ConverterLaunch() = default;
    // Another directory to look in (the tests use a temporary one).
    explicit ConverterLaunch(const QString& directory) : directory_(directory) {}

    void setDirectory(const QString& directory) { directory_ = directory; }
    QString directory() const;

    // "MEZURIX" with the platform's suffix for programs ("MEZURIX.EXE" on Windows).
    static QString fileName();
    QString path() const;

    // Starts the converter. When it is missing or cannot be started, a modal box titled
    // "ZEPHRAN" over `parent` names the path looked for, and false is returned.
    bool start(QWidget* parent) const;

private:
    QString directory_; // empty: the program's own directory
};

} // namespace zephran::ui
