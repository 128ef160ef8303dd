// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// zephran-cli results: every case of the input, one output row a case in input order, the
// malformed rows among them with their error in the status and message.

#include "cli/batchrunner.h"
#include "cli/commandline.h"
#include "cli/numberrule.h"
#include "cli/output.h"

#include <functional>
#include <string>

namespace zephran::cli {

struct ResultsOptions {
    DecimalMark mark = DecimalMark::Point;
    bool json = false;
    bool texts = false; // the panel's texts instead of the numbers
};

// Runs the cases on the threads given and writes their rows to out as each piece is done;
// the error of every malformed row goes to `say` too.
// Done when every case was done; refused when some case was refused or some row malformed
// (the rest still written); failed with the output's reason when a write failed, which
// stops the run.
Outcome runResultsCommand(CaseSource& cases, Output& out, const ResultsOptions& options,
                          const std::function<void(const std::string&)>& say);

// zephran-cli results: the exit status.
int resultsCommand(const CommandLine& line);

} // namespace zephran::cli
