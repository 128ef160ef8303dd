// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/tablecommand.h"

#include "cli/batchrunner.h"
#include "cli/clishared.h"
#include "cli/fixedcases.h"
#include "cli/progress.h"
#include "cli/runcase.h"
#include "output/commands/releasetable.h"

#include <cmath>

namespace zephran::cli {

namespace {

// The default of --max-rows: about a gigabyte of table.
constexpr std::int64_t MAXROWS = 10'000'000;

int table(CaseSource& cases, Output& out, DecimalMark mark, double step, std::int64_t maxRows) {
    const bool caseColumn = !cases.single();
    if (!out.write(releaseTableHeader(caseColumn)))
        return EXIT_REFUSED;
    const bool terminal = stderrIsTerminal();
    Progress progress(caseColumn ? "cases" : "rows", terminal);
    bool failed = false;
    CaseRow row;
    std::int64_t done = 0;
    std::string chunk;
    while (cases.next(row)) {
        if (!row.error.empty()) {
            say(row.error);
            failed = true;
            continue;
        }
        row.inputs.decimalSeparator = decimalSeparatorOf(mark);
        std::int64_t total = -1, rows = 0;
        const std::int64_t number = caseColumn ? row.number : 0;
        const Outcome outcome = runTable(
            row.inputs, step,
            [&](std::int64_t n) {
                total = n;
                if (n < 0 || n > maxRows)
                    return Outcome::refused("its table has " +
                                            (n < 0 ? std::string("more") : std::to_string(n)) +
                                            " rows, more than " + std::to_string(maxRows) +
                                            " (--max-rows raises the limit)");
                return Outcome::done();
            },
            [&](const ReleaseTableRow& r) {
                appendReleaseTableRow(chunk, r, number);
                ++rows;
                if (chunk.size() < (1u << 16))
                    return true;
                const bool written = out.write(chunk).ok();
                chunk.clear();
                if (!caseColumn)
                    progress.update(rows, total);
                return written;
            });
        if (!out.write(chunk))
            return EXIT_REFUSED;
        chunk.clear();
        if (!outcome.ok()) {
            say(caseLabel(row) + outcome.reason());
            failed = true;
        }
        if (caseColumn)
            progress.update(++done);
    }
    return failed ? EXIT_REFUSED : 0;
}

} // namespace

int tableCommand(const CommandLine& line) {
    FixedCases c = fixedCases(line, "table");
    if (c.status != 0)
        return c.status;
    const QCommandLineParser& parser = line.parser;
    Output out = Output::standard(line.stdoutClosed);
    double step = 0;
    if (parser.isSet("step")) {
        bool ok = false;
        step = parser.value("step").toDouble(&ok);
        if (!ok || !(step > 0) || !std::isfinite(step))
            return usage("--step needs a number of seconds above 0");
    }
    std::int64_t maxRows = MAXROWS;
    if (parser.isSet("max-rows")) {
        bool ok = false;
        maxRows = parser.value("max-rows").toLongLong(&ok);
        if (!ok || maxRows < 1)
            return usage("--max-rows needs a whole number above 0");
    }
    const int status = table(*c.cases, out, c.mark, step, maxRows);
    return finishedRun(line, out, *c.cases, status);
}

} // namespace zephran::cli
