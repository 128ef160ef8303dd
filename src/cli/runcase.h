// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One case through the program's own commands, on a fresh calculation record and a
// window without a screen.

#include "casewindow.h"
#include "commands.h"

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace zephran::cli {

// A number as the program holds it: double, or single where the program keeps a single.
struct Number {
    double value = 0;
    bool single = false;
};

// What the results panel shows, as numbers and as its texts.
struct CaseResult {
    std::string status; // "ok", or the text of the message box that refused the case
    bool refused = false;
    // time to depressurise (min), initial weight (kg), then after the elapsed time: pressure
    // (kgf/cm2 g), temperature (degC), weight left (kg), average rate (kg/s); then the peak
    // rate, the rate at the elapsed time (kg/s) and the end of choked flow (min).
    // Empty where the case did not get so far, and the average at an elapsed time of 0.
    std::array<std::optional<Number>, 9> numbers;
    // The boxes Text13, Text12, Text9, Text11, Text7, Text10 after RESULTS.
    std::array<std::string, 6> texts;
};

inline constexpr std::array<const char*, 9> RESULTCOLUMNS{"time_to_depressurise_min",
                                                          "initial_weight_kg",
                                                          "pressure_after_elapsed_kgf_cm2_g",
                                                          "temperature_after_elapsed_c",
                                                          "weight_left_kg",
                                                          "average_rate_kg_s",
                                                          "peak_rate_kg_s",
                                                          "rate_at_elapsed_kg_s",
                                                          "choked_until_min"};
// The boxes of CaseResult::texts; their names head the columns.
inline constexpr std::array<Box, 6> TEXTBOXES{Box::Text13, Box::Text12, Box::Text9,
                                              Box::Text11, Box::Text7,  Box::Text10};

// RESULTS for one case; `separator` is the decimal separator the rate box uses.
CaseResult runResults(const Inputs& inputs, const std::string& separator);

// DETAILED REPORT for one case into env.directory / fileName.
enum class ReportOutcome { Written, Refused, Failed };
struct ReportResult {
    ReportOutcome outcome = ReportOutcome::Written;
    std::string message; // the refusal or the failure, as the window shows it
};
ReportResult runReport(const Inputs& inputs, const ReportEnv& env, const std::string& fileName);

// One row of the time table.
struct TableRow {
    double timeS, pressure, temperature, weightLeft, rate, stepAverage;
};

// Rows of the time table, checked as the depressurisation display checks (the elapsed
// time is not needed): the report's schedule when step is 0, otherwise t = 0, step,
// 2 step ... up to the time for complete depressurisation. `begin` is told the number of
// rows before the first. Returns "" or the message that refused the case.
std::string runTable(const Inputs& inputs, double step,
                     const std::function<void(std::int64_t rows)>& begin,
                     const std::function<void(const TableRow&)>& row);

} // namespace zephran::cli
