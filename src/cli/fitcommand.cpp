// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/fitcommand.h"

#include "cli/arguments.h"
#include "cli/batchrunner.h"
#include "cli/clishared.h"
#include "cli/csvcases.h"
#include "cli/format.h"
#include "cli/output.h"
#include "cli/vesselcases.h"
#include "vessel/measuredruns.h"
#include "vessel/result.h"

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace zephran::cli {

namespace {

using namespace zephran::vessel;

constexpr const char* RECORD_TIME = "time_s";
constexpr const char* RECORD_PRESSURE = "pressure_bar_abs";

// A cell as a finite number with the decimal point, blanks around it aside.
bool readCell(std::string_view text, double& x) {
    const auto a = text.find_first_not_of(" \t");
    if (a == std::string_view::npos)
        return false;
    text = text.substr(a, text.find_last_not_of(" \t") - a + 1);
    if (text.front() == '+')
        text.remove_prefix(1);
    const auto r = std::from_chars(text.data(), text.data() + text.size(), x);
    return r.ec == std::errc() && r.ptr == text.data() + text.size() && std::isfinite(x);
}

// The record's points, or why it cannot be taken.
std::string readRecord(const std::string& name, std::vector<MeasuredPoint>& points) {
    ColumnSet set;
    set.names = {RECORD_TIME, RECORD_PRESSURE};
    set.allNeeded = true;
    set.allAtOnce = true;
    set.noHeader = shown(name) + " has no header row; it must name the columns " +
                   std::string(RECORD_TIME) + "," + RECORD_PRESSURE;
    std::unique_ptr<CaseSource> source;
    if (std::string e = openCsvCases(name, set, source); !e.empty())
        return shown(name) + ": " + e;
    RowBatch batch;
    std::string text;
    while (true) {
        batch.clear();
        if (!source->next(batch))
            break;
        const RowBatch::Row& row = batch.rows[0];
        if (!row.record.error.empty())
            return shown(name) + ": " + row.record.error;
        MeasuredPoint p{};
        const auto where = lineText(row.record.line);
        source->knownText(batch, row, 0, text);
        if (!readCell(text, p.time) || p.time < 0)
            return shown(name) + ": " + where + "the time (" + RECORD_TIME +
                   ") must be a number of seconds of at least 0; it is " + echoedText(text);
        if (!points.empty() && !(p.time > points.back().time))
            return shown(name) + ": " + where + "the times must rise from row to row; " +
                   echoedText(text) + " s follows " + numberText(points.back().time) + " s";
        source->knownText(batch, row, 1, text);
        if (!readCell(text, p.value) || !(p.value > 0))
            return shown(name) + ": " + where + "the pressure (" + RECORD_PRESSURE +
                   ") must be a number of bar abs above 0; it is " + echoedText(text);
        points.push_back(p);
    }
    if (!source->readError().empty())
        return "cannot read " + shown(name) + ": " + source->readError();
    std::size_t fitted = 0;
    for (const MeasuredPoint& p : points)
        fitted += p.value * 1e5 > FIT_MIN_PRESSURE;
    if (fitted == 0)
        return shown(name) + ": no point of the record is above " +
               numberText(FIT_MIN_PRESSURE / 1e5) + " bar abs, where the fit is made";
    return {};
}

} // namespace

int fitCommand(const CommandLine& line) {
    const QCommandLineParser& parser = line.parser;
    VesselOutput output;
    if (parser.isSet(QStringLiteral("table")))
        return usage("--table is an option of vessel");
    if (const int status = vesselUsage(line, "fit", output, true); status != 0)
        return status;
    if (!parser.isSet(QStringLiteral("pressure-record")))
        return usage("fit needs --pressure-record FILE.csv, with the columns " +
                     std::string(RECORD_TIME) + "," + RECORD_PRESSURE);
    if (parser.positionalArguments().size() > 1)
        return usage("fit takes one case, by its options");
    for (const char* other : {"end-time", "end-pressure", "target-pressure", "target-time", "mdmt",
                              "discharge-coefficient"})
        if (parser.isSet(QString::fromUtf8(other)))
            return usage(std::string("--") + other +
                         " is not an option of fit: it fits the discharge coefficient and runs "
                         "to the record's last time");
    VesselCases c = vesselCases(line, true);
    if (c.status != 0)
        return c.status;

    std::vector<MeasuredPoint> record;
    if (const std::string e =
            readRecord(bytesOf(parser.value(QStringLiteral("pressure-record"))), record);
        !e.empty()) {
        say(e);
        return EXIT_REFUSED;
    }

    CaseSource& cases = *c.cases;
    RowBatch batch;
    cases.next(batch);
    const RowBatch::Row& row = batch.rows[0];
    CaseScratch scratch;
    const BuiltCase b = buildCase(cases, batch, row, c.mark, true, scratch);
    std::string status, message;
    RunAgreement a;
    if (!b.vesselCase) {
        status = "refused";
        message = b.refusal;
    } else {
        MeasuredRun run;
        run.name = "the record";
        run.vesselCase = *b.vesselCase;
        run.pressure = record;
        a = agreementWith(run);
        status = a.status != VesselStatus::Ok ? statusName(a.status)
                 : a.pressureOk               ? "ok"
                                              : "criteria-not-met";
        message = a.status != VesselStatus::Ok ? a.message
                  : a.pressureOk               ? std::string()
                                               : "not met: pressure within 10 %";
        if (a.status == VesselStatus::Ok &&
            (a.fittedCd - FIT_CD_LOW < 1e-5 || FIT_CD_HIGH - a.fittedCd < 1e-5))
            message += (message.empty() ? "" : "; ") +
                       std::string("the fit stops at the end "
                                   "of its range, ") +
                       numberText(FIT_CD_LOW) + " to " + numberText(FIT_CD_HIGH);
        if (!b.note.empty())
            message = b.note + (message.empty() ? "" : "; " + message);
    }
    const bool ran = a.status == VesselStatus::Ok && b.vesselCase;
    std::string o;
    if (output.json) {
        o = "[\n{";
        appendInputCells(o, cases, batch, row, true);
        o += "\"status\":";
        appendJsonString(o, status);
        o += ",\"discharge_coefficient\":";
        appendJsonNumber(o, ran ? std::optional<double>(a.fittedCd) : std::nullopt);
        o += ",\"pressure_points\":" + (ran ? std::to_string(a.pressure.size()) : "null");
        o += ",\"max_pressure_deviation_pct\":";
        appendJsonNumber(o, ran ? std::optional<double>(100 * a.worstPressure) : std::nullopt);
        o += ",\"pressure_within_10_pct\":";
        o += !ran ? "null" : a.pressureOk ? "true" : "false";
        o += ",\"message\":";
        if (message.empty())
            o += "null";
        else
            appendJsonString(o, message);
        o += "}\n]\n";
    } else {
        appendInputHeader(o, cases);
        o += "status,discharge_coefficient,pressure_points,max_pressure_deviation_pct,"
             "pressure_within_10_pct,message\n";
        appendInputCells(o, cases, batch, row, false);
        appendCsvField(o, status);
        o += ',';
        if (ran) {
            appendNumber(o, a.fittedCd);
            o += "," + std::to_string(a.pressure.size()) + ",";
            appendNumber(o, 100 * a.worstPressure);
            o += a.pressureOk ? ",yes," : ",no,";
        } else {
            o += ",,,,";
        }
        appendCsvField(o, message);
        o += '\n';
    }
    Output out = Output::standard(line.stdoutClosed);
    if (!out.write(o)) {
        say(out.outcome().reason());
        return EXIT_REFUSED;
    }
    if (!ran)
        say(message);
    return ran && a.pressureOk ? 0 : EXIT_REFUSED;
}

} // namespace zephran::cli
