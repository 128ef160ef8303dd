// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Qt's own texts in the user's language: the buttons of the message boxes and progress
// dialogs, the file dialogs. The programs' own texts are not translated.

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace zephran::app {

// Loads and installs Qt's translation of its base module for the user's locale, from Qt's
// translations folder (Debian's qt6-translations-l10n). False when there is none for the
// locale (as for English, whose texts Qt has built in) or the package is missing.
inline bool installQtTranslations(QCoreApplication& app) {
    auto* translator = new QTranslator(&app);
    if (translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(translator))
        return true;
    delete translator;
    return false;
}

} // namespace zephran::app
