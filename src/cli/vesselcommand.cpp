// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/vesselcommand.h"

#include "cli/clishared.h"
#include "cli/csvcases.h"
#include "cli/format.h"
#include "cli/vesselcases.h"
#include "model/siunits.h"
#include "vessel/fielderror.h"
#include "vessel/result.h"
#include "vessel/sizing.h"
#include "vessel/vessel.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace zephran::cli {

namespace {

using namespace zephran::vessel;
using units::barFromPa;
using units::celsiusFromKelvin;

struct Summary {
    std::string status;  // ok, refused, two-phase, failed, malformed
    std::string message; // empty when ok
    bool ok = false;
    std::array<std::optional<double>, 22> values; // in SUMMARY_COLUMNS order
    std::optional<bool> belowMdmt;                // with an MDMT
    std::string note;                             // the typed k or molecular weight not taken
};

// The numbers of the summary, before below_mdmt, note and message; those added later after
// the others.
constexpr std::array<const char*, 22> SUMMARY_COLUMNS{"time_to_end_s",
                                                      "choked_until_s",
                                                      "peak_rate_kg_s",
                                                      "mass_released_kg",
                                                      "min_gas_temperature_c",
                                                      "min_gas_temperature_time_s",
                                                      "min_wall_temperature_c",
                                                      "min_wall_temperature_time_s",
                                                      "time_to_target_s",
                                                      "end_time_s",
                                                      "min_wall_inner_temperature_c",
                                                      "min_wall_inner_temperature_time_s",
                                                      "initial_mass_kg",
                                                      "end_pressure_bar_abs",
                                                      "fixed_time_to_end_s",
                                                      "fixed_peak_rate_kg_s",
                                                      "fixed_min_gas_temperature_c",
                                                      "inside_diameter_m",
                                                      "cylinder_length_m",
                                                      "heads_volume_m3",
                                                      "inside_area_m2",
                                                      "wall_mass_kg"};
constexpr std::size_t FIXED_FIGURES = 14; // where the fixed model's figures start
constexpr std::size_t GEOMETRY = 17;      // where the derived geometry starts

void summarise(const VesselResult& r, const BuiltCase& b, Summary& s) {
    s.ok = r.status == VesselStatus::Ok;
    s.status = statusName(r.status);
    s.message = r.message;
    s.note = b.note;
    s.belowMdmt.reset();
    s.values.fill(std::nullopt);
    if (r.status == VesselStatus::Refused)
        return;
    // The fixed model's figures and the geometry do not depend on the vessel model's run.
    fixedFigures(b.fixed, s.values.data() + FIXED_FIGURES);
    geometryFigures(r, s.values.data() + GEOMETRY);
    // A run that could not finish has no figures: its message says where it stopped.
    if (r.status == VesselStatus::Failed || r.series.empty())
        return;
    const VesselEvents& e = r.events;
    // The flow still choked where the run ends: no end of choked flow to give.
    const std::optional<double> chokedUntil =
        e.chokedToEnd ? std::nullopt : std::optional<double>(e.chokedUntil);
    if (e.chokedToEnd)
        s.message += (s.message.empty() ? "" : "; ") + std::string("the flow is still choked at ") +
                     fourDigits(e.endTime) + " s, where the run ends";
    const double lowestInner = celsiusFromKelvin(e.lowestWallInnerTemperature.value);
    const std::array<std::optional<double>, 14> run{
        e.timeToEnd,
        chokedUntil,
        e.peakRate,
        e.massReleased,
        celsiusFromKelvin(e.lowestGasTemperature.value),
        e.lowestGasTemperature.time,
        celsiusFromKelvin(e.lowestWallTemperature.value),
        e.lowestWallTemperature.time,
        e.timeToTarget,
        e.endTime,
        lowestInner,
        e.lowestWallInnerTemperature.time,
        e.initialMass,
        barFromPa(r.series.back().pressure)};
    std::copy(run.begin(), run.end(), s.values.begin());
    if (b.mdmt)
        s.belowMdmt = lowestInner < *b.mdmt;
}

void notRun(Summary& s, const char* status, const std::string& message) {
    s.ok = false;
    s.status = status;
    s.message = message;
    s.values.fill(std::nullopt);
    s.belowMdmt.reset();
    s.note.clear();
}

constexpr const char* SERIES_HEADER =
    "time_s,pressure_bar_abs,gas_temperature_c,wall_temperature_c,gas_left_kg,rate_kg_s,choked,"
    "wall_inner_temperature_c,wall_outer_temperature_c";

// The series' rows, each after the case's number when caseNumber > 0; only those at the
// times asked for when `times` is given (sorted).
void appendSeries(std::string& o, const VesselResult& r, std::int64_t caseNumber,
                  const std::vector<double>* times) {
    const std::string number = caseNumber > 0 ? std::to_string(caseNumber) + "," : std::string();
    for (const Sample& s : r.series) {
        if (times && !std::binary_search(times->begin(), times->end(), s.time))
            continue;
        o += number;
        for (double x : {s.time, barFromPa(s.pressure), celsiusFromKelvin(s.gasTemperature),
                         celsiusFromKelvin(s.wallTemperature), s.gasMass, s.releaseRate}) {
            appendNumber(o, x);
            o += ',';
        }
        o += s.choked ? "1," : "0,";
        appendNumber(o, celsiusFromKelvin(s.wallInnerTemperature));
        o += ',';
        appendNumber(o, celsiusFromKelvin(s.wallOuterTemperature));
        o += '\n';
    }
}

void appendSummaryCsv(std::string& o, const CaseSource& cases, const RowBatch& rows,
                      const RowBatch::Row& row, const Summary& s) {
    appendInputCells(o, cases, rows, row, false);
    appendCsvField(o, s.status);
    for (const auto& v : s.values) {
        o += ',';
        if (v)
            appendNumber(o, *v);
    }
    o += ',';
    if (s.belowMdmt)
        o += *s.belowMdmt ? "true" : "false";
    o += ',';
    appendCsvField(o, s.note);
    o += ',';
    appendCsvField(o, s.message);
    o += '\n';
}

void appendSummaryJson(std::string& o, const CaseSource& cases, const RowBatch& rows,
                       const RowBatch::Row& row, const Summary& s) {
    o += row.number == 1 ? "\n{" : ",\n{";
    appendInputCells(o, cases, rows, row, true);
    o += "\"status\":";
    appendJsonString(o, s.status);
    for (std::size_t i = 0; i < SUMMARY_COLUMNS.size(); ++i) {
        o += ",\"";
        o += SUMMARY_COLUMNS[i];
        o += "\":";
        appendJsonNumber(o, s.values[i]);
    }
    o += ",\"below_mdmt\":";
    o += !s.belowMdmt ? "null" : *s.belowMdmt ? "true" : "false";
    o += ",\"note\":";
    if (s.note.empty())
        o += "null";
    else
        appendJsonString(o, s.note);
    o += ",\"message\":";
    if (s.message.empty())
        o += "null";
    else
        appendJsonString(o, s.message);
    o += '}';
}

struct Scratch {
    CaseScratch texts;
    Summary summary;
};

// A table longer than this is refused before its run is sampled.
constexpr double MOST_ROWS = 1e7;

// The run of a case's series: its own samples, or the rows at the times asked for (--times),
// or every --step seconds from 0 to the end of the run and the end itself (the run is made
// once to find its end). Times past the end of the run are said and left out.
VesselResult seriesRun(VesselCase& c, const VesselOutput& output,
                       std::vector<std::string>& messages, const RowBatch::Row& row) {
    if (!output.rowTimes())
        return runVessel(c);
    std::vector<double> times = output.times;
    if (output.step > 0) {
        const VesselResult first = runVessel(c);
        if (first.status != VesselStatus::Ok)
            return first;
        const double end = first.events.endTime;
        if (end / output.step > MOST_ROWS) {
            VesselResult r = first;
            r.status = VesselStatus::Failed;
            r.series.clear();
            r.message = "a row every " + numberText(output.step) + " s to the end of the run at " +
                        fourDigits(end) + " s makes more than " + numberText(MOST_ROWS) + " rows";
            return r;
        }
        for (double k = 0; k * output.step < end; ++k)
            times.push_back(k * output.step);
        times.push_back(end);
    }
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    c.sampleTimes = times;
    VesselResult r = runVessel(c);
    if (r.status == VesselStatus::Ok || r.status == VesselStatus::TwoPhase) {
        std::string past;
        for (double t : times)
            if (t > r.events.endTime)
                past += (past.empty() ? "" : ", ") + numberText(t);
        if (!past.empty())
            messages.push_back(caseLabel(row) + "no rows past the end of the run at " +
                               numberText(r.events.endTime) + " s: " + past);
    }
    return r;
}

} // namespace

int vesselCommand(const CommandLine& line) {
    VesselOutput output;
    if (const int status = vesselUsage(line, "vessel", output); status != 0)
        return status;
    VesselCases c = vesselCases(line, true);
    if (c.status != 0)
        return c.status;
    CaseSource& cases = *c.cases;
    const bool caseColumn = !cases.single();
    const DecimalMark mark = c.mark;
    const auto work = [&cases, &output, caseColumn, mark](const RowBatch& rows,
                                                          const RowBatch::Row& row, Scratch& s,
                                                          RowChunk& chunk) {
        Summary& summary = s.summary;
        if (!row.record.error.empty()) {
            notRun(summary, "malformed", row.record.error);
        } else if (BuiltCase b = buildCase(cases, rows, row, mark, true, s.texts); !b.vesselCase) {
            notRun(summary, "refused", b.refusal);
        } else if (output.table) {
            const VesselResult r = seriesRun(*b.vesselCase, output, chunk.messages, row);
            summarise(r, b, summary);
            if (r.status != VesselStatus::Failed)
                appendSeries(chunk.text, r, caseColumn ? row.number : 0,
                             output.rowTimes() ? &b.vesselCase->sampleTimes : nullptr);
        } else {
            // The time to the sizing's target is reported, the default target when none is
            // given, as the VESSEL MODEL window reports it.
            if (!b.vesselCase->targetPressure)
                b.vesselCase->targetPressure = sizingTargetPressure(*b.vesselCase, b.sizing);
            summarise(runVessel(*b.vesselCase), b, summary);
        }
        if (output.table) {
            if (!summary.ok && row.record.error.empty())
                chunk.messages.push_back(caseLabel(row) + summary.message);
        } else if (output.json) {
            appendSummaryJson(chunk.text, cases, rows, row, summary);
        } else {
            appendSummaryCsv(chunk.text, cases, rows, row, summary);
        }
        return summary.ok;
    };

    Output out = Output::standard(line.stdoutClosed);
    std::string head;
    if (output.table) {
        head = std::string(caseColumn ? "case," : "") + SERIES_HEADER + "\n";
    } else if (output.json) {
        head = "[";
    } else {
        appendInputHeader(head, cases);
        head += "status";
        for (const char* name : SUMMARY_COLUMNS)
            head += std::string(",") + name;
        head += ",below_mdmt,note,message\n";
    }
    // A case runs for milliseconds, a few for a second or more: small pieces keep every thread
    // busy, and room for 8192 cases in flight lets the others go on past a slow one while the
    // memory stays flat; with the series, one case a piece, so that its message follows its
    // rows.
    const BatchShape shape = output.table ? BatchShape{256, 1} : BatchShape{4096, 4};
    BatchRun run;
    if (out.write(head))
        run = runBatches<Scratch>(cases, out, shape, work, say, nullptr);
    if (out.outcome() && output.json && !output.table)
        out.write(run.cases > 0 ? "\n]\n" : "]\n");
    return finishedRun(line, out, cases, run.outcome ? 0 : EXIT_REFUSED);
}

} // namespace zephran::cli
