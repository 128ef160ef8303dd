#pragma once

#include "calcstate.h"
#include "mainwindow.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace zephran {

// RESULTS: the state after the elapsed time on the results panel.
void RESULTS(CALCSTATE& s, MainWindow& w);

// Where and how the report file is written; the Qt side supplies it.
struct ReportEnv {
    std::filesystem::path directory;       // the program's own directory
    std::function<std::string()> nowText;  // current local date and time, as text
    // UTF-8 text -> the bytes of the platform's local 8-bit encoding.
    std::function<std::string(const std::string&)> toLocal8Bit;
    // Called with each row's number as the walk reaches it (the tests count them).
    std::function<void(std::int64_t row)> onRow;
};

inline constexpr const char* REPORTNAME = "ZEPHRANRESULTS.TXT";

// DETAILED REPORT: writes ZEPHRANRESULTS.TXT into env.directory.
void DETAILEDREPORT(CALCSTATE& s, MainWindow& w, const ReportEnv& env);

// Pace of the depressurisation display beyond the fixed busy count of every step: each step
// stays on screen minStepSeconds, a whole run lasts at least two seconds (or maxRunSeconds
// if that is less) and at most maxRunSeconds. {0, 0} plays at the speed of the count alone.
struct DisplayPace {
    double minStepSeconds = 0.15;
    double maxRunSeconds = 12.0;
};

// DEPRESS. RATE: plays the release step by step on the display buttons and the bar.
void DEPRESSRATE(CALCSTATE& s, MainWindow& w, const DisplayPace& pace = {});

} // namespace zephran
