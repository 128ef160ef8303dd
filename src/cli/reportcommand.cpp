// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/reportcommand.h"

#include "cli/arguments.h"
#include "cli/batchrunner.h"
#include "cli/clishared.h"
#include "cli/fixedcases.h"
#include "cli/progress.h"
#include "cli/runcase.h"
#include "output/forms/localtext.h"

#include <QDateTime>

#include <filesystem>
#include <system_error>

namespace zephran::cli {

namespace {

struct ReportTask {
    CaseRow row;
    Outcome outcome;
};

int report(CaseSource& cases, DecimalMark mark, const std::string& target) {
    if (target.empty())
        return usage(cases.single() ? "report needs -o FILE" : "report needs -o DIR");
    if (target == "-")
        return usage("-o -: the report goes into a file; name one");
    namespace fs = std::filesystem;
    ReportEnv env;
    env.nowText = [] { return utf8(QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss")); };
    env.toLocal8Bit = toLocalEightBit; // the locale's own character set, as the window's
    env.mostThreads = runThreads();
    std::string fixedName; // the one case's file; empty: N-ZEPHRANRESULTS.TXT for case N
    if (cases.single()) {
        const fs::path path(target);
        if (target.back() == '/' || !path.has_filename() || path.filename() == "." ||
            path.filename() == "..")
            return usage("-o " + shown(target) + ": name the report file, not a folder");
        env.directory = path.has_parent_path() ? path.parent_path() : fs::path(".");
        fixedName = path.filename().string();
    } else {
        std::error_code ec;
        fs::create_directories(target, ec);
        if (!fs::is_directory(target, ec))
            return usage("-o " + shown(target) + ": not a folder that can be made");
        env.directory = fs::path(target);
    }
    const auto work = [&env, &fixedName, mark](ReportTask& t) {
        if (!t.row.error.empty())
            return;
        t.row.inputs.decimalSeparator = decimalSeparatorOf(mark);
        t.outcome = runReport(t.row.inputs, env,
                              fixedName.empty() ? std::to_string(t.row.number) + "-" + REPORTNAME
                                                : fixedName);
    };
    Progress progress("reports", stderrIsTerminal());
    std::int64_t done = 0;
    bool failed = false;
    runCases<ReportTask>(cases, work, [&](const ReportTask& t) {
        progress.update(++done);
        if (!t.row.error.empty()) {
            say(t.row.error);
            failed = true;
        } else if (!t.outcome.ok()) {
            say(caseLabel(t.row) + t.outcome.reason());
            failed = true;
        }
        return true;
    });
    return failed ? EXIT_REFUSED : 0;
}

} // namespace

int reportCommand(const CommandLine& line) {
    FixedCases c = fixedCases(line, "report");
    if (c.status != 0)
        return c.status;
    Output out = Output::standard(line.stdoutClosed);
    const int status = report(*c.cases, c.mark, bytesOf(line.parser.value("output")));
    return finishedRun(line, out, *c.cases, status);
}

} // namespace zephran::cli
