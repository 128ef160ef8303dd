// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The cases of a run and the batches they are run in: read in input order as a stream, worked
// on all cores, handed on in input order, so that the output streams out as the cases come in
// and memory stays bounded by the batch, whatever the input's size.

#include "cli/csvcases.h"
#include "cli/csvstream.h"

#include <QFuture>
#include <QtConcurrent/QtConcurrentMap>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zephran::cli {

// Rows of a CSV input with their fields as views of one byte store, for a batch of cases.
struct RowBatch {
    struct Row {
        std::int64_t number = 0; // among the data rows, from 1
        RecordSpans record;      // its line, fields and what is malformed about it (without
                                 // the line: lineText gives it)
    };
    std::string store;
    std::vector<Span> spans;
    std::vector<Row> rows; // the first `size` are this batch's; the others keep their room
    std::size_t size = 0;

    void clear() {
        store.clear();
        spans.clear();
        size = 0;
    }
    std::string_view field(const Row& r, std::size_t i) const {
        if (i >= r.record.count)
            return {};
        const Span& s = spans[r.record.first + i];
        return {store.data() + s.offset, s.size};
    }
};

// The cases of a run: one from the options, or those of a CSV input read as a stream. The
// header names the columns, the seven inputs among them in any order; every other column is
// the user's own and is passed through.
class CaseSource {
public:
    explicit CaseSource(const TypedInputs& one);
    explicit CaseSource(std::unique_ptr<CsvStream> input);
    CaseSource(const CaseSource&) = delete;
    CaseSource& operator=(const CaseSource&) = delete;

    bool single() const { return single_; }
    // Empty for one case, and for a CSV input whose header names every input column once.
    const std::string& headerError() const { return headerError_; }
    // Empty unless reading the input failed, with the system's reason.
    std::string readError() const;

    // The columns of the input in their order, each with the input it holds, if one.
    std::size_t width() const { return columns_.size(); }
    const std::string& columnName(std::size_t i) const { return columns_[i]; }
    std::optional<Field> columnField(std::size_t i) const { return fields_[i]; }
    std::size_t columnOf(Field f) const { return index_[static_cast<std::size_t>(f)]; }

    // The next row into the batch (record.error set when it is malformed); false at the end.
    bool next(RowBatch& batch);
    // The next case as the seven texts (error: "line N: ..." for a malformed row).
    bool next(CaseRow& row);

    // The seven texts of a well-formed row of a batch.
    void typedInputs(const RowBatch& batch, const RowBatch::Row& row, TypedInputs& in) const;

private:
    bool single_ = false, done_ = false;
    std::unique_ptr<CsvStream> input_;
    std::vector<std::string> columns_;
    std::vector<std::optional<Field>> fields_;
    std::array<std::size_t, FIELDCOUNT> index_{}; // by Field: where its column stands
    std::int64_t number_ = 0;
    std::string headerError_;
    TypedInputs one_;
    RowBatch scratch_; // for next(CaseRow&)
};

// "line 4: " before a message about a line of the input.
std::string lineText(std::int64_t line);

// "case 3 (line 4): " before a message about a case of a CSV file; empty for one case.
std::string caseLabel(const CaseRow& row);

// Cases are read and run in batches of this many.
inline constexpr std::size_t BATCH = 16384;

// Calls work(task) for every case, batch by batch on all cores, and then done(task) for each
// task of the batch on the calling thread, in input order; done returns false to stop the
// run. A Task holds the case as `CaseRow row` and what work makes of it; work may run on
// several threads at once and must change nothing but its task. While one batch runs, the
// next is read; while it is handed on, the next runs.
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
            if (!done(t)) {
                following.waitForFinished();
                return;
            }
        current = 1 - current;
        running = following;
    }
    running.waitForFinished();
}

} // namespace zephran::cli
