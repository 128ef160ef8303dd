// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/commands/reporttext.h"

#include "model/release.h"
#include "output/forms/numforms.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <string_view>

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
std::string typed(const InputWindow& w, Box b) { return withoutControls(w.boxText(b)); }

} // namespace

std::string reportHead(const std::string& now, const InputWindow& w) {
    std::string h = "\"";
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

namespace {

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

static_assert(NUMSTRCUTROOM <= NumText::CAPACITY, "ROWROOM holds each number's copies");

// NUMSTR(x) cut to n (NumText::CAPACITY: whole), as numforms.h forms it.
char* putCut(char* p, double x, int n) { return putNumstrCut(p, x, n); }

} // namespace

std::size_t reportRowRoom() { return ROWROOM; }

char* writeReportRow(char* p, const GasState& now, double wprev, double t, double step) {
    const bool inSeconds = step == 0.25 || (step == 25 && t < 60);
    const Form& f = inSeconds ? (step == 0.25 ? QUARTERFORM : SECONDFORM) : MINUTEFORM;
    p = blanks(p, f.lead);
    if (inSeconds) {
        p = putCut(p, t, static_cast<int>(NumText::CAPACITY));
        p = put(p, "Sec");
    } else {
        p = putCut(p, t / 60, 4);
    }
    p = blanks(p, f.afterTime);
    p = putCut(p, PRESKGF(now.pressure), 5);
    p = blanks(p, f.afterPres);
    p = putCut(p, TEMPDEGC(now.temperature), 5);
    p = blanks(p, f.afterTemp);
    p = putCut(p, WTKG(now.weight), 6);
    p = blanks(p, f.afterWeight);
    p = putCut(p, STEPRATE(wprev, now.weight, step), 5);
    return put(p, ROWEND);
}

namespace {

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

// a x b + c, or the largest number when that does not fit.
std::uintmax_t bytesFor(std::uintmax_t a, std::uintmax_t b, std::uintmax_t c) {
    constexpr std::uintmax_t top = std::numeric_limits<std::uintmax_t>::max();
    if (b != 0 && a > (top - c) / b)
        return top;
    return a * b + c;
}

} // namespace

std::uintmax_t reportBytesAtMost(const CALCSTATE& s, const Schedule& schedule,
                                 std::uintmax_t headAndTailBytes) {
    return bytesFor(static_cast<std::uintmax_t>(schedule.rows()),
                    rowBytesAtMost(s, schedule.step()), headAndTailBytes);
}

std::string reportTail(const CALCSTATE& s, const InputWindow& w) {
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
    t += "\"" + CRLF;
    return t;
}

} // namespace zephran
