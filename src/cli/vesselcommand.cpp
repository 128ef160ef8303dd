// SPDX-License-Identifier: GPL-3.0-or-later
// zephran-cli vessel, size and validate: the vessel model (src/vessel) from the command line.

#include "cli/vesselcommand.h"

#include "cli/clishared.h"
#include "cli/numberrule.h"
#include "model/inputfields.h"
#include "model/inputs.h"
#include "vessel/measuredruns.h"
#include "vessel/vessel.h"

#include <QFile>
#include <QtConcurrent>

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>

namespace zephran::cli {

namespace {

using namespace zephran::vessel;

// The seven inputs but the elapsed time, as the vessel commands take them.
constexpr std::array<Field, 6> VESSEL_INPUTS{Field::K,        Field::Diameter,    Field::Volume,
                                             Field::Pressure, Field::Temperature, Field::MolWt};

void out(const std::string& bytes) { std::fwrite(bytes.data(), 1, bytes.size(), stdout); }

// The status, or 1 when the output could not be written.
int finished(int status) {
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        say(std::string("cannot write the output: ") + std::strerror(errno));
        return EXIT_REFUSED;
    }
    return status;
}

std::string num(double x) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, x);
    return std::string(buf, r.ptr);
}

std::string csvCell(const std::string& s) {
    if (s.find_first_of(",\"\r\n") == std::string::npos)
        return s;
    std::string q = "\"";
    for (char c : s)
        q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
}

// The CSV header of a vessel command's output: the input's own columns, status, the
// command's columns and the message.
template <class Columns>
std::string csvHeader(const std::vector<std::string>& inputColumns, const Columns& columns) {
    std::string h;
    for (const std::string& c : inputColumns)
        h += csvCell(c) + ",";
    h += "status";
    for (const char* c : columns)
        h += std::string(",") + c;
    return h + ",message\n";
}

std::string jsonString(const std::string& s) {
    std::string q = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            q += '\\';
            q += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            q += buf;
        } else {
            q += static_cast<char>(c);
        }
    }
    return q + "\"";
}

// One case: the texts by column name (the options without their dashes).
struct CaseTexts {
    std::int64_t number = 0; // the data row, 1 for the first; 0 for the case of the options
    std::int64_t line = 0;
    std::map<std::string, std::string> texts;
    std::string error; // a malformed row
};

// The case's own cells in the input's column order, each followed by a comma: "name":"text"
// pairs for JSON, or CSV cells.
std::string inputCells(const std::vector<std::string>& columns, const CaseTexts& texts, bool json) {
    std::string cells;
    for (const std::string& c : columns) {
        const auto it = texts.texts.find(c);
        const std::string& text = it == texts.texts.end() ? std::string() : it->second;
        cells += (json ? jsonString(c) + ":" + jsonString(text) : csvCell(text)) + ",";
    }
    return cells;
}

bool isInputColumn(const std::string& name) {
    for (Field f : VESSEL_INPUTS)
        if (name == inputField(f).option)
            return true;
    return false;
}

bool isVesselColumn(const std::string& name) {
    for (const VesselOption& o : VESSEL_OPTIONS)
        if (name == o.name)
            return true;
    return false;
}

// The fields of CSV lines: commas, double quotes around a field with "" for a quote in it.
bool splitCsv(const std::string& text, std::size_t& pos, std::vector<std::string>& fields,
              std::int64_t& line) {
    fields.clear();
    if (pos >= text.size())
        return false;
    std::string f;
    bool quoted = false;
    ++line;
    while (pos < text.size()) {
        const char c = text[pos++];
        if (quoted) {
            if (c == '"') {
                if (pos < text.size() && text[pos] == '"') {
                    f += '"';
                    ++pos;
                } else {
                    quoted = false;
                }
            } else {
                if (c == '\n')
                    ++line;
                f += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.push_back(f);
            f.clear();
        } else if (c == '\n') {
            break;
        } else if (c != '\r') {
            f += c;
        }
    }
    fields.push_back(f);
    return true;
}

// The case for the texts: the seven inputs through the window's checks (without the elapsed
// time), then the vessel options. The fixed model's record gives the initial gas.
struct BuiltCase {
    std::optional<VesselCase> vesselCase;
    SizingTarget sizing;
    std::string refusal;
};

BuiltCase buildCase(const CaseTexts& t, DecimalMark mark, bool holeNeeded) {
    BuiltCase b;
    TypedInputs typed;
    for (Field f : VESSEL_INPUTS) {
        const auto it = t.texts.find(inputField(f).option);
        fieldText(typed, f) = it == t.texts.end() ? std::string() : it->second;
    }
    // The size command finds the hole: a placeholder of 1 in for the checks when none is given.
    if (!holeNeeded && typed.diameter.find_first_not_of(" \t") == std::string::npos)
        typed.diameter = "1";
    typed.decimalSeparator = decimalSeparatorOf(mark);
    CALCSTATE s;
    const Outcome checked = checkInputs(s, typed, true);
    if (!checked.ok()) {
        b.refusal = checked.reason();
        return b;
    }
    OptionTexts options;
    for (const auto& [name, text] : t.texts)
        if (isVesselColumn(name))
            options[name] = text;
    const CaseFromTexts r = caseFromTexts(caseFromRecord(s), options);
    if (!r.vesselCase) {
        b.refusal = r.errors.front().message;
        return b;
    }
    b.vesselCase = *r.vesselCase;
    b.sizing = r.sizing;
    return b;
}

// ---- the columns ----

struct Summary {
    std::string status;  // ok, refused, two-phase, failed, malformed
    std::string message; // empty when ok
    bool ok = false;
    std::vector<std::optional<double>> values; // in SUMMARY_COLUMNS order
};

constexpr std::array<const char*, 10> SUMMARY_COLUMNS{
    "time_to_end_s",          "choked_until_s",
    "peak_rate_kg_s",         "mass_released_kg",
    "min_gas_temperature_c",  "min_gas_temperature_time_s",
    "min_wall_temperature_c", "min_wall_temperature_time_s",
    "time_to_target_s",       "end_time_s"};

Summary summarise(const VesselResult& r) {
    Summary s;
    s.ok = r.status == VesselStatus::Ok;
    s.status = statusName(r.status);
    s.message = r.message;
    if (r.status == VesselStatus::Refused || r.series.empty()) {
        s.values.assign(SUMMARY_COLUMNS.size(), std::nullopt);
        return s;
    }
    const VesselEvents& e = r.events;
    s.values = {e.timeToEnd,
                e.chokedUntil,
                e.peakRate,
                e.massReleased,
                e.lowestGasTemperature.value - 273.15,
                e.lowestGasTemperature.time,
                e.lowestWallTemperature.value - 273.15,
                e.lowestWallTemperature.time,
                e.timeToTarget,
                e.endTime};
    return s;
}

constexpr const char* SERIES_HEADER =
    "time_s,pressure_bar_abs,gas_temperature_c,wall_temperature_c,gas_left_kg,rate_kg_s,choked";

void appendSeries(std::string& o, const VesselResult& r, std::int64_t caseNumber) {
    for (const Sample& s : r.series) {
        if (caseNumber > 0)
            o += std::to_string(caseNumber) + ",";
        o += num(s.time) + "," + num(s.pressure / 1e5) + "," + num(s.gasTemperature - 273.15) +
             "," + num(s.wallTemperature - 273.15) + "," + num(s.gasMass) + "," +
             num(s.releaseRate) + "," + (s.choked ? "1" : "0") + "\n";
    }
}

// ---- the cases ----

struct CaseList {
    std::vector<std::string> columns; // the texts' columns, in the header's order
    std::vector<CaseTexts> cases;
    bool single = true;
};

std::string readCases(const QString& name, CaseList& list) {
    QFile f;
    const bool open = name == "-" ? f.open(stdin, QIODevice::ReadOnly)
                                  : (f.setFileName(name), f.open(QIODevice::ReadOnly));
    if (!open)
        return "cannot read " + utf8(name) + ": " + utf8(f.errorString());
    const QByteArray bytes = f.readAll();
    const std::string text(bytes.constData(), std::size_t(bytes.size()));
    std::size_t pos = 0;
    std::int64_t line = 0;
    std::vector<std::string> header, fields;
    if (!splitCsv(text, pos, header, line) || (header.size() == 1 && header[0].empty()))
        return utf8(name) + " has no header row";
    for (std::string& h : header) {
        const auto b = h.find_first_not_of(' '), e = h.find_last_not_of(' ');
        h = b == std::string::npos ? std::string() : h.substr(b, e - b + 1);
        if (!isInputColumn(h) && !isVesselColumn(h))
            return "the header names a column " + h +
                   " that is not an option of vessel (without its dashes)";
    }
    list.columns = header;
    list.single = false;
    std::int64_t number = 0;
    while (true) {
        const std::int64_t at = line + 1;
        if (!splitCsv(text, pos, fields, line))
            break;
        if (fields.size() == 1 && fields[0].empty())
            continue; // an empty line
        CaseTexts c;
        c.number = ++number;
        c.line = at;
        if (fields.size() != header.size())
            c.error = "case " + std::to_string(c.number) + " (line " + std::to_string(at) +
                      "): " + std::to_string(fields.size()) + " fields, the header has " +
                      std::to_string(header.size());
        else
            for (std::size_t i = 0; i < header.size(); ++i)
                c.texts[header[i]] = fields[i];
        list.cases.push_back(std::move(c));
    }
    return {};
}

std::string caseLabel(const CaseTexts& c) {
    return c.number > 0
               ? "case " + std::to_string(c.number) + " (line " + std::to_string(c.line) + "): "
               : std::string();
}

// The cases in parallel, handed on in input order, a block at a time.
template <class Task, class Work, class HandOn>
void runAll(std::vector<CaseTexts>& cases, Work work, HandOn handOn) {
    constexpr std::size_t BLOCK = 1024;
    for (std::size_t at = 0; at < cases.size(); at += BLOCK) {
        std::vector<Task> tasks(std::min(BLOCK, cases.size() - at));
        for (std::size_t i = 0; i < tasks.size(); ++i)
            tasks[i].texts = &cases[at + i];
        QtConcurrent::blockingMap(tasks, work);
        for (const Task& t : tasks)
            handOn(t);
    }
}

// ---- vessel ----

struct VesselTask {
    const CaseTexts* texts = nullptr;
    Summary summary;
    std::string series;
};

int vesselCommand(CaseList& list, DecimalMark mark, bool json, bool tableOut) {
    const bool caseColumn = !list.single;
    const auto work = [&](VesselTask& t) {
        if (!t.texts->error.empty()) {
            t.summary.status = "malformed";
            t.summary.message = t.texts->error;
            t.summary.values.assign(SUMMARY_COLUMNS.size(), std::nullopt);
            return;
        }
        const BuiltCase b = buildCase(*t.texts, mark, true);
        if (!b.vesselCase) {
            t.summary.status = "refused";
            t.summary.message = b.refusal;
            t.summary.values.assign(SUMMARY_COLUMNS.size(), std::nullopt);
            return;
        }
        const VesselResult r = runVessel(*b.vesselCase);
        t.summary = summarise(r);
        if (tableOut)
            appendSeries(t.series, r, caseColumn ? t.texts->number : 0);
    };
    bool failed = false, first = true;
    if (tableOut)
        out(std::string(caseColumn ? "case," : "") + SERIES_HEADER + "\n");
    else if (json)
        out("[");
    else {
        out(csvHeader(list.columns, SUMMARY_COLUMNS));
    }
    runAll<VesselTask>(list.cases, work, [&](const VesselTask& t) {
        failed = failed || !t.summary.ok;
        if (tableOut) {
            out(t.series);
            if (!t.summary.ok) {
                std::fflush(stdout);
                say(t.texts->error.empty() ? caseLabel(*t.texts) + t.summary.message
                                           : t.summary.message);
            }
            return;
        }
        std::string line;
        if (json) {
            line = first ? "\n{" : ",\n{";
            line += inputCells(list.columns, *t.texts, true);
            line += "\"status\":" + jsonString(t.summary.status);
            for (std::size_t i = 0; i < SUMMARY_COLUMNS.size(); ++i)
                line += std::string(",\"") + SUMMARY_COLUMNS[i] +
                        "\":" + (t.summary.values[i] ? num(*t.summary.values[i]) : "null");
            line += ",\"message\":" +
                    (t.summary.ok ? std::string("null") : jsonString(t.summary.message)) + "}";
        } else {
            line += inputCells(list.columns, *t.texts, false);
            line += csvCell(t.summary.status);
            for (const auto& v : t.summary.values)
                line += "," + (v ? num(*v) : std::string());
            line += "," + csvCell(t.summary.message) + "\n";
        }
        first = false;
        out(line);
    });
    if (json && !tableOut)
        out(first ? "]\n" : "\n]\n");
    return failed ? EXIT_REFUSED : 0;
}

// ---- size ----

constexpr std::array<const char*, 8> SIZE_COLUMNS{
    "target_pressure_bar_abs", "target_time_s",      "hole_mm",
    "time_to_target_s",        "model_runs",         "fixed_model_status",
    "fixed_model_hole_mm",     "fixed_model_hole_in"};

struct SizeTask {
    const CaseTexts* texts = nullptr;
    std::string status, message;
    bool ok = false;
    std::vector<std::string> cells; // SIZE_COLUMNS, as texts
};

int sizeCommand(CaseList& list, DecimalMark mark, bool json) {
    const auto work = [&](SizeTask& t) {
        t.cells.assign(SIZE_COLUMNS.size(), std::string());
        if (!t.texts->error.empty()) {
            t.status = "malformed";
            t.message = t.texts->error;
            return;
        }
        const BuiltCase b = buildCase(*t.texts, mark, false);
        if (!b.vesselCase) {
            t.status = "refused";
            t.message = b.refusal;
            return;
        }
        const SizingResult s = sizeHole(*b.vesselCase, b.sizing);
        t.ok = s.vessel.status == VesselStatus::Ok && s.fixedLaw.status == VesselStatus::Ok;
        t.status = statusName(s.vessel.status);
        t.message = s.vessel.status != VesselStatus::Ok ? s.vessel.message : s.fixedLaw.message;
        t.cells[0] = num(s.targetPressure / 1e5);
        t.cells[1] = num(s.targetTime);
        if (s.vessel.status == VesselStatus::Ok) {
            t.cells[2] = num(s.vessel.holeDiameter * 1000);
            t.cells[3] = num(s.vessel.timeToTarget);
        }
        t.cells[4] = std::to_string(s.vessel.runs);
        t.cells[5] = statusName(s.fixedLaw.status);
        if (s.fixedLaw.status == VesselStatus::Ok) {
            t.cells[6] = num(s.fixedLaw.holeDiameter * 1000);
            t.cells[7] = num(s.fixedLaw.holeDiameter / 0.0254);
        }
    };
    bool failed = false, first = true;
    if (json) {
        out("[");
    } else {
        out(csvHeader(list.columns, SIZE_COLUMNS));
    }
    runAll<SizeTask>(list.cases, work, [&](const SizeTask& t) {
        failed = failed || !t.ok;
        std::string line;
        if (json) {
            line = first ? "\n{" : ",\n{";
            line += inputCells(list.columns, *t.texts, true);
            line += "\"status\":" + jsonString(t.status);
            for (std::size_t i = 0; i < SIZE_COLUMNS.size(); ++i) {
                const bool text = i == 5;
                line += std::string(",\"") + SIZE_COLUMNS[i] + "\":" +
                        (text ? jsonString(t.cells[i])
                              : (t.cells[i].empty() ? std::string("null") : t.cells[i]));
            }
            line += ",\"message\":" +
                    (t.message.empty() ? std::string("null") : jsonString(t.message)) + "}";
        } else {
            line += inputCells(list.columns, *t.texts, false);
            line += csvCell(t.status);
            for (const std::string& c : t.cells)
                line += "," + csvCell(c);
            line += "," + csvCell(t.message) + "\n";
        }
        first = false;
        out(line);
    });
    if (json)
        out(first ? "]\n" : "\n]\n");
    return failed ? EXIT_REFUSED : 0;
}

// ---- validate ----

int validateCommand(bool json) {
    const char* header = "run,status,discharge_coefficient,literature_discharge_coefficient,"
                         "pressure_points,max_pressure_deviation_pct,pressure_within_10_pct,"
                         "gas_points,max_gas_temperature_miss_k,gas_temperature_within,"
                         "wall_points,max_wall_temperature_deviation_k,wall_temperature_within_4_k,"
                         "message";
    const auto& runs = measuredRuns();
    std::vector<RunAgreement> agreements(runs.size());
    QtConcurrent::blockingMap(agreements, [&](RunAgreement& a) {
        a = agreementWith(runs[std::size_t(&a - agreements.data())]);
    });
    bool failed = false;
    out(json ? "[" : std::string(header) + "\n");
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const RunAgreement& a = agreements[i];
        failed = failed || !a.ok();
        const std::string status = a.status != VesselStatus::Ok ? statusName(a.status)
                                   : a.ok()                     ? "ok"
                                                                : "criteria-not-met";
        const auto yes = [](bool b) { return std::string(b ? "yes" : "no"); };
        const std::string message = agreementMessage(a);
        if (json) {
            out(std::string(i ? ",\n" : "\n") + "{\"run\":" + jsonString(runs[i].name) +
                ",\"status\":" + jsonString(status) +
                ",\"discharge_coefficient\":" + num(a.fittedCd) +
                ",\"literature_discharge_coefficient\":" + num(runs[i].literatureCd) +
                ",\"pressure_points\":" + std::to_string(a.pressure.size()) +
                ",\"max_pressure_deviation_pct\":" + num(100 * a.worstPressure) +
                ",\"pressure_within_10_pct\":" + (a.pressureOk ? "true" : "false") +
                ",\"gas_points\":" + std::to_string(a.gas.size()) +
                ",\"max_gas_temperature_miss_k\":" + num(a.worstGas) +
                ",\"gas_temperature_within\":" + (a.gasOk ? "true" : "false") +
                ",\"wall_points\":" + std::to_string(a.wall.size()) +
                ",\"max_wall_temperature_deviation_k\":" + num(a.worstWall) +
                ",\"wall_temperature_within_4_k\":" + (a.wallOk ? "true" : "false") +
                ",\"message\":" + (message.empty() ? std::string("null") : jsonString(message)) +
                "}");
        } else {
            out(csvCell(runs[i].name) + "," + csvCell(status) + "," + num(a.fittedCd) + "," +
                num(runs[i].literatureCd) + "," + std::to_string(a.pressure.size()) + "," +
                num(100 * a.worstPressure) + "," + yes(a.pressureOk) + "," +
                std::to_string(a.gas.size()) + "," + num(a.worstGas) + "," + yes(a.gasOk) + "," +
                std::to_string(a.wall.size()) + "," + num(a.worstWall) + "," + yes(a.wallOk) + "," +
                csvCell(message) + "\n");
        }
    }
    if (json)
        out("\n]\n");
    return failed ? EXIT_REFUSED : 0;
}

} // namespace

std::string agreementMessage(const RunAgreement& a) {
    if (a.status != VesselStatus::Ok)
        return a.message;
    std::string unmet;
    for (const auto& [met, what] : {std::pair{a.pressureOk, "pressure within 10 %"},
                                    std::pair{a.gasOk, "gas temperature within the measured band"},
                                    std::pair{a.wallOk, "wall temperature within 4 K"}})
        if (!met)
            unmet += (unmet.empty() ? "not met: " : ", ") + std::string(what);
    return unmet;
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
    return o;
}

std::string vesselDescription() {
    std::string series;
    for (const char* c : {"time_s", "pressure_bar_abs", "gas_temperature_c", "wall_temperature_c",
                          "gas_left_kg", "rate_kg_s", "choked"})
        series += std::string(series.empty() ? "" : ", ") + c;
    return "\n\n"
           "The vessel model (a second, labelled answer beside the release model above: the\n"
           "energy of the gas balanced with the vessel's wall, choked and then subsonic flow,\n"
           "an ideal or a Peng-Robinson gas):\n"
           "  vessel    one blowdown per case: --k --hole --volume --pressure --temperature\n"
           "            --molecular-weight as results takes them (no elapsed time) and the\n"
           "            vessel options below; both models start from the same gas. Columns: the\n"
           "            inputs as given, status (ok, refused, two-phase, failed or malformed),\n"
           "            time_to_end_s (s, to the end\n"
           "            pressure), choked_until_s (s), peak_rate_kg_s (kg/s), mass_released_kg\n"
           "            (kg), min_gas_temperature_c (degC), min_gas_temperature_time_s (s),\n"
           "            min_wall_temperature_c (degC), min_wall_temperature_time_s (s),\n"
           "            time_to_target_s (s, to --target-pressure when given), end_time_s (s,\n"
           "            where the run ends), message (naming a refused input and its range, or\n"
           "            where the gas would condense). --table gives the time series instead, in "
           "the\n"
           "            columns " +
           series +
           "\n"
           "            (s, bar abs, degC, degC, kg, kg/s, 1 while choked).\n"
           "  size      the hole that brings the vessel to --target-pressure (bar abs) within\n"
           "            --target-time (s), default the lower of 50 % of the initial gauge\n"
           "            pressure and 6.9 bar g within 900 s: with the vessel model (root-finding\n"
           "            on the whole model) and with the fixed model's closed form (Cd 0.72, the\n"
           "            hole to type into its box). --hole is not needed. Columns: the inputs,\n"
           "            status, target_pressure_bar_abs, target_time_s, hole_mm (mm),\n"
           "            time_to_target_s (s), model_runs, fixed_model_status,\n"
           "            fixed_model_hole_mm (mm), fixed_model_hole_in (in), message.\n"
           "  validate  the measured blowdowns (nitrogen run I1, hydrogen run 7): the fitted\n"
           "            discharge coefficient and the agreement of pressure (%), gas and wall\n"
           "            temperature (K) with the measurements, as docs/validation.md gives it;\n"
           "            message: why a run failed or the criteria it does not meet (empty when\n"
           "            it meets them all).\n"
           "A CSV file of vessel or size cases names its columns as the options without their\n"
           "dashes (k, hole, volume, pressure, temperature, molecular-weight, gas,\n"
           "wall-thickness and so on); an empty cell takes the option's default. Cases run in\n"
           "parallel, in input order.";
}

bool isVesselCommand(const QString& command) {
    return command == "vessel" || command == "size" || command == "validate";
}

int runVesselCommand(const QString& command, const QCommandLineParser& parser) {
    const QStringList pos = parser.positionalArguments();
    const QString format = parser.value(QStringLiteral("format"));
    if (format != "csv" && format != "json")
        return usage("--format is csv or json");
    const bool json = format == "json";
    for (const char* other : {"texts", "output", "step", "max-rows"})
        if (parser.isSet(QString::fromUtf8(other)))
            return usage(std::string("--") + other + " is not an option of " + utf8(command));
    if (parser.isSet(QStringLiteral("elapsed")))
        return usage("--elapsed is not needed by " + utf8(command));
    const bool tableOut = parser.isSet(QStringLiteral("table"));
    if (tableOut && command != "vessel")
        return usage("--table is an option of vessel");
    if (tableOut && json)
        return usage("--table writes CSV");
    if (command == "validate") {
        if (pos.size() > 1)
            return usage("validate takes no file");
        for (const QString& name : parser.optionNames())
            if (name != "format")
                return usage("validate takes no case: --" + utf8(name));
        return finished(validateCommand(json));
    }
    if (pos.size() > 2)
        return usage("one CSV file at most");

    CaseList list;
    bool anyOption = false;
    for (Field f : VESSEL_INPUTS)
        anyOption = anyOption || parser.isSet(QString::fromUtf8(inputField(f).option));
    for (const VesselOption& v : VESSEL_OPTIONS)
        anyOption = anyOption || parser.isSet(QString::fromUtf8(v.name));
    if (pos.size() == 2) {
        if (anyOption)
            return usage("give a case either by its options or in a CSV file, not both");
        const std::string error = readCases(pos[1], list);
        if (!error.empty())
            return usage(error);
    } else {
        if (!anyOption)
            return usage("give a case by its options (--k, --hole, ...) or a CSV file");
        CaseTexts c;
        for (Field f : VESSEL_INPUTS) {
            const QString name = QString::fromUtf8(inputField(f).option);
            list.columns.push_back(inputField(f).option);
            c.texts[inputField(f).option] = utf8(parser.value(name));
        }
        for (const VesselOption& v : VESSEL_OPTIONS)
            if (parser.isSet(QString::fromUtf8(v.name))) {
                list.columns.push_back(v.name);
                c.texts[v.name] = utf8(parser.value(QString::fromUtf8(v.name)));
            }
        list.cases.push_back(std::move(c));
    }
    const DecimalMark mark =
        parser.isSet(QStringLiteral("decimal-comma")) ? DecimalMark::Comma : DecimalMark::Point;
    const int status = command == "vessel" ? vesselCommand(list, mark, json, tableOut)
                                           : sizeCommand(list, mark, json);
    return finished(status);
}

} // namespace zephran::cli
