// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The cases of results, report and table from the command line: the one case of the seven
// input options or the cases of a CSV file (- for standard input), after the checks every
// one of the three commands makes of its options.

#include "cli/batchrunner.h"
#include "cli/commandline.h"
#include "cli/numberrule.h"

#include <memory>
#include <string>

namespace zephran::cli {

struct FixedCases {
    std::unique_ptr<CaseSource> cases;
    DecimalMark mark = DecimalMark::Point;
    int status = 0; // EXIT_USAGE when the command line cannot be run (said already)
};

// The command's cases, or the usage error of its options.
FixedCases fixedCases(const CommandLine& line, const std::string& command);

} // namespace zephran::cli
