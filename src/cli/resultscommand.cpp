// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/resultscommand.h"

#include "cli/clishared.h"
#include "cli/fixedcases.h"
#include "cli/format.h"
#include "cli/progress.h"

namespace zephran::cli {

namespace {

// What the work keeps on its thread from case to case, for its room.
struct Scratch {
    TypedInputs inputs;
    CaseResult result;
};

} // namespace

Outcome runResultsCommand(CaseSource& cases, Output& out, const ResultsOptions& o,
                          const std::function<void(const std::string&)>& say) {
    const auto work = [&cases, &o](const RowBatch& rows, const RowBatch::Row& row, Scratch& s,
                                   RowChunk& c) {
        CaseResult& r = s.result;
        if (!row.record.error.empty()) {
            for (const ResultColumn& col : RESULTCOLUMNS)
                (r.*col.number).reset();
            r.chokedAtStart.reset();
            r.texts = {};
            r.status = CaseStatus::Malformed;
            r.message = row.record.error;
        } else {
            cases.typedInputs(rows, row, s.inputs);
            s.inputs.decimalSeparator = decimalSeparatorOf(o.mark);
            if (o.texts)
                panelTexts(s.inputs, r);
            else
                caseFigures(s.inputs, r);
        }
        if (o.json) {
            c.text += row.number == 1 ? "\n" : ",\n";
            appendResultsJsonObject(c.text, cases, rows, row, r, o.texts);
        } else {
            appendResultsCsvRow(c.text, cases, rows, row, r, o.texts);
        }
        return r.status == CaseStatus::Ok;
    };

    if (Outcome head = out.write(o.json ? "[" : resultsCsvHeader(cases, o.texts)); !head)
        return head;
    const BatchRun run = runBatches<Scratch>(cases, out, {BATCH, 256}, work, say, "cases");
    if (run.outcome.kind() == Outcome::Kind::Failed)
        return run.outcome;
    if (o.json) {
        if (Outcome tail = out.write(run.cases > 0 ? "\n]\n" : "]\n"); !tail)
            return tail;
    }
    return run.outcome;
}

int resultsCommand(const CommandLine& line) {
    FixedCases c = fixedCases(line, "results");
    if (c.status != 0)
        return c.status;
    const QString format = line.parser.value("format");
    if (format != "csv" && format != "json")
        return usage("--format is csv or json");
    Output out = Output::standard(line.stdoutClosed);
    const Outcome run = runResultsCommand(
        *c.cases, out, {c.mark, format == "json", line.parser.isSet("texts")}, say);
    return finishedRun(line, out, *c.cases, run ? 0 : EXIT_REFUSED);
}

} // namespace zephran::cli
