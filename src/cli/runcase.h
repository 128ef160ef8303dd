// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One case through the program's own commands, on a fresh calculation record and a
// window without a screen.

#include "commands.h"
#include "inputs.h"
#include "outcome.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace zephran::cli {

// A number as the program holds it: double, or single where the program keeps a single.
struct Number {
    double value = 0;
    bool single = false;
};

// The result boxes of the panel after RESULTS, as it shows them.
struct PanelTexts {
    std::string tdepress;      // Text13, min
    std::string initialWeight; // Text12, kg
    std::string pressure;      // Text9, kgf/cm2 g after the elapsed time
    std::string temperature;   // Text11, degC after the elapsed time
    std::string weightLeft;    // Text7, kg after the elapsed time
    std::string averageRate;   // Text10, kg/s over the elapsed time
};

// What RESULTS makes of a case, in numbers and in the panel's texts. A number is empty where
// the case did not get so far (the average also at an elapsed time of 0).
struct CaseResult {
    Outcome outcome; // done, or refused with the warning the window shows
    std::optional<Number> tdepressMinutes, initialWeightKg;
    // After the elapsed time.
    std::optional<Number> pressureKgfCm2g, temperatureC, weightLeftKg, averageRateKgS;
    // The figures of the release curves: the peak rate, the rate at the elapsed time, the
    // end of choked flow.
    std::optional<Number> peakRateKgS, rateAtElapsedKgS, chokedUntilMinutes;
    PanelTexts texts;
};

// The columns of the numbers, each with the member it reads.
struct ResultColumn {
    const char* name;
    std::optional<Number> CaseResult::*number;
};
inline constexpr std::array<ResultColumn, 9> RESULTCOLUMNS{{
    {"time_to_depressurise_min", &CaseResult::tdepressMinutes},
    {"initial_weight_kg", &CaseResult::initialWeightKg},
    {"pressure_after_elapsed_kgf_cm2_g", &CaseResult::pressureKgfCm2g},
    {"temperature_after_elapsed_c", &CaseResult::temperatureC},
    {"weight_left_kg", &CaseResult::weightLeftKg},
    {"average_rate_kg_s", &CaseResult::averageRateKgS},
    {"peak_rate_kg_s", &CaseResult::peakRateKgS},
    {"rate_at_elapsed_kg_s", &CaseResult::rateAtElapsedKgS},
    {"choked_until_min", &CaseResult::chokedUntilMinutes},
}};

// The columns of the panel's texts: each box, whose name heads its column, and the member
// that holds its text.
struct TextColumn {
    Box box;
    std::string PanelTexts::*text;
};
inline constexpr std::array<TextColumn, 6> TEXTCOLUMNS{{
    {Box::Text13, &PanelTexts::tdepress},
    {Box::Text12, &PanelTexts::initialWeight},
    {Box::Text9, &PanelTexts::pressure},
    {Box::Text11, &PanelTexts::temperature},
    {Box::Text7, &PanelTexts::weightLeft},
    {Box::Text10, &PanelTexts::averageRate},
}};

// RESULTS for one case, read with the inputs' decimal separator (the rate box uses it too).
CaseResult runResults(const TypedInputs& inputs);

// DETAILED REPORT for one case into env.directory / fileName: what the command came to, with
// the message the window shows as the reason of a refusal or a failure.
Outcome runReport(const TypedInputs& inputs, const ReportEnv& env, const std::string& fileName);

// One row of the time table.
struct TableRow {
    double timeS, pressure, temperature, weightLeft, rate, stepAverage;
};

// Rows of the time table, checked as the depressurisation display checks (the elapsed
// time is not needed): the report's schedule when step is 0, otherwise t = 0, step,
// 2 step ... up to the time for complete depressurisation. `begin` is told the number of
// rows before the first. Done, or refused with the warning of the check.
Outcome runTable(const TypedInputs& inputs, double step,
                 const std::function<void(std::int64_t rows)>& begin,
                 const std::function<void(const TableRow&)>& row);

} // namespace zephran::cli
