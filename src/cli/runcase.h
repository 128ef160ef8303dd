// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One case through the program's own checks and commands, on a fresh calculation record.

#include "model/inputs.h"
#include "model/outcome.h"
#include "output/commands/commands.h"
#include "output/commands/releasetable.h"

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

// What became of a case: done, refused by a check (the window's message says why), or a row
// of the input that is malformed.
enum class CaseStatus { Ok, Refused, Malformed };

// The status column's word for it: ok, refused or malformed.
const char* statusName(CaseStatus status);

// What RESULTS makes of a case, in numbers or in the panel's texts. A number is empty where
// the window leaves it empty: everything for a refused case but the time for complete
// depressurisation, which the window shows when it refuses the elapsed time (and the average
// also at an elapsed time of 0, the end of choked flow where the flow is not choked at the
// start).
struct CaseResult {
    CaseStatus status = CaseStatus::Ok;
    std::string message; // the window's message for a refused case; empty when done
    std::optional<Number> tdepressMinutes, initialWeightKg;
    // After the elapsed time.
    std::optional<Number> pressureKgfCm2g, temperatureC, weightLeftKg, averageRateKgS;
    // The figures of the release curves: the peak rate, the rate at the elapsed time, the
    // end of choked flow, and whether the flow is choked at the start.
    std::optional<Number> peakRateKgS, rateAtElapsedKgS, chokedUntilMinutes;
    std::optional<bool> chokedAtStart;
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

// The figures of RESULTS and of the release curves for one case, from the one evaluation the
// checks make, read with the inputs' decimal separator; r's texts are left alone.
void caseFigures(const TypedInputs& inputs, CaseResult& r);

// RESULTS on a window without a screen: the texts of the panel and what became of the case;
// r's numbers are left alone.
void panelTexts(const TypedInputs& inputs, CaseResult& r);

// DETAILED REPORT for one case into env.directory / fileName: what the command came to, with
// the message the window shows as the reason of a refusal or a failure.
Outcome runReport(const TypedInputs& inputs, const ReportEnv& env, const std::string& fileName);

// Rows of the time table, checked as the depressurisation display checks (the elapsed
// time is not needed): the report's schedule when step is 0, otherwise t = 0, step,
// 2 step ... up to the time for complete depressurisation. `begin` is told the number of
// rows before the first (-1 beyond any count) and may refuse the table with an outcome of
// its own; `row` stops it by returning false. Done, refused with the warning of the check,
// or what begin returned.
Outcome runTable(const TypedInputs& inputs, double step,
                 const std::function<Outcome(std::int64_t rows)>& begin,
                 const std::function<bool(const ReleaseTableRow&)>& row);

} // namespace zephran::cli
