// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/validatecommand.h"

#include "cli/clishared.h"
#include "cli/csvcases.h"
#include "cli/format.h"
#include "cli/output.h"
#include "cli/vesselcases.h"
#include "vessel/result.h"

#include <QtConcurrent>

#include <utility>
#include <vector>

namespace zephran::cli {

using namespace zephran::vessel;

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

namespace {

void appendRunCsv(std::string& o, const MeasuredRun& run, const RunAgreement& a,
                  const std::string& status, const std::string& message) {
    const auto yes = [&o](bool b) { o += b ? "yes," : "no,"; };
    const auto number = [&o](double x) {
        appendNumber(o, x);
        o += ',';
    };
    appendCsvField(o, run.name);
    o += ',';
    appendCsvField(o, status);
    o += ',';
    number(a.fittedCd);
    number(run.literatureCd);
    o += std::to_string(a.pressure.size()) + ",";
    number(100 * a.worstPressure);
    yes(a.pressureOk);
    o += std::to_string(a.gas.size()) + ",";
    number(a.worstGas);
    yes(a.gasOk);
    o += std::to_string(a.wall.size()) + ",";
    number(a.worstWall);
    yes(a.wallOk);
    appendCsvField(o, message);
    o += '\n';
}

void appendRunJson(std::string& o, const MeasuredRun& run, const RunAgreement& a,
                   const std::string& status, const std::string& message) {
    const auto name = [&o](const char* n) {
        o += ",\"";
        o += n;
        o += "\":";
    };
    const auto number = [&o, &name](const char* n, double x) {
        name(n);
        appendJsonNumber(o, x);
    };
    const auto yes = [&o, &name](const char* n, bool b) {
        name(n);
        o += b ? "true" : "false";
    };
    const auto count = [&o, &name](const char* n, std::size_t c) {
        name(n);
        o += std::to_string(c);
    };
    o += "{\"run\":";
    appendJsonString(o, run.name);
    name("status");
    appendJsonString(o, status);
    number("discharge_coefficient", a.fittedCd);
    number("literature_discharge_coefficient", run.literatureCd);
    count("pressure_points", a.pressure.size());
    number("max_pressure_deviation_pct", 100 * a.worstPressure);
    yes("pressure_within_10_pct", a.pressureOk);
    count("gas_points", a.gas.size());
    number("max_gas_temperature_miss_k", a.worstGas);
    yes("gas_temperature_within", a.gasOk);
    count("wall_points", a.wall.size());
    number("max_wall_temperature_deviation_k", a.worstWall);
    yes("wall_temperature_within_4_k", a.wallOk);
    name("message");
    if (message.empty())
        o += "null";
    else
        appendJsonString(o, message);
    o += '}';
}

} // namespace

int validateCommand(const CommandLine& line) {
    VesselOutput output;
    if (const int status = vesselUsage(line, "validate", output); status != 0)
        return status;
    if (line.parser.positionalArguments().size() > 1)
        return usage("validate takes no file");
    for (const QString& name : line.parser.optionNames())
        if (name != "format")
            return usage("validate takes no case: --" + utf8(name));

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
    std::string o = output.json ? "[" : std::string(header) + "\n";
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const RunAgreement& a = agreements[i];
        failed = failed || !a.ok();
        const std::string status = a.status != VesselStatus::Ok ? statusName(a.status)
                                   : a.ok()                     ? "ok"
                                                                : "criteria-not-met";
        const std::string message = agreementMessage(a);
        if (output.json) {
            o += i ? ",\n" : "\n";
            appendRunJson(o, runs[i], a, status, message);
        } else {
            appendRunCsv(o, runs[i], a, status, message);
        }
    }
    if (output.json)
        o += "\n]\n";
    Output out = Output::standard(line.stdoutClosed);
    if (!out.write(o)) {
        say(out.outcome().reason());
        return EXIT_REFUSED;
    }
    return failed ? EXIT_REFUSED : 0;
}

} // namespace zephran::cli
