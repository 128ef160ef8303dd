// SPDX-License-Identifier: GPL-3.0-or-later
// zephran-cli: the calculations of the main window from the command line, for one case or
// a whole file of them.

#include "batchrunner.h"
#include "csvcases.h"
#include "format.h"
#include "inputfields.h"
#include "localtext.h"
#include "numberrule.h"
#include "outcome.h"
#include "progress.h"
#include "runcase.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace zephran;
using namespace zephran::cli;

namespace {

constexpr int EXIT_REFUSED = 1;
constexpr int EXIT_USAGE = 2;

std::string utf8(const QString& s) {
    const QByteArray b = s.toUtf8();
    return std::string(b.constData(), std::size_t(b.size()));
}

void say(const std::string& text) { std::fprintf(stderr, "zephran-cli: %s\n", text.c_str()); }

int usage(const std::string& text) {
    say(text);
    std::fprintf(stderr, "Try 'zephran-cli --help' for more information.\n");
    return EXIT_USAGE;
}

void out(const std::string& bytes) { std::fwrite(bytes.data(), 1, bytes.size(), stdout); }

// The CSV header of the seven inputs: "k,hole_in,...".
std::string inputsHeader() {
    std::string h;
    for (Field f : CSVFIELDS) {
        if (f != CSVFIELDS[0])
            h += ',';
        h += inputField(f).column;
    }
    return h;
}

std::string description() {
    return "Runs the calculations of ZEPHRAN, the release of gas from a leaking vessel, without\n"
           "its windows: for one case given by the input options, or for every row of a CSV "
           "file.\n"
           "\n"
           "Commands:\n"
           "  results  one row per case: the inputs as given, status (ok, or the message the\n"
           "           window would show) and the results in full precision; --texts gives "
           "the\n"
           "           texts of the results panel instead\n"
           "  report   the detailed report of each case, byte for byte as DETAILED REPORT\n"
           "           writes it: -o FILE for one case, -o DIR for a CSV file, where case N\n"
           "           (the Nth data row) goes to DIR/N-ZEPHRANRESULTS.TXT\n"
           "  table    the time table of each case as CSV: the report's schedule, or every\n"
           "           --step seconds\n"
           "\n"
           "The inputs are read exactly as the text boxes of the main window read them. A CSV\n"
           "file (- for standard input) has a header row naming the columns, in any order:\n" +
           inputsHeader() +
           "\n"
           "\n"
           "Exit status: 0 when every case ran, 1 when a case was refused by a check or could\n"
           "not run (a malformed row, a report that could not be written), 2 for a usage "
           "error.";
}

// An input's option: --hole for the diameter, with its label and unit as the help text
// ("Diameter of the leak hole, in.").
QCommandLineOption inputOption(const InputField& f) {
    QString help = QString::fromUtf8(f.label);
    help[0] = help[0].toUpper();
    if (*f.unit)
        help += QStringLiteral(", ") + QString::fromUtf8(f.unit);
    if (f.field == Field::Elapsed)
        help += QStringLiteral(" (not needed by table)");
    return {QString::fromUtf8(f.option), help + '.', "text"};
}

struct InputOption {
    Field field;
    QCommandLineOption option;
};

struct Options {
    std::vector<InputOption> inputs; // in the order of the CSV columns
    QCommandLineOption format{"format", "results: csv (the default) or json.", "csv|json", "csv"};
    QCommandLineOption texts{"texts", "results: the texts of the results panel."};
    QCommandLineOption output{
        {"o", "output"}, "report: the file, or the folder for a CSV file.", "path"};
    QCommandLineOption step{"step", "table: a row every S seconds.", "S"};
    QCommandLineOption decimalComma{
        "decimal-comma",
        "Read the inputs with the comma as the decimal mark (the point is taken too), as the "
        "window reads them under a comma setting. Without it the point is the decimal mark, "
        "whatever the locale. A number that either rule would cut short at the other mark "
        "(1,5 under the point rule, 1.000,5 under the comma rule) is refused."};

    Options() {
        for (Field f : CSVFIELDS)
            inputs.push_back({f, inputOption(inputField(f))});
    }
};

// ---- results ----

struct ResultsTask {
    CaseRow row;
    std::string text; // the case's CSV row or JSON object
    bool refused = false;
};

int results(CaseSource& cases, DecimalMark mark, bool json, bool texts) {
    const auto work = [mark, json, texts](ResultsTask& t) {
        if (!t.row.error.empty())
            return;
        TypedInputs checked = t.row.inputs;
        textsForTheChecks(checked, mark);
        const CaseResult r = runResults(checked);
        t.refused = !r.outcome.ok();
        t.text = json ? resultsJsonObject(t.row.inputs, r, texts)
                      : resultsCsvRow(t.row.inputs, r, texts);
    };
    out(json ? "[" : resultsCsvHeader(texts));
    Progress progress("cases", stderrIsTerminal());
    std::int64_t done = 0;
    bool first = true, failed = false;
    runCases<ResultsTask>(cases, work, [&](const ResultsTask& t) {
        if (++done % 4096 == 0)
            progress.update(done);
        if (!t.row.error.empty()) {
            std::fflush(stdout);
            say(t.row.error);
            failed = true;
            return;
        }
        failed = failed || t.refused;
        if (json)
            out(first ? "\n" : ",\n");
        first = false;
        out(t.text);
    });
    progress.finish();
    out(json ? (first ? "]\n" : "\n]\n") : "");
    return failed ? EXIT_REFUSED : 0;
}

// ---- report ----

struct ReportTask {
    CaseRow row;
    Outcome outcome;
};

int report(CaseSource& cases, DecimalMark mark, const QString& target) {
    if (target.isEmpty())
        return usage(cases.single() ? "report needs -o FILE" : "report needs -o DIR");
    ReportEnv env;
    env.nowText = [] { return utf8(QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss")); };
    env.toLocal8Bit = toLocalEightBit; // the locale's own character set, as the window's
    std::string fixedName; // the one case's file; empty: N-ZEPHRANRESULTS.TXT for case N
    if (cases.single()) {
        const QFileInfo info(target);
        if (target.endsWith('/') || info.fileName().isEmpty())
            return usage("-o " + utf8(target) + ": name the report file, not a folder");
        env.directory = utf8(QDir::toNativeSeparators(info.path()));
        fixedName = utf8(info.fileName());
    } else {
        if (!QDir().mkpath(target))
            return usage("-o " + utf8(target) + ": not a folder that can be made");
        env.directory = utf8(QDir::toNativeSeparators(target));
    }
    const auto work = [&env, &fixedName, mark](ReportTask& t) {
        if (!t.row.error.empty())
            return;
        textsForTheChecks(t.row.inputs, mark);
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
    });
    return failed ? EXIT_REFUSED : 0;
}

// ---- table ----

int table(CaseSource& cases, DecimalMark mark, double step) {
    const bool caseColumn = !cases.single();
    out(tableCsvHeader(caseColumn));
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
        textsForTheChecks(row.inputs, mark);
        std::int64_t total = -1, rows = 0;
        const std::int64_t number = caseColumn ? row.number : 0;
        const Outcome outcome = runTable(
            row.inputs, step, [&](std::int64_t n) { total = n; },
            [&](const TableRow& r) {
                appendTableCsvRow(chunk, r, number);
                if (chunk.size() >= (1u << 16)) {
                    out(chunk);
                    chunk.clear();
                    if (!caseColumn)
                        progress.update(rows, total);
                }
                ++rows;
            });
        out(chunk);
        chunk.clear();
        if (!outcome.ok()) {
            std::fflush(stdout);
            say(caseLabel(row) + outcome.reason());
            failed = true;
        }
        if (caseColumn)
            progress.update(++done);
    }
    return failed ? EXIT_REFUSED : 0;
}

// The whole of the file name (- for standard input) into text; failed with what stopped it.
Outcome readAll(const QString& name, std::string& text) {
    QFile f;
    bool open;
    if (name == "-") {
        open = f.open(stdin, QIODevice::ReadOnly);
    } else {
        f.setFileName(name);
        open = f.open(QIODevice::ReadOnly);
    }
    if (!open)
        return Outcome::failed("cannot read " + utf8(name) + ": " + utf8(f.errorString()));
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return Outcome::failed("cannot read " + utf8(name) + ": " + utf8(f.errorString()));
    text.assign(bytes.constData(), std::size_t(bytes.size()));
    return Outcome::done();
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("zephran-cli");
    QCoreApplication::setApplicationVersion(ZEPHRAN_VERSION);

    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromStdString(description()));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const Options o;
    for (const InputOption& in : o.inputs)
        parser.addOption(in.option);
    for (const auto* opt : {&o.format, &o.texts, &o.output, &o.step, &o.decimalComma})
        parser.addOption(*opt);
    parser.addPositionalArgument("command", "results, report or table.");
    parser.addPositionalArgument("file", "CSV file of cases, - for standard input.", "[file]");

    if (!parser.parse(QCoreApplication::arguments()))
        return usage(utf8(parser.errorText()));
    if (parser.isSet(help)) {
        // The program by its name, not by the path it was started with.
        QString text = parser.helpText();
        const qsizetype options = text.indexOf(" [options]");
        if (text.startsWith("Usage: ") && options > 0)
            text.replace(0, options, "Usage: zephran-cli");
        out(utf8(text));
        return 0;
    }
    if (parser.isSet(version)) {
        out("zephran-cli " ZEPHRAN_VERSION "\n");
        return 0;
    }

    const QStringList pos = parser.positionalArguments();
    if (pos.isEmpty())
        return usage("name a command: results, report or table");
    const QString command = pos[0];
    if (command != "results" && command != "report" && command != "table")
        return usage("unknown command " + utf8(command) +
                     "; the commands are results, report "
                     "and table");
    if (pos.size() > 2)
        return usage("one CSV file at most");

    // Options that belong to another command.
    const struct {
        const QCommandLineOption* option;
        const char* command;
    } owners[] = {
        {&o.format, "results"}, {&o.texts, "results"}, {&o.output, "report"}, {&o.step, "table"}};
    for (const auto& owner : owners)
        if (parser.isSet(*owner.option) && command != owner.command)
            return usage("--" + utf8(owner.option->names().last()) + " is an option of " +
                         owner.command);

    bool anyInput = false;
    for (const InputOption& in : o.inputs)
        anyInput = anyInput || parser.isSet(in.option);
    std::unique_ptr<CaseSource> cases;
    if (pos.size() == 2) {
        if (anyInput)
            return usage("give a case either by its options or in a CSV file, not both");
        std::string text;
        if (Outcome read = readAll(pos[1], text); !read)
            return usage(read.reason());
        cases = std::make_unique<CaseSource>(std::move(text));
        if (!cases->headerError().empty())
            return usage(cases->headerError());
    } else {
        if (!anyInput)
            return usage("give a case by its options (--k, --hole, ...) or a CSV file");
        // An input not given is an empty box.
        TypedInputs typed;
        for (const InputOption& in : o.inputs)
            fieldText(typed, in.field) = utf8(parser.value(in.option));
        cases = std::make_unique<CaseSource>(typed);
    }

    const DecimalMark mark = parser.isSet(o.decimalComma) ? DecimalMark::Comma : DecimalMark::Point;
    int status = 0;
    if (command == "results") {
        const QString format = parser.value(o.format);
        if (format != "csv" && format != "json")
            return usage("--format is csv or json");
        status = results(*cases, mark, format == "json", parser.isSet(o.texts));
    } else if (command == "report") {
        status = report(*cases, mark, parser.value(o.output));
    } else {
        double step = 0;
        if (parser.isSet(o.step)) {
            bool ok = false;
            step = parser.value(o.step).toDouble(&ok);
            if (!ok || !(step > 0) || !std::isfinite(step))
                return usage("--step needs a number of seconds above 0");
        }
        status = table(*cases, mark, step);
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        say(std::string("cannot write the output: ") + std::strerror(errno));
        return EXIT_REFUSED;
    }
    return status;
}
