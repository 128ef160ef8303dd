// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/vesselcases.h"

#include "cli/arguments.h"
#include "cli/clishared.h"
#include "cli/format.h"
#include "model/factors.h"
#include "model/inputfields.h"
#include "vessel/adapter.h"
#include "vessel/checks.h"
#include "vessel/options.h"

#include <algorithm>
#include <charconv>

namespace zephran::cli {

namespace {

using namespace zephran::vessel;

// Whether the text is one number and nothing else (blanks around it aside).
bool readsInFull(const std::string& text, const std::string& decimalSeparator) {
    std::string t = text;
    if (decimalSeparator != ".") {
        if (t.find('.') != std::string::npos || decimalSeparator.size() != 1)
            return false;
        std::replace(t.begin(), t.end(), decimalSeparator[0], '.');
    }
    const std::size_t a = t.find_first_not_of(" \t");
    if (a == std::string::npos)
        return false;
    const std::size_t e = t.find_last_not_of(" \t");
    double v = 0;
    const char* first = t.data() + a;
    const char* last = t.data() + e + 1;
    const auto r = std::from_chars(first, last, v);
    return r.ec == std::errc() && r.ptr == last;
}

// The seven inputs but the elapsed time, as the vessel commands take them; in a CSV file and
// among the columns of the one case, these first, then the vessel options.
constexpr std::array<Field, 6> VESSEL_INPUTS{Field::K,        Field::Diameter,    Field::Volume,
                                             Field::Pressure, Field::Temperature, Field::MolWt};

// The six inputs' columns must be there (but the hole's for size); an option not there takes
// its default, as an empty cell.
ColumnSet vesselColumns(const std::string& file, bool holeNeeded) {
    ColumnSet set;
    for (Field f : VESSEL_INPUTS) {
        set.names.emplace_back(inputField(f).option);
        set.needed.push_back(f != Field::Diameter || holeNeeded);
    }
    for (const VesselOption& o : VESSEL_OPTIONS)
        set.names.emplace_back(o.name);
    set.allNeeded = false;
    set.noHeader = file + " has no header row";
    return set;
}

bool anyCaseOption(const QCommandLineParser& parser) {
    for (Field f : VESSEL_INPUTS)
        if (parser.isSet(QString::fromUtf8(inputField(f).option)))
            return true;
    for (const VesselOption& v : VESSEL_OPTIONS)
        if (parser.isSet(QString::fromUtf8(v.name)))
            return true;
    return false;
}

} // namespace

int vesselUsage(const CommandLine& line, const std::string& command, VesselOutput& output) {
    const QCommandLineParser& parser = line.parser;
    const QString format = parser.value(QStringLiteral("format"));
    if (format != "csv" && format != "json")
        return usage("--format is csv or json");
    output.json = format == "json";
    for (const char* other : {"texts", "output", "step", "max-rows"})
        if (parser.isSet(QString::fromUtf8(other)))
            return usage(std::string("--") + other + " is not an option of " + command);
    if (parser.isSet(QStringLiteral("elapsed")))
        return usage("--elapsed is not needed by " + command);
    output.table = parser.isSet(QStringLiteral("table"));
    if (output.table && command != "vessel")
        return usage("--table is an option of vessel");
    if (output.table && output.json)
        return usage("--table writes CSV");
    return 0;
}

VesselCases vesselCases(const CommandLine& line, bool holeNeeded) {
    const QCommandLineParser& parser = line.parser;
    const QStringList pos = parser.positionalArguments();
    VesselCases c;
    const auto refuse = [&c](const std::string& text) {
        c.status = usage(text);
        return std::move(c);
    };
    if (pos.size() > 2)
        return refuse("one CSV file at most");
    if (pos.size() == 2) {
        if (anyCaseOption(parser))
            return refuse("give a case either by its options or in a CSV file, not both");
        const std::string name = bytesOf(pos[1]);
        if (const std::string e =
                openCsvCases(name, vesselColumns(shown(name), holeNeeded), c.cases);
            !e.empty())
            return refuse(e);
    } else {
        if (!anyCaseOption(parser))
            return refuse("give a case by its options (--k, --hole, ...) or a CSV file");
        // The six inputs, given or not, then the vessel options given.
        std::vector<std::string> columns, texts;
        for (Field f : VESSEL_INPUTS) {
            columns.emplace_back(inputField(f).option);
            texts.push_back(utf8(parser.value(QString::fromUtf8(inputField(f).option))));
        }
        for (const VesselOption& v : VESSEL_OPTIONS)
            if (parser.isSet(QString::fromUtf8(v.name))) {
                columns.emplace_back(v.name);
                texts.push_back(utf8(parser.value(QString::fromUtf8(v.name))));
            }
        c.cases = std::make_unique<CaseSource>(std::move(columns), std::move(texts),
                                               vesselColumns(std::string(), holeNeeded));
    }
    c.mark =
        parser.isSet(QStringLiteral("decimal-comma")) ? DecimalMark::Comma : DecimalMark::Point;
    return c;
}

BuiltCase buildCase(const CaseSource& cases, const RowBatch& rows, const RowBatch::Row& row,
                    DecimalMark mark, bool holeNeeded, CaseScratch& scratch) {
    BuiltCase b;
    TypedInputs& typed = scratch.typed;
    for (std::size_t k = 0; k < VESSEL_INPUTS.size(); ++k)
        cases.knownText(rows, row, k, fieldText(typed, VESSEL_INPUTS[k]));
    // The size command finds the hole: a placeholder of 1 in for the checks when none is given,
    // which the sizing does not see.
    const bool standIn =
        !holeNeeded && typed.diameter.find_first_not_of(" \t") == std::string::npos;
    if (standIn)
        typed.diameter = "1";
    typed.decimalSeparator = decimalSeparatorOf(mark);
    CALCSTATE s;
    Field refused = Field::K;
    const Outcome checked = checkInputs(s, typed, true, &refused);
    if (!checked.ok()) {
        b.refusal = checked.reason();
        // A k the fixed model refuses is out of the vessel model's range too: that range is
        // the one this command holds k to.
        if (refused == Field::K && readsInFull(typed.k, typed.decimalSeparator))
            if (const auto e = checkCase(caseFromTypedExactly(typed)); e && e->option == "k")
                b.refusal = e->message;
        return b;
    }
    if (const auto e = checkTyped(typed)) {
        b.refusal = e->message;
        return b;
    }
    scratch.options.clear();
    for (std::size_t k = 0; k < VESSEL_OPTIONS.size(); ++k)
        if (const std::size_t at = VESSEL_INPUTS.size() + k;
            cases.columnOf(at) != CaseSource::NONE) {
            cases.knownText(rows, row, at, scratch.text);
            scratch.options[VESSEL_OPTIONS[k].name] = scratch.text;
        }
    // The vessel model starts from the typed texts converted exactly; the fixed model's own
    // conversions (s) served its checks.
    const CaseFromTexts r =
        caseFromTexts(caseFromTypedExactly(typed), scratch.options, mark == DecimalMark::Comma);
    if (!r.vesselCase) {
        b.refusal = r.errors.front().message;
        return b;
    }
    b.vesselCase = *r.vesselCase;
    if (standIn)
        b.vesselCase->holeDiameter = 0;
    b.sizing = r.sizing;
    return b;
}

std::vector<QCommandLineOption> vesselOptions() {
    std::vector<QCommandLineOption> o;
    for (const VesselOption& v : VESSEL_OPTIONS) {
        QString help = QString::fromUtf8(v.meaning);
        help[0] = help[0].toUpper();
        if (*v.unit)
            help += QStringLiteral(", ") + QString::fromUtf8(v.unit);
        help += QStringLiteral("; ") + QString::fromUtf8(v.range) + QStringLiteral("; default ") +
                QString::fromUtf8(v.defaultText) + QStringLiteral(" (vessel, size).");
        o.emplace_back(QString::fromUtf8(v.name), help, QStringLiteral("value"));
    }
    o.emplace_back(QStringLiteral("table"),
                   QStringLiteral("vessel: the time series instead of the summary."));
    o.emplace_back(QStringLiteral("sheet"),
                   QStringLiteral("vessel: also the calculation sheet of the one case, an A4 PDF "
                                  "file: the inputs, both models' figures and curves, their "
                                  "assumptions and limits, the validation."),
                   QStringLiteral("file.pdf"));
    return o;
}

std::string vesselDescription() {
    std::string series;
    for (const char* c :
         {"time_s", "pressure_bar_abs", "gas_temperature_c", "wall_temperature_c", "gas_left_kg",
          "rate_kg_s", "choked", "wall_inner_temperature_c", "wall_outer_temperature_c"})
        series += std::string(series.empty() ? "" : ", ") + c;
    return "\n\n"
           "The vessel model (a second, labelled answer beside the release model above: the\n"
           "energy of the gas balanced with the vessel's wall, choked and then subsonic flow,\n"
           "an ideal or a Peng-Robinson gas):\n"
           "  vessel    one blowdown per case: --k --hole --volume --pressure --temperature\n"
           "            --molecular-weight as results takes them (no elapsed time) and the\n"
           "            vessel options below, the typed values taken exactly (the fixed model\n"
           "            keeps its own conversions). Columns: the\n"
           "            inputs as given, status (ok, refused, two-phase, failed or malformed),\n"
           "            time_to_end_s (s, to the end\n"
           "            pressure), choked_until_s (s; empty while choked to the end),\n"
           "            peak_rate_kg_s (kg/s), mass_released_kg\n"
           "            (kg), min_gas_temperature_c (degC), min_gas_temperature_time_s (s),\n"
           "            min_wall_temperature_c (degC), min_wall_temperature_time_s (s),\n"
           "            time_to_target_s (s, to --target-pressure when given), end_time_s (s,\n"
           "            where the run ends), min_wall_inner_temperature_c (degC, the lowest\n"
           "            temperature of the wall's inner surface), "
           "min_wall_inner_temperature_time_s\n"
           "            (s), message (naming a refused input and its range, or where the gas\n"
           "            would condense); min_wall_temperature_c is of the wall's mass-weighted\n"
           "            mean. --table gives the time series instead, in "
           "the\n"
           "            columns " +
           series +
           "\n"
           "            (s, bar abs, degC, degC (the wall's mean), kg, kg/s, 1 while choked, "
           "degC,\n"
           "            degC: the wall's inner and outer surfaces).\n"
           "  size      the hole that brings the vessel to --target-pressure (bar abs) within\n"
           "            --target-time (s), default the lower of 50 % of the initial gauge\n"
           "            pressure and 6.9 bar g within 900 s: with the vessel model (root-finding\n"
           "            on the whole model) and with the fixed model's closed form (Cd " +
           numberText(DISCHARGECOEF) +
           ", the\n"
           "            hole to type into its box). --hole is not needed. Columns: the inputs,\n"
           "            status, target_pressure_bar_abs, target_time_s, hole_mm (mm),\n"
           "            time_to_target_s (s), model_runs, fixed_model_status,\n"
           "            fixed_model_hole_mm (mm), fixed_model_hole_in (in), message. The\n"
           "            vessel model's hole is ok only when its own run reaches the target\n"
           "            pressure within a relative " +
           numberText(SIZING_TOLERANCE) +
           " of the target time; otherwise failed.\n"
           "  validate  the measured blowdowns (nitrogen run I1, hydrogen run 7): the fitted\n"
           "            discharge coefficient and the agreement of pressure (%), gas and wall\n"
           "            temperature (K) with the measurements, as docs/validation.md gives it;\n"
           "            message: why a run failed or the criteria it does not meet (empty when\n"
           "            it meets them all).\n"
           "Budgets: a run of the vessel model stops failed after 200000 integration steps; a\n"
           "sizing stops failed, saying so, once it has made " +
           std::to_string(SIZING_RUNS) + " model runs or taken " + std::to_string(SIZING_STEPS) +
           "\n"
           "integration steps over its runs.\n"
           "A failed run has no figures (empty cells, null in JSON): its message says where it\n"
           "stopped. --decimal-comma reads the vessel options' numbers as the six inputs' (the\n"
           "mole fractions of --gas keep the point, the comma parting its components). A typed\n"
           "input with no digit (nan, inf) or a negative hole is refused, the input named; a\n"
           "typed text longer than " +
           std::to_string(ECHOED_TEXT) +
           " bytes is echoed in a message cut there, with its length.\n"
           "A CSV file of vessel or size cases names its columns as the options without their\n"
           "dashes (k, hole, volume, pressure, temperature, molecular-weight, gas,\n"
           "wall-thickness and so on); an empty cell takes the option's default. Cases run in\n"
           "parallel, in input order.";
}

} // namespace zephran::cli
