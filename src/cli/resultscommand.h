// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// zephran-cli results: every case of the input, one output row a case in input order, the
// malformed rows among them with their error in the status and message.

#include "batchrunner.h"
#include "numberrule.h"
#include "output.h"

#include <functional>
#include <string>

namespace zephran::cli {

struct ResultsOptions {
    DecimalMark mark = DecimalMark::Point;
    bool json = false;
    bool texts = false; // the panel's texts instead of the numbers
};

// What the run came to: every row written and every case done, some case refused or some
// row malformed (the rest still written), or stopped by an output error (out.error()).
enum class RunEnd { AllDone, SomeRefused, OutputFailed };

// Runs the cases in batches on all cores and writes their rows to out as each batch is done;
// the error of every malformed row goes to `say` too.
RunEnd runResultsCommand(CaseSource& cases, Output& out, const ResultsOptions& options,
                         const std::function<void(const std::string&)>& say);

} // namespace zephran::cli
