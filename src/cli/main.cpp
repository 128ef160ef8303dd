// SPDX-License-Identifier: GPL-3.0-or-later
// zephran-cli: the calculations of the main window from the command line, for one case or
// a whole file of them.

#include "csvcases.h"
#include "format.h"
#include "localtext.h"
#include "progress.h"
#include "runcase.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QtConcurrent/QtConcurrentMap>

#include <functional>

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

// Cases are read and run in batches so that the output streams out in input order.
constexpr std::size_t BATCH = 16384;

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

const char* DESCRIPTION =
    "Runs the calculations of ZEPHRAN, the release of gas from a leaking vessel, without\n"
    "its windows: for one case given by the input options, or for every row of a CSV file.\n"
    "\n"
    "Commands:\n"
    "  results  one row per case: the inputs as given, status (ok, or the message the\n"
    "           window would show) and the results in full precision; --texts gives the\n"
    "           texts of the results panel instead\n"
    "  report   the detailed report of each case, byte for byte as DETAILED REPORT\n"
    "           writes it: -o FILE for one case, -o DIR for a CSV file, where case N\n"
    "           (the Nth data row) goes to DIR/N-ZEPHRANRESULTS.TXT\n"
    "  table    the time table of each case as CSV: the report's schedule, or every\n"
    "           --step seconds\n"
    "\n"
    "The inputs are read exactly as the text boxes of the main window read them. A CSV\n"
    "file (- for standard input) has a header row naming the columns, in any order:\n"
    "k,hole_in,volume_m3,pressure_kgf_cm2_g,temperature_c,molecular_weight,elapsed_min\n"
    "\n"
    "Exit status: 0 when every case ran, 1 when a case was refused by a check or could\n"
    "not run (a malformed row, a report that could not be written), 2 for a usage error.";

struct Options {
    QCommandLineOption k{"k", "Ratio of the specific heats k.", "text"};
    QCommandLineOption hole{"hole", "Diameter of the leak hole, in.", "text"};
    QCommandLineOption volume{"volume", "Volume of the vessel, m3.", "text"};
    QCommandLineOption pressure{"pressure", "Pressure in the vessel, kgf/cm2 g.", "text"};
    QCommandLineOption temperature{"temperature", "Temperature of the gas, degC.", "text"};
    QCommandLineOption molwt{"molecular-weight", "Molecular weight of the gas.", "text"};
    QCommandLineOption elapsed{"elapsed", "Time elapsed, min (not needed by table).", "text"};
    QCommandLineOption format{"format", "results: csv (the default) or json.", "csv|json", "csv"};
    QCommandLineOption texts{"texts", "results: the texts of the results panel."};
    QCommandLineOption output{
        {"o", "output"}, "report: the file, or the folder for a CSV file.", "path"};
    QCommandLineOption step{"step", "table: a row every S seconds.", "S"};

    std::vector<const QCommandLineOption*> inputs() const {
        return {&k, &hole, &volume, &pressure, &temperature, &molwt, &elapsed};
    }
};

// The cases of a run: one from the options, or those of a CSV text.
class CaseSource {
public:
    explicit CaseSource(const Inputs& one) : one_(one), single_(true) {}
    explicit CaseSource(std::string text) : text_(std::move(text)), reader_(text_) {}
    bool single() const { return single_; }
    const std::string& headerError() const {
        static const std::string none;
        return single_ ? none : reader_.headerError();
    }
    bool next(CaseRow& row) {
        if (single_) {
            if (done_)
                return false;
            done_ = true;
            row.number = 1;
            row.line = 0;
            row.inputs = one_;
            row.error.clear();
            return true;
        }
        return reader_.next(row);
    }

private:
    Inputs one_;
    bool single_ = false, done_ = false;
    std::string text_;
    CaseReader reader_{std::string_view()};
};

// "case 3 (line 4): " before a message about a case of a CSV file.
std::string caseLabel(const CaseRow& row) {
    if (row.line == 0)
        return {};
    return "case " + std::to_string(row.number) + " (line " + std::to_string(row.line) + "): ";
}

// Runs `work` on every case, batch by batch on all cores, and hands each batch to `done` in
// input order. While one batch runs, the next is read; while it is handed on, the next runs.
template <typename Job>
void runCases(CaseSource& cases, void (*work)(Job&), const std::function<void(const Job&)>& done) {
    std::vector<Job> batches[2];
    const auto fill = [&cases](std::vector<Job>& jobs) {
        jobs.resize(BATCH); // the strings of the last batch keep their room
        std::size_t n = 0;
        while (n < BATCH && cases.next(jobs[n].row))
            ++n;
        jobs.resize(n);
    };
    const auto start = [work](std::vector<Job>& jobs) {
        if (jobs.size() >= 64)
            return QtConcurrent::map(jobs, work);
        for (auto& j : jobs)
            work(j);
        return QFuture<void>();
    };
    int current = 0;
    fill(batches[current]);
    QFuture<void> running = start(batches[current]);
    while (!batches[current].empty()) {
        std::vector<Job>& next = batches[1 - current];
        fill(next);
        running.waitForFinished();
        QFuture<void> following = start(next);
        for (const Job& j : batches[current])
            done(j);
        current = 1 - current;
        running = following;
    }
    running.waitForFinished();
}

// ---- results ----

struct ResultJob {
    CaseRow row;
    std::string text;
    bool refused = false;
    static inline std::string separator;
    static inline bool texts = false, json = false;
};

void resultWork(ResultJob& j) {
    if (!j.row.error.empty())
        return;
    const CaseResult r = runResults(j.row.inputs, ResultJob::separator);
    j.refused = r.refused;
    j.text = ResultJob::json ? resultsJsonObject(j.row.inputs, r, ResultJob::texts)
                             : resultsCsvRow(j.row.inputs, r, ResultJob::texts);
}

int results(CaseSource& cases, bool json, bool texts) {
    ResultJob::separator = texts ? utf8(QLocale::system().decimalPoint()) : std::string(".");
    ResultJob::texts = texts;
    ResultJob::json = json;
    out(json ? "[" : resultsCsvHeader(texts));
    Progress progress("cases", stderrIsTerminal());
    std::int64_t done = 0;
    bool first = true, failed = false;
    runCases<ResultJob>(cases, resultWork, [&](const ResultJob& j) {
        if (++done % 4096 == 0)
            progress.update(done);
        if (!j.row.error.empty()) {
            std::fflush(stdout);
            say(j.row.error);
            failed = true;
            return;
        }
        failed = failed || j.refused;
        if (json)
            out(first ? "\n" : ",\n");
        first = false;
        out(j.text);
    });
    progress.finish();
    out(json ? (first ? "]\n" : "\n]\n") : "");
    return failed ? EXIT_REFUSED : 0;
}

// ---- report ----

struct ReportJob {
    CaseRow row;
    ReportResult result;
    static inline std::string directory, fixedName;
};

ReportEnv reportEnv() {
    ReportEnv env;
    env.nowText = [] { return utf8(QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss")); };
    env.toLocal8Bit = toLocalEightBit; // the locale's own character set, as the window's
    return env;
}

void reportWork(ReportJob& j) {
    if (!j.row.error.empty())
        return;
    ReportEnv env = reportEnv();
    env.directory = ReportJob::directory;
    j.result =
        runReport(j.row.inputs, env,
                  ReportJob::fixedName.empty() ? std::to_string(j.row.number) + "-" + REPORTNAME
                                               : ReportJob::fixedName);
}

int report(CaseSource& cases, const QString& target) {
    if (target.isEmpty())
        return usage(cases.single() ? "report needs -o FILE" : "report needs -o DIR");
    if (cases.single()) {
        const QFileInfo info(target);
        if (target.endsWith('/') || info.fileName().isEmpty())
            return usage("-o " + utf8(target) + ": name the report file, not a folder");
        ReportJob::directory = utf8(QDir::toNativeSeparators(info.path()));
        ReportJob::fixedName = utf8(info.fileName());
    } else {
        if (!QDir().mkpath(target))
            return usage("-o " + utf8(target) + ": not a folder that can be made");
        ReportJob::directory = utf8(QDir::toNativeSeparators(target));
        ReportJob::fixedName.clear();
    }
    Progress progress("reports", stderrIsTerminal());
    std::int64_t done = 0;
    bool failed = false;
    runCases<ReportJob>(cases, reportWork, [&](const ReportJob& j) {
        progress.update(++done);
        if (!j.row.error.empty()) {
            say(j.row.error);
            failed = true;
        } else if (j.result.outcome != ReportOutcome::Written) {
            say(caseLabel(j.row) + j.result.message);
            failed = true;
        }
    });
    return failed ? EXIT_REFUSED : 0;
}

// ---- table ----

int table(CaseSource& cases, double step) {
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
        std::int64_t total = -1, rows = 0;
        const std::int64_t number = caseColumn ? row.number : 0;
        const std::string refusal = runTable(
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
        if (!refusal.empty()) {
            std::fflush(stdout);
            say(caseLabel(row) + refusal);
            failed = true;
        }
        if (caseColumn)
            progress.update(++done);
    }
    return failed ? EXIT_REFUSED : 0;
}

bool readAll(const QString& name, std::string& text, std::string& error) {
    QFile f;
    bool open;
    if (name == "-") {
        open = f.open(stdin, QIODevice::ReadOnly);
    } else {
        f.setFileName(name);
        open = f.open(QIODevice::ReadOnly);
    }
    if (!open) {
        error = "cannot read " + utf8(name) + ": " + utf8(f.errorString());
        return false;
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        error = "cannot read " + utf8(name) + ": " + utf8(f.errorString());
        return false;
    }
    text.assign(bytes.constData(), std::size_t(bytes.size()));
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("zephran-cli");
    QCoreApplication::setApplicationVersion(ZEPHRAN_VERSION);

    QCommandLineParser parser;
    parser.setApplicationDescription(DESCRIPTION);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const Options o;
    for (const auto* opt : o.inputs())
        parser.addOption(*opt);
    for (const auto* opt : {&o.format, &o.texts, &o.output, &o.step})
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
    for (const auto* opt : o.inputs())
        anyInput = anyInput || parser.isSet(*opt);
    std::unique_ptr<CaseSource> cases;
    if (pos.size() == 2) {
        if (anyInput)
            return usage("give a case either by its options or in a CSV file, not both");
        std::string text, error;
        if (!readAll(pos[1], text, error))
            return usage(error);
        cases = std::make_unique<CaseSource>(std::move(text));
        if (!cases->headerError().empty())
            return usage(cases->headerError());
    } else {
        if (!anyInput)
            return usage("give a case by its options (--k, --hole, ...) or a CSV file");
        // An input not given is an empty box.
        Inputs in;
        const auto opts = o.inputs();
        for (std::size_t i = 0; i < opts.size(); ++i)
            in[i] = utf8(parser.value(*opts[i]));
        cases = std::make_unique<CaseSource>(in);
    }

    int status = 0;
    if (command == "results") {
        const QString format = parser.value(o.format);
        if (format != "csv" && format != "json")
            return usage("--format is csv or json");
        status = results(*cases, format == "json", parser.isSet(o.texts));
    } else if (command == "report") {
        status = report(*cases, parser.value(o.output));
    } else {
        double step = 0;
        if (parser.isSet(o.step)) {
            bool ok = false;
            step = parser.value(o.step).toDouble(&ok);
            if (!ok || !(step > 0) || !std::isfinite(step))
                return usage("--step needs a number of seconds above 0");
        }
        status = table(*cases, step);
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        say(std::string("cannot write the output: ") + std::strerror(errno));
        return EXIT_REFUSED;
    }
    return status;
}
