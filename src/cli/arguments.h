// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The command line as the bytes given. A file name on Linux is any bytes, not always UTF-8:
// each argument becomes a QString in which a byte that is no part of valid UTF-8 stands as a
// lone surrogate (U+DC80 to U+DCFF, which no valid UTF-8 gives), and bytesOf gives the bytes
// back exactly.

#include <QStringList>

#include <string>

namespace zephran::cli {

QString argumentOf(const std::string& bytes);
QStringList argumentsOf(int argc, char* argv[]);
std::string bytesOf(const QString& argument);

} // namespace zephran::cli
