// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The crossings between Qt's strings and the core's: UTF-8 texts, and paths as the system
// names them (bytes on Unix, wide text on Windows), so that a folder name that is not valid
// text still reaches the system whole.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <filesystem>
#include <string>

namespace zephran::ui {

inline QString fromUtf8(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

inline std::string toUtf8(const QString& s) {
    const QByteArray bytes = s.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// A name from Qt as the system's own path.
inline std::filesystem::path nativePath(const QString& name) {
#ifdef Q_OS_WIN
    return std::filesystem::path(name.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(name).toStdString());
#endif
}

// A system path as Qt shows it.
inline QString qtPath(const std::filesystem::path& p) {
#ifdef Q_OS_WIN
    return QString::fromStdWString(p.wstring());
#else
    return QFile::decodeName(p.c_str());
#endif
}

} // namespace zephran::ui
