// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/calcstate.h"
#include "model/outcome.h"
#include "output/commands/commandwindow.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace zephran {

// RESULTS: the state after the elapsed time on the results panel. Done when the panel shows
// it; refused, with the message shown, by a check of the inputs or of the elapsed time.
Outcome RESULTS(CALCSTATE& s, CommandWindow& w);

// What a long report says as it goes, and how its caller stops it. Both are called on the
// thread that writes the report, between pieces of the file.
class ReportProgress {
public:
    virtual ~ReportProgress() = default;
    virtual void rowsDone(std::int64_t done, std::int64_t total) = 0;
    virtual bool stopRequested() = 0;
};

// Where and how the report file is written; the main window (src/ui/windows/reportplace.cpp) or
// zephran-cli supplies it.
struct ReportEnv {
    // The folder the report goes into: for the window the program's own, or the user's
    // documents where that cannot be written (refusedDirectory); for zephran-cli the folder
    // that -o names or holds.
    std::filesystem::path directory;
    std::function<std::string()> nowText; // current local date and time, as text
    // UTF-8 text -> the bytes of the platform's local 8-bit encoding.
    std::function<std::string(const std::string&)> toLocal8Bit;
    // Called with each row's number as the walk reaches it (the tests count them); in
    // blocks, by the writing thread as each block goes to the file.
    std::function<void(std::int64_t row)> onRow = {};
    ReportProgress* progress = nullptr; // none: the report runs to its end
    // Threads that format the table rows in blocks of blockRows: 0 for one per CPU given once
    // the table is long enough to gain from them, 1 for the sequential walk (the reference;
    // the blocks give the same bytes).
    int threads = 0;
    // The threads that threads = 0 takes: 0 for threadsToUse() (output/files/cpus.h), the
    // CPUs given unless ZEPHRAN_THREADS says otherwise; zephran-cli gives its --threads.
    int mostThreads = 0;
    std::int64_t blockRows = 256;
    // Set when the program's own directory could not be written and directory is another
    // folder (the user's documents): the closing message and the caption then name the
    // report's full path, and a failure names both places. Empty: directory is the program's.
    std::filesystem::path refusedDirectory = {};
    // Set when the program runs installed and directory is the user's documents folder by
    // choice: the closing message and the caption name the report's full path.
    bool installed = false;
};

inline constexpr const char* REPORTNAME = "ZEPHRANRESULTS.TXT";

// DETAILED REPORT: writes ZEPHRANRESULTS.TXT (or fileName) into env.directory.
// Done when the file was written; refused (nothing written) or failed with the reason.
Outcome DETAILEDREPORT(CALCSTATE& s, CommandWindow& w, const ReportEnv& env,
                       const std::string& fileName = REPORTNAME);

// The same command in three steps, for a caller that writes the file on another thread:
// prepare and finish talk to the window, write does not.
class ReportJob {
public:
    ReportJob();
    ~ReportJob();
    ReportJob(const ReportJob&) = delete;
    ReportJob& operator=(const ReportJob&) = delete;

    // The checks and refusals, each with its message; not done when there is nothing to write.
    Outcome prepare(CALCSTATE& s, CommandWindow& w, const ReportEnv& env,
                    const std::string& fileName = REPORTNAME);
    std::int64_t rows() const; // of the table, once prepared
    // Writes the file (or nothing, if it fails or is stopped) on any one thread.
    void write();
    // The closing message, and the record as the walk leaves it; what the command came to.
    Outcome finish(CALCSTATE& s, CommandWindow& w);
    // What the command came to: refused by prepare, or written, failed or cancelled.
    const Outcome& outcome() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

// Pace of the depressurisation display beyond the fixed busy count of every step: each step
// stays on screen minStepSeconds, a whole run lasts at least two seconds (or maxRunSeconds
// if that is less) and at most maxRunSeconds. Where the first step shows that the count
// itself is too slow for that bound (a debug build, a busy machine), fewer steps are shown.
// {0, 0} plays at the speed of the count alone, every step of a short schedule.
struct DisplayPace {
    double minStepSeconds = 0.15;
    double maxRunSeconds = 12.0;
    // The busy count of every step; returns the seconds it took. Empty: the fixed count of
    // 6,000,000, timed. The tests put in a slow one.
    std::function<double(CALCSTATE&)> busyCount{};
    // The clock the steps are timed and paced by: now() in seconds, and a wait of so many
    // seconds. Empty: the steady clock and a sleep of the thread. The tests put in one that
    // moves only when told, so that a busy machine does not change what they see.
    std::function<double()> now{};
    std::function<void(double)> wait{};
};

// DEPRESS. RATE: plays the release step by step on the display buttons and the bar. Done
// when it has played; refused, with the message shown, by a check of the inputs.
Outcome DEPRESSRATE(CALCSTATE& s, CommandWindow& w, const DisplayPace& pace = {});

} // namespace zephran
