// SPDX-License-Identifier: GPL-3.0-or-later
// zephran-cli: the calculations of the main window from the command line, for one case or
// a whole file of them.

#include "cli/arguments.h"
#include "cli/batchrunner.h"
#include "cli/clicommands.h"
#include "cli/clishared.h"
#include "cli/csvcases.h"
#include "cli/format.h"
#include "cli/numberrule.h"
#include "cli/output.h"
#include "cli/progress.h"
#include "cli/resultscommand.h"
#include "cli/runcase.h"
#include "cli/vesselcommand.h"
#include "model/inputfields.h"
#include "output/forms/localtext.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

using namespace zephran;
using namespace zephran::cli;

namespace {

// The default of --max-rows: about a gigabyte of table.
constexpr std::int64_t MAXROWS = 10'000'000;

// A path as the user typed it, for a message.
std::string shown(const std::string& pathBytes) { return validUtf8(pathBytes); }

std::string description() {
    return "Runs the calculations of ZEPHRAN, the release of gas from a leaking vessel, without\n"
           "its windows: for one case given by the input options, or for every row of a CSV "
           "file.\n"
           "\n"
           "Commands:\n"
           "  results  one row per case (every input row gives one, in input order): the input's\n"
           "           columns as given, status (ok, refused or malformed), the results in full\n"
           "           precision and message (the window's message for a refused case, the\n"
           "           error of a malformed row); --texts gives the texts of the results panel\n"
           "           instead of the numbers\n"
           "  report   the detailed report of each case, byte for byte as DETAILED REPORT\n"
           "           writes it: -o FILE for one case, -o DIR for a CSV file, where case N\n"
           "           (the Nth data row) goes to DIR/N-ZEPHRANRESULTS.TXT\n"
           "  table    the time table of each case as CSV: the report's schedule, or every\n"
           "           --step seconds\n"
           "\n"
           "The inputs are read as the text boxes of the main window read them, with the point\n"
           "as the decimal mark whatever the locale (--decimal-comma: the comma too). A CSV\n"
           "file (- for standard input) is read as a stream; its header row names the columns,\n"
           "in any order, the seven inputs among them:\n" +
           inputsHeader() +
           "\n"
           "\n"
           "Every other column is the user's own and is passed through by results, in its "
           "place.\n"
           "\n"
           "Columns of results:\n"
           "  status                            ok, refused (by a check of the window) or\n"
           "                                    malformed (a row the CSV reader could not take)\n"
           "  time_to_depressurise_min          time for complete depressurisation, min (also\n"
           "                                    when the elapsed time is refused)\n"
           "  initial_weight_kg                 gas in the vessel at the start, kg, the results\n"
           "                                    panel's single-precision figure (Text12)\n"
           "  pressure_after_elapsed_kgf_cm2_g  pressure after the elapsed time, kgf/cm2 g\n"
           "  temperature_after_elapsed_c       temperature after the elapsed time, degC\n"
           "  weight_left_kg                    gas left after the elapsed time, kg\n"
           "  average_rate_kg_s                 gas released over the elapsed time divided by\n"
           "                                    it, kg/s, from the double-precision initial\n"
           "                                    weight (Text10 is the panel's single-precision\n"
           "                                    figure); empty at an elapsed time of 0\n"
           "  peak_rate_kg_s                    release rate at the start, kg/s (choked flow)\n"
           "  rate_at_elapsed_kg_s              release rate at the elapsed time, kg/s\n"
           "  choked_until_min                  end of choked flow, min; empty when the flow is\n"
           "                                    not choked at the start\n"
           "  choked_at_start                   true or false\n"
           "  message                           why the case was refused or the row malformed\n"
           "A quantity the window leaves empty for a refused case is empty (null in JSON).\n"
           "After the end of choked flow every rate is the choked-flow law carried on, as the\n"
           "program's release law is: it lies above the subsonic orifice equation with the same\n"
           "discharge coefficient, by up to about 1.5 times at the end pressure for k = 1.4.\n"
           "\n"
           "Columns of table (the same as the release curves window's EXPORT CSV):\n"
           "  time_s, time_min                  time after the start of the leak, s and min\n"
           "  pressure_kgf_cm2_g                pressure in the vessel, kgf/cm2 g\n"
           "  temperature_c                     temperature of the gas, degC\n"
           "  weight_left_kg                    gas left in the vessel, kg\n"
           "  rate_kg_s                         instantaneous release rate, kg/s\n"
           "  step_average_rate_kg_s            average rate since the row before, kg/s; empty\n"
           "                                    in the first row\n"
           "  choked                            1 while the flow is choked, 0 after\n"
           "With a CSV file, a first column case gives the case's number.\n"
           "\n"
           "Exit status: 0 when every case ran, 1 when a case was refused by a check or could\n"
           "not run (a malformed row, a report that could not be written) or the output could "
           "not\n"
           "be written, 2 for a usage error.";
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
    QCommandLineOption format{
        "format",
        QString::fromStdString(commandList(" and ", true) + ": csv (the default) or json."),
        "csv|json", "csv"};
    QCommandLineOption texts{"texts", "results: the texts of the results panel."};
    QCommandLineOption output{
        {"o", "output"}, "report: the file, or the folder for a CSV file.", "path"};
    QCommandLineOption step{"step", "table: a row every S seconds.", "S"};
    QCommandLineOption maxRows{
        "max-rows",
        "table: refuse, before writing any row, a case whose table has more than N rows "
        "(default 10000000).",
        "N"};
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

// ---- report ----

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

// ---- table ----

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

int main(int argc, char* argv[]) {
    // Standard output closed by the caller: hold its descriptor with /dev/null, so that no file
    // the program opens gets it, and say so at the first write.
    bool stdoutClosed = false;
#ifndef _WIN32
    if (::fcntl(1, F_GETFD) < 0 && errno == EBADF) {
        stdoutClosed = true;
        if (::open("/dev/null", O_WRONLY | O_CLOEXEC) != 1)
            return EXIT_REFUSED;
    }
#endif
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("zephran-cli");
    QCoreApplication::setApplicationVersion(ZEPHRAN_VERSION);

    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromStdString(description() + vesselDescription()));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const Options o;
    for (const InputOption& in : o.inputs)
        parser.addOption(in.option);
    for (const auto* opt : {&o.format, &o.texts, &o.output, &o.step, &o.maxRows, &o.decimalComma})
        parser.addOption(*opt);
    for (const QCommandLineOption& v : vesselOptions())
        parser.addOption(v);
    parser.addPositionalArgument("command", QString::fromStdString(commandList(" or ") + "."));
    parser.addPositionalArgument("file", "CSV file of cases, - for standard input.", "[file]");

    // The arguments as the bytes given: a file name need not be UTF-8.
    if (!parser.parse(argumentsOf(argc, argv))) {
        QString error = parser.errorText();
        // "Unknown option 'kk'." as the user typed it: with its dashes.
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            const QString& name = unknown.first();
            error = QStringLiteral("unknown option ") + (name.size() == 1 ? "-" : "--") + name;
        }
        return usage(utf8(error));
    }
    if (parser.isSet(help) || parser.isSet("help-all")) {
        // The program by its name, not by the path it was started with.
        QString text = parser.helpText();
        const qsizetype options = text.indexOf(" [options]");
        if (text.startsWith("Usage: ") && options > 0)
            text.replace(0, options, "Usage: zephran-cli");
        Output out = Output::standard(stdoutClosed);
        return out.write(utf8(text)) ? 0 : (say(out.outcome().reason()), EXIT_REFUSED);
    }
    if (parser.isSet(version)) {
        Output out = Output::standard(stdoutClosed);
        return out.write("zephran-cli " ZEPHRAN_VERSION "\n")
                   ? 0
                   : (say(out.outcome().reason()), EXIT_REFUSED);
    }

    const QStringList pos = parser.positionalArguments();
    if (pos.isEmpty())
        return usage("name a command: " + commandList(" or "));
    const QString command = pos[0];
    if (isVesselCommand(command))
        return runVesselCommand(command, parser);
    if (command != "results" && command != "report" && command != "table")
        return usage("unknown command " + utf8(command) + "; the commands are " +
                     commandList(" and "));
    if (pos.size() > 2)
        return usage("one CSV file at most");

    // Options that belong to another command.
    const struct {
        const QCommandLineOption* option;
        const char* command;
    } owners[] = {
        {&o.texts, "results"}, {&o.output, "report"}, {&o.step, "table"}, {&o.maxRows, "table"}};
    if (parser.isSet(o.format) && !takesFormat(utf8(command)))
        return usage("--format is an option of " + commandList(" and ", true));
    for (const auto& owner : owners)
        if (parser.isSet(*owner.option) && command != owner.command)
            return usage("--" + utf8(owner.option->names().last()) + " is an option of " +
                         owner.command);

    bool anyInput = false;
    for (const InputOption& in : o.inputs)
        anyInput = anyInput || parser.isSet(in.option);
    std::unique_ptr<CaseSource> cases;
    int fd = -1;
    if (pos.size() == 2) {
        if (anyInput)
            return usage("give a case either by its options or in a CSV file, not both");
        const std::string name = bytesOf(pos[1]);
        if (name == "-") {
            fd = 0;
        } else {
            fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                return usage("cannot read " + shown(name) + ": " + std::strerror(errno));
        }
        cases = std::make_unique<CaseSource>(std::make_unique<CsvStream>(fd));
        if (!cases->readError().empty())
            return usage("cannot read " + shown(name) + ": " + cases->readError());
        if (!cases->headerError().empty())
            return usage(cases->headerError());
    } else {
        if (!anyInput)
            return usage("give a case by its options (--k, --hole, ...) or a CSV file");
        // An input not given is an empty box; a text that is not UTF-8 gets the replacement
        // character, as a text box would hold it.
        TypedInputs typed;
        for (const InputOption& in : o.inputs)
            fieldText(typed, in.field) = validUtf8(bytesOf(parser.value(in.option)));
        cases = std::make_unique<CaseSource>(typed);
    }

    const DecimalMark mark = parser.isSet(o.decimalComma) ? DecimalMark::Comma : DecimalMark::Point;
    Output out = Output::standard(stdoutClosed);
    int status = 0;
    if (command == "results") {
        const QString format = parser.value(o.format);
        if (format != "csv" && format != "json")
            return usage("--format is csv or json");
        const Outcome run =
            runResultsCommand(*cases, out, {mark, format == "json", parser.isSet(o.texts)}, say);
        status = run ? 0 : EXIT_REFUSED;
    } else if (command == "report") {
        status = report(*cases, mark, bytesOf(parser.value(o.output)));
    } else {
        double step = 0;
        if (parser.isSet(o.step)) {
            bool ok = false;
            step = parser.value(o.step).toDouble(&ok);
            if (!ok || !(step > 0) || !std::isfinite(step))
                return usage("--step needs a number of seconds above 0");
        }
        std::int64_t maxRows = MAXROWS;
        if (parser.isSet(o.maxRows)) {
            bool ok = false;
            maxRows = parser.value(o.maxRows).toLongLong(&ok);
            if (!ok || maxRows < 1)
                return usage("--max-rows needs a whole number above 0");
        }
        status = table(*cases, out, mark, step, maxRows);
    }
    if (!out.outcome()) {
        say(out.outcome().reason());
        return EXIT_REFUSED;
    }
    if (!cases->readError().empty()) {
        say("cannot read " + shown(bytesOf(pos.value(1))) + ": " + cases->readError());
        return EXIT_REFUSED;
    }
    return status;
}
