// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/commandline.h"

#include "cli/arguments.h"
#include "cli/clicommands.h"
#include "cli/clishared.h"
#include "cli/csvcases.h"
#include "cli/vesselcases.h"
#include "model/inputfields.h"
#include "output/files/cpus.h"

#include <QThreadPool>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <vector>

#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace zephran::cli {

namespace {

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
           "Threads: results, report, vessel, size and validate work on one thread per CPU the\n"
           "process is given (its CPU affinity, and its control group's CPU quota), or on\n"
           "--threads N, or on ZEPHRAN_THREADS=N when --threads is not given; N is 1 to 1024.\n"
           "The output is the same on any number of threads.\n"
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

} // namespace

std::string shown(const std::string& pathBytes) { return validUtf8(pathBytes); }

std::string openCsvCases(const std::string& name, const ColumnSet& columns,
                         std::unique_ptr<CaseSource>& cases) {
    int fd = 0;
    if (name != "-") {
        fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return "cannot read " + shown(name) + ": " + std::strerror(errno);
    }
    cases = std::make_unique<CaseSource>(std::make_unique<CsvStream>(fd), columns);
    if (!cases->readError().empty())
        return "cannot read " + shown(name) + ": " + cases->readError();
    return cases->headerError();
}

void addOptions(QCommandLineParser& parser) {
    parser.setApplicationDescription(QString::fromStdString(description() + vesselDescription()));
    for (Field f : CSVFIELDS)
        parser.addOption(inputOption(inputField(f)));
    parser.addOption(
        {"format",
         QString::fromStdString(commandList(" and ", true) + ": csv (the default) or json."),
         "csv|json", "csv"});
    parser.addOption({"texts", "results: the texts of the results panel."});
    parser.addOption({{"o", "output"}, "report: the file, or the folder for a CSV file.", "path"});
    parser.addOption({"step",
                      "table: a row every S seconds; vessel --table: a row every S seconds "
                      "and one at the end of the run.",
                      "S"});
    parser.addOption({"max-rows",
                      "table: refuse, before writing any row, a case whose table has more than N "
                      "rows (default 10000000).",
                      "N"});
    parser.addOption(
        {"decimal-comma",
         "Read the inputs with the comma as the decimal mark (the point is taken too), as the "
         "window reads them under a comma setting. Without it the point is the decimal mark, "
         "whatever the locale. A number that either rule would cut short at the other mark "
         "(1,5 under the point rule, 1.000,5 under the comma rule) is refused."});
    for (const QCommandLineOption& v : vesselOptions())
        parser.addOption(v);
    parser.addOption({"threads",
                      "results, report, vessel, size and validate: work on N threads, 1 to " +
                          QString::number(MOST_THREADS) +
                          " (default: ZEPHRAN_THREADS, else one per CPU the process is given: its "
                          "CPU affinity and its control group's CPU quota).",
                      "N"});
    parser.addPositionalArgument("command", QString::fromStdString(commandList(" or ") + "."));
    parser.addPositionalArgument("file", "CSV file of cases, - for standard input.", "[file]");
}

int takeThreads(const QCommandLineParser& parser, std::string_view command) {
    const std::string range = " is a whole number from 1 to " + std::to_string(MOST_THREADS);
    const std::string_view threaded[] = {"results", "report", "vessel", "size", "validate"};
    const bool runsThreads =
        std::find(std::begin(threaded), std::end(threaded), command) != std::end(threaded);
    int threads = 0;
    if (parser.isSet("threads")) {
        const std::string given = bytesOf(parser.value("threads"));
        const std::optional<int> n = threadCountOf(given);
        if (!n)
            return usage("--threads " + shown(given) + ": the count of threads" + range);
        if (!runsThreads)
            return usage("--threads is an option of results, report, vessel, size and validate");
        threads = *n;
    } else if (!runsThreads) {
        return 0; // the command's one thread: ZEPHRAN_THREADS is not its own
    } else if (const char* asked = std::getenv(THREADS_VARIABLE); asked && *asked) {
        const std::optional<int> n = threadCountOf(asked);
        if (!n)
            return usage(std::string(THREADS_VARIABLE) + "=" + shown(asked) +
                         ": the count of threads" + range);
        threads = *n;
    } else {
        threads = cpusGiven();
    }
    QThreadPool::globalInstance()->setMaxThreadCount(threads);
    return 0;
}

int finishedRun(const CommandLine& line, const Output& out, const CaseSource& cases, int status) {
    if (!out.outcome()) {
        say(out.outcome().reason());
        return EXIT_REFUSED;
    }
    if (!cases.readError().empty()) {
        say("cannot read " + shown(bytesOf(line.parser.positionalArguments().value(1))) + ": " +
            cases.readError());
        return EXIT_REFUSED;
    }
    return status;
}

} // namespace zephran::cli
