// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/resultscommand.h"

#include "cli/format.h"
#include "cli/progress.h"

#include <QFuture>
#include <QtConcurrent/QtConcurrentMap>

#include <vector>

namespace zephran::cli {

namespace {

// A batch's rows are worked and written in chunks of this many, each into its own buffer.
constexpr std::size_t CHUNKROWS = 256;

struct Batch;

struct Chunk {
    const Batch* batch = nullptr;
    std::size_t begin = 0, end = 0;
    std::string text; // the rows, as written
    bool refused = false;
    TypedInputs inputs; // the case being worked, kept for its room
    CaseResult result;
};

struct Batch {
    RowBatch rows;
    std::vector<Chunk> chunks; // the first `used` are this batch's
    std::size_t used = 0;
};

} // namespace

Outcome runResultsCommand(CaseSource& cases, Output& out, const ResultsOptions& o,
                          const std::function<void(const std::string&)>& say) {
    const auto work = [&cases, &o](Chunk& c) {
        const RowBatch& rows = c.batch->rows;
        c.text.clear();
        c.refused = false;
        for (std::size_t i = c.begin; i < c.end; ++i) {
            const RowBatch::Row& row = rows.rows[i];
            CaseResult& r = c.result;
            if (!row.record.error.empty()) {
                for (const ResultColumn& col : RESULTCOLUMNS)
                    (r.*col.number).reset();
                r.chokedAtStart.reset();
                r.texts = {};
                r.status = CaseStatus::Malformed;
                r.message = row.record.error;
            } else {
                cases.typedInputs(rows, row, c.inputs);
                c.inputs.decimalSeparator = decimalSeparatorOf(o.mark);
                if (o.texts)
                    panelTexts(c.inputs, r);
                else
                    caseFigures(c.inputs, r);
            }
            c.refused = c.refused || r.status != CaseStatus::Ok;
            if (o.json) {
                c.text += row.number == 1 ? "\n" : ",\n";
                appendResultsJsonObject(c.text, cases, rows, row, r, o.texts);
            } else {
                appendResultsCsvRow(c.text, cases, rows, row, r, o.texts);
            }
        }
    };
    const auto fill = [&cases](Batch& b) {
        b.rows.clear();
        while (b.rows.size < BATCH && cases.next(b.rows)) {
        }
        b.used = (b.rows.size + CHUNKROWS - 1) / CHUNKROWS;
        if (b.chunks.size() < b.used)
            b.chunks.resize(b.used); // kept from batch to batch, with their buffers
        for (std::size_t k = 0; k < b.used; ++k) {
            Chunk& c = b.chunks[k];
            c.batch = &b;
            c.begin = k * CHUNKROWS;
            c.end = std::min(b.rows.size, c.begin + CHUNKROWS);
        }
    };
    const auto start = [&work](Batch& b) {
        if (b.used > 1)
            return QtConcurrent::map(b.chunks.begin(), b.chunks.begin() + std::ptrdiff_t(b.used),
                                     work);
        for (std::size_t k = 0; k < b.used; ++k)
            work(b.chunks[k]);
        return QFuture<void>();
    };

    if (Outcome head = out.write(o.json ? "[" : resultsCsvHeader(cases, o.texts)); !head)
        return head;
    Progress progress("cases", stderrIsTerminal());
    std::int64_t done = 0;
    bool refused = false;
    Batch batches[2];
    int current = 0;
    fill(batches[current]);
    QFuture<void> running = start(batches[current]);
    bool any = batches[current].rows.size > 0;
    while (batches[current].rows.size > 0) {
        Batch& next = batches[1 - current];
        fill(next);
        running.waitForFinished();
        QFuture<void> following = start(next);
        const Batch& b = batches[current];
        for (std::size_t k = 0; k < b.used; ++k) {
            const Chunk& c = b.chunks[k];
            if (Outcome written = out.write(c.text); !written) {
                following.waitForFinished();
                return written;
            }
            refused = refused || c.refused;
            for (std::size_t i = c.begin; i < c.end; ++i)
                if (const RecordSpans& r = b.rows.rows[i].record; !r.error.empty())
                    say(lineText(r.line) + r.error);
        }
        done += static_cast<std::int64_t>(b.rows.size);
        progress.update(done);
        current = 1 - current;
        running = following;
    }
    running.waitForFinished();
    progress.finish();
    if (o.json) {
        if (Outcome tail = out.write(any ? "\n]\n" : "]\n"); !tail)
            return tail;
    }
    return refused ? Outcome::refused("a case was refused or a row malformed") : Outcome::done();
}

} // namespace zephran::cli
