// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The cases of a run and the batches they are run in: read in input order, worked on all
// cores, handed on in input order, so that the output streams out as the cases come in.

#include "csvcases.h"

#include <QFuture>
#include <QtConcurrent/QtConcurrentMap>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zephran::cli {

// The cases of a run: one from the options, or those of a CSV text.
class CaseSource {
public:
    explicit CaseSource(const TypedInputs& one);
    explicit CaseSource(std::string text);
    CaseSource(const CaseSource&) = delete;
    CaseSource& operator=(const CaseSource&) = delete;

    bool single() const { return single_; }
    // Empty for one case, and for a CSV text whose header names every input column.
    const std::string& headerError() const;
    bool next(CaseRow& row);

private:
    TypedInputs one_;
    bool single_ = false, done_ = false;
    std::string text_; // the CSV text, which reader_ reads
    CaseReader reader_{std::string_view()};
};

// "case 3 (line 4): " before a message about a case of a CSV file; empty for one case.
std::string caseLabel(const CaseRow& row);

// Cases are read and run in batches of this many.
inline constexpr std::size_t BATCH = 16384;

// Calls work(task) for every case, batch by batch on all cores, and then done(task) for each
// task of the batch on the calling thread, in input order. A Task holds the case as
// `CaseRow row` and what work makes of it; work may run on several threads at once and must
// change nothing but its task. While one batch runs, the next is read; while it is handed
// on, the next runs.
template <typename Task, typename Work, typename Done>
void runCases(CaseSource& cases, const Work& work, const Done& done) {
    std::vector<Task> batches[2];
    const auto fill = [&cases](std::vector<Task>& tasks) {
        tasks.resize(BATCH); // the strings of the last batch keep their room
        std::size_t n = 0;
        while (n < BATCH && cases.next(tasks[n].row))
            ++n;
        tasks.resize(n);
    };
    const auto start = [&work](std::vector<Task>& tasks) {
        if (tasks.size() >= 64)
            return QtConcurrent::map(tasks, work);
        for (Task& t : tasks)
            work(t);
        return QFuture<void>();
    };
    int current = 0;
    fill(batches[current]);
    QFuture<void> running = start(batches[current]);
    while (!batches[current].empty()) {
        std::vector<Task>& next = batches[1 - current];
        fill(next);
        running.waitForFinished();
        QFuture<void> following = start(next);
        for (const Task& t : batches[current])
            done(t);
        current = 1 - current;
        running = following;
    }
    running.waitForFinished();
}

} // namespace zephran::cli
