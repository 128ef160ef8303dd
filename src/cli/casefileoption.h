// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// --case FILE of the vessel and size commands: the one case of a case file (casefile.h), each
// of its values overridden by its option where the command line gives one.

#include "model/inputfields.h"

#include <QCommandLineParser>

#include <span>
#include <string>
#include <vector>

namespace zephran::cli {

// The columns and texts of the case: `inputs` first, each the command line's text where its
// option is given, else the file's (empty when neither has it); then every vessel option the
// line or the file sets. The file's elapsed time and the window's MDMT are not the commands'
// and are left. Empty, or why the file was refused (each refusal a line naming its key).
std::string caseFileTexts(const QCommandLineParser& parser, std::span<const Field> inputs,
                          std::vector<std::string>& columns, std::vector<std::string>& texts);

} // namespace zephran::cli
