// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What every command of zephran-cli says and returns the same way: the exit statuses, the
// messages on standard error, and the header of the seven input columns.

#include <QString>

#include <string>

namespace zephran::cli {

// Exit statuses besides 0: a case refused or an output that could not be written, and a
// command line that could not be understood.
inline constexpr int EXIT_REFUSED = 1;
inline constexpr int EXIT_USAGE = 2;

std::string utf8(const QString& s);

// "zephran-cli: <text>" on standard error.
void say(const std::string& text);

// The text, then the pointer to --help; returns EXIT_USAGE.
int usage(const std::string& text);

// The CSV header of the seven inputs in the file's column order: "k,hole_in,...".
std::string inputsHeader();

} // namespace zephran::cli
