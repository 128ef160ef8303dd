// SPDX-License-Identifier: GPL-3.0-or-later
#include "commandprotocol.h"
#include "commands.h"
#include "numforms.h"
#include "rate.h"
#include "release.h"
#include "reportfile.h"
#include "schedule.h"
#include "state.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace zephran {

namespace {

const std::string CRLF = "\r\n";
const std::string RULER = " " + std::string(97, '-');
const std::string WIDEBAR = std::string(18, ' ') + "|" + std::string(18, ' ') + "|" +
                            std::string(12, ' ') + "|" + std::string(21, ' ') + "|" +
                            std::string(24, ' ') + "|";
const std::string NARROWBAR = WIDEBAR.substr(1);
const std::string COLHEAD =
    "TIME ELAPSED(MIN)| PRES(Kgf/Cm2 g)  | TEMP(DegC) | Wt.OF GAS LEFT (Kg) "
    "|Avg LEAK RATE (Kg/Sec.)*|";
const std::string TILDES = std::string(31, ' ') + std::string(35, '~');

// A box's text as it goes into the report: on its own line, whatever was typed.
std::string typed(CommandWindow& w, Box b) { return withoutControls(w.boxText(b)); }

// Head of the report up to the column heads, each line with its CR LF.
std::string head(const std::string& now, CommandWindow& w) {
    std::string h;
    h += std::string(96, '*') + CRLF;
    h += "       R E S U L T S - Z  E  P  H  R  A  N      " + withoutControls(now) + CRLF;
    h += std::string(97, '*') + CRLF;
    h += CRLF + CRLF + CRLF;
    h += "                               G I V E N    C O N D I T I O N S  :    " + CRLF;
    h += TILDES + CRLF;
    h += CRLF + CRLF;
    h += " (1)  PRESSURE IN THE SYSTEM (Kgf/Cm2 g) = " + typed(w, Box::Text4) + CRLF;
    h += " (2)  VOLUME OF THE SYSTEM (M3)          = " + typed(w, Box::Text3) + CRLF;
    h += " (3)  DIAMETER OF THE LEAK SOURCE/HOLE(in)= " + typed(w, Box::Text2) + CRLF;
    h += " (4)  MOLECULAR WEIGHT OF THE GAS LEAKING = " + typed(w, Box::Text5) + CRLF;
    h += " (5)  RATIO OF THE SPECIFIC HEATS (k)     = " + typed(w, Box::Text1) + CRLF;
    h += " (6)  TIME ELAPSED (MINUTES)              = " + typed(w, Box::Text8) + CRLF;
    h += CRLF + CRLF + CRLF;
    h += "                               R    E    S    U    L    T    S  :    " + CRLF;
    h += TILDES + CRLF;
    h += CRLF + CRLF;
    h += RULER + WIDEBAR + CRLF;
    h += NARROWBAR + CRLF;
    h += COLHEAD + WIDEBAR + RULER + CRLF;
    h += NARROWBAR + CRLF + NARROWBAR + CRLF;
    return h;
}

// Runs of blanks around the columns of a row, by the row's form.
struct Form {
    int lead, afterTime, afterPres, afterTemp, afterWeight;
};

// The three forms: quarter-second steps, the 25 s step's first minute, minutes.
constexpr Form QUARTERFORM{7, 11, 12, 9, 16};
constexpr Form SECONDFORM{10, 8, 13, 10, 14};
constexpr Form MINUTEFORM{7, 13, 11, 10, 17};

// The constant end of every row block: the row's ruler, then two bars.
const std::string ROWEND = RULER + CRLF + NARROWBAR + CRLF + NARROWBAR + CRLF;

// Room for one row block in a buffer: the runs of blanks, six numbers of at most
// NumText::CAPACITY characters, the label's unit and ROWEND.
const std::size_t ROWROOM = 64 + 6 * NumText::CAPACITY + 3 + ROWEND.size();

char* put(char* p, std::string_view text) {
    std::memcpy(p, text.data(), text.size());
    return p + text.size();
}

char* blanks(char* p, int n) {
    std::memset(p, ' ', static_cast<std::size_t>(n));
    return p + n;
}

char* putCut(char* p, double x, int n) {
    NumText t;
    NUMSTR(x, t);
    cutKeepingMagnitude(t, n);
    return put(p, t);
}

// One row block written at p, without the heap: the row at t from the state there and
// the weight one step before (wprev). At most ROWROOM bytes; returns the end.
char* writeRow(char* p, double pres, double temp, double wt, double wprev, double t, double step) {
    Form f;
    NumText label;
    if (step == 0.25 || (step == 25 && t < 60)) {
        f = step == 0.25 ? QUARTERFORM : SECONDFORM;
        NUMSTR(t, label);
        label.append("Sec");
    } else {
        f = MINUTEFORM;
        NUMSTR(t / 60, label);
        cutKeepingMagnitude(label, 4);
    }
    p = blanks(p, f.lead);
    p = put(p, label);
    p = blanks(p, f.afterTime);
    p = putCut(p, PRESKGF(pres), 5);
    p = blanks(p, f.afterPres);
    p = putCut(p, TEMPDEGC(temp), 5);
    p = blanks(p, f.afterTemp);
    p = putCut(p, WTKG(wt), 6);
    p = blanks(p, f.afterWeight);
    p = putCut(p, STEPRATE(wprev, wt, step), 5);
    return put(p, ROWEND);
}

// The longest cutKeepingMagnitude(NUMSTR(x), n) for any |x| <= largest: the sign position and the
// digits before the point are never cut; an exponent form (for the small values near zero, or the
// large ones) is at most " 8E-100".
std::size_t cutBytesAtMost(double largest, int n) {
    std::size_t most = std::max<std::size_t>(static_cast<std::size_t>(n), 7);
    if (std::fabs(largest) < 1e15) {
        std::size_t digits = 1;
        for (double x = std::fabs(largest); x >= 10; x /= 10)
            ++digits;
        most = std::max(most, digits + 2); // sign, digits, and a rounding carry
    }
    return most;
}

// The most bytes a row block of this schedule can take. The values only fall from their
// start towards their end values (the rate from its first step's), so each field is no wider
// than the widest text of a number up to the larger end.
std::uintmax_t rowBytesAtMost(const CALCSTATE& s, double step) {
    const auto fixed = [](const Form& f) {
        return static_cast<std::size_t>(f.lead + f.afterTime + f.afterPres + f.afterTemp +
                                        f.afterWeight);
    };
    const std::size_t bars = RULER.size() + 2 * NARROWBAR.size() + 3 * CRLF.size();
    const double pres = std::max(std::fabs(PRESKGF(s.PRES0)), std::fabs(PRESKGF(ENDPRES)));
    const double temp = std::max(std::fabs(TEMPDEGC(s.TEMP0)), std::fabs(TEMPDEGC(s.TEMPEND)));
    const double weight = std::max(std::fabs(WTKG(s.WT0)), std::fabs(WTKG(s.WTEND)));
    const double rate = std::fabs(STEPRATE(s.WT0, s.WTEND, step));
    const std::size_t columns = cutBytesAtMost(pres, 5) + cutBytesAtMost(temp, 5) +
                                cutBytesAtMost(weight, 6) + cutBytesAtMost(rate, 5);
    std::size_t label;
    Form f;
    if (step == 0.25) {
        f = QUARTERFORM;
        label = NUMSTR(14.75).size() + 3; // " 14.75Sec", the longest below 15 s
    } else {
        f = fixed(SECONDFORM) > fixed(MINUTEFORM) ? SECONDFORM : MINUTEFORM;
        label = std::max(NUMSTR(50.0).size() + 3, cutBytesAtMost(s.TDEPRESS / 60, 4));
    }
    return fixed(f) + label + columns + bars;
}

// The two notes under the table, by the schedule's time step: the averaging period in
// seconds as each note writes it. The last row serves any other step (the quarter second).
struct StepNote {
    double step;
    const char* average; // "THE ... SEC AVERAGE LEAK RATE"
    const char* before;  // "LEAK RATE ... Secs. BEFORE"
};
constexpr StepNote STEPNOTES[] = {
    {25, "25", "25"},
    {100, "100", "100"},
    {250, "250", "250"},
    {0.25, ".250", "0.25"},
};

const StepNote& stepNote(double step) {
    for (const StepNote& n : STEPNOTES)
        if (n.step == step)
            return n;
    return STEPNOTES[std::size(STEPNOTES) - 1];
}

// The average over the given period: none exists over an elapsed time of 0, which the
// line says as the results panel does.
std::string periodAverage(const CALCSTATE& s) {
    return s.ELAPSED > 0 ? NUMSTR(s.AVGRATE) + " Kg/Sec." : std::string("LEAK TO START");
}

// The average over the whole release: at exactly the end pressure nothing leaks and the
// release takes no time.
double overallAverage(const CALCSTATE& s) {
    return s.TDEPRESS != 0 ? ((static_cast<double>(s.WT0S) - s.WTEND) * KGPERLB) / s.TDEPRESS : 0.0;
}

std::string tail(const CALCSTATE& s, CommandWindow& w) {
    const StepNote& note = stepNote(STEPFOR(s.TDEPRESS));
    const std::string first =
        std::string(" * THE AVERAGE LEAK RATE IS THE ") + note.average + " SEC AVERAGE LEAK RATE";
    const std::string second =
        std::string(" * IT IS THE AVERAGE OF LEAK RATE AT THE PRESENT ELAPSED TIME & LEAK RATE ") +
        note.before + " Secs. BEFORE";
    const std::string period = periodAverage(s);
    const double overall = overallAverage(s);
    std::string t;
    t += RULER + CRLF;
    t += CRLF + CRLF + first + CRLF;
    t += CRLF + CRLF + second + CRLF;
    t += CRLF + CRLF;
    t += " AVERATE LEAK RATE OVER GIVEN PERIOD OF " + typed(w, Box::Text8) +
         " Min. IS(i.e.,avg. of leak rate at time 0 to elapsed time) :    " + period + CRLF;
    t += CRLF + CRLF;
    t += " OVERALL AVERAGE LEAK RATE FOR COMPLETE DEPRESSURISATION IS (i.e., avg. of leak rate "
         "at time 0 to time for complete depressurisation) :    " +
         NUMSTR(overall) + " Kg/Sec." + CRLF;
    t += CRLF + CRLF;
    t += " NOW WE CAN CLEARLY SEE THE DIFFERENCE BETWEEN INITIAL INSTANTANEOUS FLOW RATES AND THE "
         "OVERALL AVERAGE LEAK RATE" +
         CRLF;
    t += CRLF;
    t += " The initial instantaneous flow rate from a leak in a pressurized gas system or vessel "
         "is much higher than the average flow rate during the overall release period because "
         "the pressure and flow rate decrease with time as the system or vessel empties. " +
         CRLF;
    t += CRLF;
    t += " Please also note that most offsite consequence analyses have used accidental releases "
         "determined by so-called 'source-term models' which calculate the initial instantaneous "
         "flow rate for the pressure and temperature existing in the source system or vessel "
         "when a release first occurs" +
         CRLF;
    t += CRLF;
    return t;
}

// a x b + c, or the largest number when that does not fit.
std::uintmax_t bytesFor(std::uintmax_t a, std::uintmax_t b, std::uintmax_t c) {
    constexpr std::uintmax_t top = std::numeric_limits<std::uintmax_t>::max();
    if (b != 0 && a > (top - c) / b)
        return top;
    return a * b + c;
}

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
    return env.refusedDirectory.empty() ? "IN THE SAME DIRECTORY AS THIS PROGRAM"
                                        : "AT " + ReportFile::shownPath(path);
}

// How the walk of the table ended.
enum class WalkEnd { Written, Failed, Cancelled };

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
    double step = 0;
    std::int64_t rows = 0;
    bool prepared = false;
    WalkEnd walkEnd = WalkEnd::Failed;
    std::string error;
    Outcome result; // what the command came to, once prepare or finish has said it

    bool stopRequested() const { return env.progress && env.progress->stopRequested(); }
    void rowsDone(std::int64_t done) const {
        if (env.progress)
            env.progress->rowsDone(done, rows);
    }
    WalkEnd walkSequential(ReportFile& file);
    WalkEnd walkInBlocks(ReportFile& file, int threads);
};

// The reference walk: the state at each time in turn, each row's previous weight the one
// the row before left in WT0.
WalkEnd ReportJob::Impl::walkSequential(ReportFile& file) {
    std::vector<char> chunk(PIECE + ROWROOM);
    char* const start = chunk.data();
    char* p = start;
    for (std::int64_t i = 0; i < rows; ++i) {
        const double t = static_cast<double>(i) * step;
        STATEAT(s, t);
        p = writeRow(p, s.PRES, s.TEMP, s.WT, s.WT0, t, step);
        s.WT0 = s.WT;
        if (env.onRow)
            env.onRow(i);
        if (static_cast<std::size_t>(p - start) >= PIECE) {
            if (!file.write(start, static_cast<std::size_t>(p - start)))
                return WalkEnd::Failed;
            p = start;
            rowsDone(i + 1);
            if (stopRequested())
                return WalkEnd::Cancelled;
        }
    }
    if (!file.write(start, static_cast<std::size_t>(p - start)))
        return WalkEnd::Failed;
    rowsDone(rows);
    return WalkEnd::Written;
}

// The same rows formatted in blocks on several threads and written in order. Every row is
// closed-form in its time t = i x step, and its previous weight is the state's weight at
// the time one step before, so a block needs nothing from the blocks before it.
WalkEnd ReportJob::Impl::walkInBlocks(ReportFile& file, int threads) {
    const std::int64_t blockRows = env.blockRows;
    const std::int64_t blocks = (rows + blockRows - 1) / blockRows;
    // Workers run at most `slots` blocks ahead of the writer: the memory stays fixed.
    const auto slots = static_cast<std::int64_t>(2 * threads);
    struct Slot {
        std::vector<char> bytes;
        std::size_t size = 0;
        std::int64_t block = -1; // the block it holds once formatted
    };
    std::vector<Slot> slot(static_cast<std::size_t>(slots));
    for (Slot& sl : slot)
        sl.bytes.resize(static_cast<std::size_t>(blockRows) * ROWROOM);

    std::mutex m;
    std::condition_variable formatted, freed;
    std::int64_t next = 0;    // the next block a worker takes
    std::int64_t written = 0; // blocks the writer is done with
    bool stop = false;
    const CALCSTATE& st = s;
    const double firstPrevious = s.WT0;

    const auto work = [&] {
        for (;;) {
            std::int64_t b;
            {
                std::unique_lock lock(m);
                freed.wait(lock, [&] { return stop || next >= blocks || next < written + slots; });
                if (stop || next >= blocks)
                    return;
                b = next++;
            }
            Slot& sl = slot[static_cast<std::size_t>(b % slots)];
            const std::int64_t first = b * blockRows;
            const std::int64_t end = std::min(rows, first + blockRows);
            double previous = first == 0
                                  ? firstPrevious
                                  : gasStateAt(st, static_cast<double>(first - 1) * step).weight;
            char* const start = sl.bytes.data();
            char* p = start;
            for (std::int64_t i = first; i < end; ++i) {
                const double t = static_cast<double>(i) * step;
                const GasState now = gasStateAt(st, t);
                p = writeRow(p, now.pressure, now.temperature, now.weight, previous, t, step);
                previous = now.weight;
            }
            std::lock_guard lock(m);
            sl.size = static_cast<std::size_t>(p - start);
            sl.block = b;
            formatted.notify_one();
        }
    };

    std::vector<std::thread> workers;
    try {
        for (int k = 0; k < threads; ++k)
            workers.emplace_back(work);
    } catch (const std::system_error&) {
        { // no threads to be had: nothing is written yet, so the plain walk takes over
            std::lock_guard lock(m);
            stop = true;
        }
        freed.notify_all();
        for (std::thread& t : workers)
            t.join();
        return walkSequential(file);
    }

    WalkEnd outcome = WalkEnd::Written;
    for (std::int64_t b = 0; b < blocks; ++b) {
        Slot& sl = slot[static_cast<std::size_t>(b % slots)];
        {
            std::unique_lock lock(m);
            formatted.wait(lock, [&] { return sl.block == b; });
        }
        if (env.onRow)
            for (std::int64_t i = b * blockRows; i < std::min(rows, (b + 1) * blockRows); ++i)
                env.onRow(i);
        if (!file.write(sl.bytes.data(), sl.size)) {
            outcome = WalkEnd::Failed;
            break;
        }
        rowsDone(std::min(rows, (b + 1) * blockRows));
        if (stopRequested()) {
            outcome = WalkEnd::Cancelled;
            break;
        }
        {
            std::lock_guard lock(m);
            written = b + 1;
        }
        freed.notify_one(); // one slot more: one worker may go on
    }
    {
        std::lock_guard lock(m);
        stop = true;
    }
    freed.notify_all();
    for (std::thread& t : workers)
        t.join();
    if (outcome == WalkEnd::Written && rows > 0) { // the record as the reference walk leaves it
        STATEAT(s, static_cast<double>(rows - 1) * step);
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
    std::string error;
    if (!removeOldReport(path, error))
        return refuse(error);

    if (!inputsAccepted(s, w, false))
        return d_->result = Outcome::refused("an input was refused");
    CALFUN(s);
    ELAPSEDTIMECAL(s);
    if (!elapsedCheck(s, w))
        return d_->result = Outcome::refused("the elapsed time was refused");
    w.setBoxText(Box::Text13, depressurisationMinutesText(s));

    const auto encode = [&env](const std::string& text) {
        return env.toLocal8Bit ? env.toLocal8Bit(text) : text;
    };
    // The tail needs nothing that the walk changes.
    const std::string top = encode("\"" + head(now, w));
    const std::string bottom = encode(tail(s, w) + "\"" + CRLF);

    // The whole schedule is known before the walk. Its times must stay exact multiples of
    // the step, so that every row has a time of its own.
    const double step = STEPFOR(s.TDEPRESS);
    const std::int64_t rows = stepCount(s.TDEPRESS);
    const double last = static_cast<double>(rows - 1) * step;
    if (rows == std::numeric_limits<std::int64_t>::max() || (last + step) - last != step)
        return refuse("its table is too long: a time step no longer changes the time");
    // A report larger than the free space, or than any file can be, is refused before
    // anything is written.
    const std::uintmax_t bytes = bytesFor(static_cast<std::uintmax_t>(rows),
                                          rowBytesAtMost(s, step), top.size() + bottom.size());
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
    d_->step = step;
    d_->rows = rows;
    d_->walkEnd = WalkEnd::Failed;
    d_->error.clear();
    d_->prepared = true;
    return d_->result = Outcome::done();
}

void ReportJob::write() {
    Impl& d = *d_;
    if (!d.prepared)
        return;
    ReportFile file(d.path);
    WalkEnd outcome = file.open() && file.write(d.top) ? WalkEnd::Written : WalkEnd::Failed;
    // The table is streamed, so a schedule of any length needs no more memory than a few
    // pieces; the walk ends at the first failed write or when the caller stops it.
    if (outcome == WalkEnd::Written) {
        int threads = d.env.threads;
        if (threads <= 0) // starting the threads costs more than a few blocks take alone
            threads = d.rows > AUTOBLOCKS * d.env.blockRows
                          ? static_cast<int>(std::max(1u, std::thread::hardware_concurrency()))
                          : 1;
        if (d.env.blockRows < 1 || d.rows <= d.env.blockRows)
            threads = 1; // one block or less: nothing to share out
        outcome = threads == 1 ? d.walkSequential(file) : d.walkInBlocks(file, threads);
    }
    if (outcome == WalkEnd::Written && !(file.write(d.bottom) && file.commit()))
        outcome = WalkEnd::Failed;
    if (outcome != WalkEnd::Written) {
        d.error = file.error();
        file.discard(); // nothing partial stays while the message is up
    }
    d.walkEnd = outcome;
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
    switch (d.walkEnd) {
    case WalkEnd::Written:
        d.result = Outcome::done();
        w.messageBox("PLEASE SEE    'ZEPHRANRESULTS.TXT'     FILE " + reportPlace(d.env, d.path) +
                         " FOR DETAILED RESULTS ",
                     APPTITLE, MsgIcon::None);
        break;
    case WalkEnd::Cancelled:
        d.result = Outcome::cancelled();
        w.messageBox(CANCELLED, APPTITLE, MsgIcon::None);
        break;
    case WalkEnd::Failed:
        d.result = Outcome::failed(d.error);
        cannotWrite(w, d.env, d.path, d.error);
        break;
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
