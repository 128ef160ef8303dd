// SPDX-License-Identifier: GPL-3.0-or-later
// DETAILED REPORT, the command: its checks and refusals, the walk of the table into the
// report file (in order, or in blocks on several threads), and its closing message. The
// text itself is reporttext.cpp's.
#include "model/release.h"
#include "model/schedule.h"
#include "model/state.h"
#include "output/commands/commandprotocol.h"
#include "output/commands/commands.h"
#include "output/commands/reporttext.h"
#include "output/files/blockwriter.h"
#include "output/files/cpus.h"
#include "output/files/reportfile.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace zephran {

namespace {

void cannotWrite(CommandWindow& w, const ReportEnv& env, const std::filesystem::path& path,
                 const std::string& why) {
    std::string text = "THE DETAILED REPORT COULD NOT BE WRITTEN TO ";
    if (!env.refusedDirectory.empty())
        text += ReportFile::shownPath((env.refusedDirectory / path.filename()).make_preferred()) +
                " (the folder cannot be written) NOR TO ";
    w.messageBox(text + ReportFile::shownPath(path) + " (" + why + ")", APPTITLE, MsgIcon::None);
}

// Where the caption and the closing message say the report is.
std::string reportPlace(const ReportEnv& env, const std::filesystem::path& path) {
    return env.refusedDirectory.empty() && !env.installed ? "IN THE SAME DIRECTORY AS THIS PROGRAM"
                                                          : "AT " + ReportFile::shownPath(path);
}

const char* const CANCELLED = "THE DETAILED REPORT WAS NOT WRITTEN (CANCELLED)";

// Bytes of the table go to the file in pieces of at least this size.
constexpr std::size_t PIECE = 1u << 16;

// Below this many blocks the sequential walk is as fast as the threads (on 15 cores).
constexpr std::int64_t AUTOBLOCKS = 32;

} // namespace

struct ReportJob::Impl {
    ReportEnv env;
    CALCSTATE s; // the walk's own copy: write() may run on another thread
    std::filesystem::path path;
    std::string top, bottom;
    std::int64_t rows = 0;
    bool prepared = false;
    Outcome written; // what write() came to
    Outcome result;  // what the command came to, once prepare or finish has said it

    bool stopRequested() const { return env.progress && env.progress->stopRequested(); }
    void rowsDone(std::int64_t done) const {
        if (env.progress)
            env.progress->rowsDone(done, rows);
    }
    Outcome walkSequential(ReportFile& file);
    Outcome walkInBlocks(ReportFile& file, int threads);
};

// The reference walk: the state at each time in turn, each row's previous weight the one
// the row before left in WT0. The rows go to the file in pieces.
Outcome ReportJob::Impl::walkSequential(ReportFile& file) {
    std::vector<char> chunk(PIECE + reportRowRoom());
    char* const start = chunk.data();
    char* p = start;
    std::int64_t done = 0;
    Outcome outcome;
    WALKSTEPS(s, [&](double t, double step) {
        p = writeReportRow(p, {s.PRES, s.TEMP, s.WT}, s.WT0, t, step);
        s.WT0 = s.WT;
        if (env.onRow)
            env.onRow(done);
        ++done;
        if (static_cast<std::size_t>(p - start) < PIECE)
            return true;
        outcome = file.write(start, static_cast<std::size_t>(p - start));
        if (!outcome)
            return false;
        p = start;
        rowsDone(done);
        if (stopRequested())
            outcome = Outcome::cancelled();
        return outcome.ok();
    });
    if (!outcome)
        return outcome;
    if (Outcome last = file.write(start, static_cast<std::size_t>(p - start)); !last)
        return last;
    rowsDone(rows);
    return Outcome::done();
}

// The same rows formed in blocks on several threads (blockwriter.h). Every row is
// closed-form in its time, and its previous weight is the state's weight at the time one
// step before, so a block needs nothing from the blocks before it.
Outcome ReportJob::Impl::walkInBlocks(ReportFile& file, int threads) {
    const CALCSTATE& st = s;
    const Schedule schedule(s.TDEPRESS);
    const double step = schedule.step();
    const double firstPrevious = s.WT0;
    RowBlocks table;
    table.rows = rows;
    table.blockRows = env.blockRows;
    table.rowRoom = reportRowRoom();
    const StateFormula formula(st);
    table.format = [&](std::int64_t first, std::int64_t end, char* p) {
        double previous =
            first == 0 ? firstPrevious : formula.at(schedule.timeOf(first - 1)).weight;
        for (std::int64_t i = first; i < end; ++i) {
            const double t = schedule.timeOf(i);
            const GasState now = formula.at(t);
            p = writeReportRow(p, now, previous, t, step);
            previous = now.weight;
        }
        return p;
    };
    table.take = [&](const char* data, std::size_t size, std::int64_t first, std::int64_t end) {
        if (env.onRow)
            for (std::int64_t i = first; i < end; ++i)
                env.onRow(i);
        if (Outcome w = file.write(data, size); !w)
            return w;
        rowsDone(end);
        return stopRequested() ? Outcome::cancelled() : Outcome::done();
    };
    const Outcome outcome = writeInBlocks(table, threads);
    if (outcome && rows > 0) { // the record as the reference walk leaves it
        STATEAT(s, schedule.timeOf(rows - 1));
        s.WT0 = s.WT;
    }
    return outcome;
}

ReportJob::ReportJob() : d_(std::make_unique<Impl>()) {}
ReportJob::~ReportJob() = default;

std::int64_t ReportJob::rows() const { return d_->rows; }

Outcome ReportJob::prepare(CALCSTATE& s, CommandWindow& w, const ReportEnv& env,
                           const std::string& fileName) {
    d_->prepared = false;
    const std::filesystem::path path =
        (env.directory.empty() ? std::filesystem::path(fileName) : env.directory / fileName)
            .make_preferred();
    const auto refuse = [&](const std::string& why) {
        cannotWrite(w, env, path, why);
        return d_->result = Outcome::refused(why);
    };
    w.setWindowCaption("ZEPHRAN - SEE 'ZEPHRANRESULTS.TXT' FILE " + reportPlace(env, path) +
                       " FOR DETAILED RESULTS ");
    const std::string now = env.nowText ? env.nowText() : std::string();
    if (Outcome removed = removeOldReport(path); !removed)
        return refuse(removed.reason());

    if (Outcome read = inputsAccepted(s, w, false); !read)
        return d_->result = read;
    CALFUN(s);
    ELAPSEDTIMECAL(s);
    if (Outcome elapsed = elapsedCheck(s, w); !elapsed)
        return d_->result = elapsed;
    w.setBoxText(Box::Text13, depressurisationMinutesText(s));

    const auto encode = [&env](const std::string& text) {
        return env.toLocal8Bit ? env.toLocal8Bit(text) : text;
    };
    // The tail needs nothing that the walk changes.
    const std::string top = encode(reportHead(now, w));
    const std::string bottom = encode(reportTail(s, w));

    // The whole schedule is known before the walk. Its times must stay exact multiples of
    // the step, so that every row has a time of its own.
    const Schedule schedule(s.TDEPRESS);
    const std::int64_t rows = schedule.rows();
    if (!schedule.timesDistinct())
        return refuse("its table is too long: a time step no longer changes the time");
    // A report larger than the free space, or than any file can be, is refused before
    // anything is written.
    const std::uintmax_t bytes = reportBytesAtMost(s, schedule, top.size() + bottom.size());
    if (!ReportFile::roomOnDiskFor(path, bytes))
        return refuse("its " + std::to_string(rows) +
                      " table rows need more room than the disk has");
    if (bytes > ReportFile::LARGEST)
        return refuse("its " + std::to_string(rows) +
                      " table rows need more room than a file can have");

    d_->env = env;
    d_->s = s;
    d_->path = path;
    d_->top = top;
    d_->bottom = bottom;
    d_->rows = rows;
    d_->written = Outcome::failed({});
    d_->prepared = true;
    return d_->result = Outcome::done();
}

void ReportJob::write() {
    Impl& d = *d_;
    if (!d.prepared)
        return;
    ReportFile file(d.path);
    // The table is streamed, so a schedule of any length needs no more memory than a few
    // pieces; the walk ends at the first failed write or when the caller stops it.
    Outcome outcome = file.open();
    if (outcome)
        outcome = file.write(d.top);
    if (outcome) {
        int threads = d.env.threads;
        if (threads <= 0) // starting the threads costs more than a few blocks take alone
            threads = d.rows > AUTOBLOCKS * d.env.blockRows
                          ? (d.env.mostThreads > 0 ? d.env.mostThreads : threadsToUse())
                          : 1;
        if (d.env.blockRows < 1 || d.rows <= d.env.blockRows)
            threads = 1; // one block or less: nothing to share out
        outcome = threads == 1 ? d.walkSequential(file) : d.walkInBlocks(file, threads);
    }
    if (outcome)
        outcome = file.write(d.bottom);
    if (outcome)
        outcome = file.commit();
    if (!outcome)
        file.discard(); // nothing partial stays while the message is up
    d.written = outcome;
}

Outcome ReportJob::finish(CALCSTATE& s, CommandWindow& w) {
    Impl& d = *d_;
    if (!d.prepared)
        return d.result;
    d.prepared = false;
    // What the walk changes in the record.
    s.PRES = d.s.PRES;
    s.TEMP = d.s.TEMP;
    s.WT = d.s.WT;
    s.WT0 = d.s.WT0;
    d.result = d.written;
    switch (d.written.kind()) {
    case Outcome::Kind::Done:
        w.messageBox("PLEASE SEE    'ZEPHRANRESULTS.TXT'     FILE " + reportPlace(d.env, d.path) +
                         " FOR DETAILED RESULTS ",
                     APPTITLE, MsgIcon::None);
        break;
    case Outcome::Kind::Cancelled: w.messageBox(CANCELLED, APPTITLE, MsgIcon::None); break;
    case Outcome::Kind::Refused:
    case Outcome::Kind::Failed: cannotWrite(w, d.env, d.path, d.written.reason()); break;
    }
    return d.result;
}

const Outcome& ReportJob::outcome() const { return d_->result; }

Outcome DETAILEDREPORT(CALCSTATE& s, CommandWindow& w, const ReportEnv& env,
                       const std::string& fileName) {
    ReportJob report;
    if (Outcome refused = report.prepare(s, w, env, fileName); !refused)
        return refused;
    report.write();
    return report.finish(s, w);
}

} // namespace zephran
