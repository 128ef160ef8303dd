#include "commands.h"
#include "elapsedcheck.h"
#include "numforms.h"
#include "release.h"
#include "reportfile.h"
#include "schedule.h"
#include "state.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <system_error>

namespace zephran {

namespace {

const std::string CRLF = "\r\n";
const std::string RULER = " " + std::string(97, '-');
const std::string WIDEBAR = std::string(18, ' ') + "|" + std::string(18, ' ') + "|" +
                            std::string(12, ' ') + "|" + std::string(21, ' ') + "|" +
                            std::string(24, ' ') + "|";
const std::string NARROWBAR = WIDEBAR.substr(1);
const std::string COLHEAD = "TIME ELAPSED(MIN)| PRES(Kgf/Cm2 g)  | TEMP(DegC) | Wt.OF GAS LEFT (Kg) "
                            "|Avg LEAK RATE (Kg/Sec.)*|";
const std::string TILDES = std::string(31, ' ') + std::string(35, '~');

std::string spaces(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// Head of the report up to the column heads, each line with its CR LF.
std::string head(const std::string& now, MainWindow& w) {
    std::string h;
    h += std::string(96, '*') + CRLF;
    h += "       R E S U L T S - Z  E  P  H  R  A  N      " + now + CRLF;
    h += std::string(97, '*') + CRLF;
    h += CRLF + CRLF + CRLF;
    h += "                               G I V E N    C O N D I T I O N S  :    " + CRLF;
    h += TILDES + CRLF;
    h += CRLF + CRLF;
    h += " (1)  PRESSURE IN THE SYSTEM (Kgf/Cm2 g) = " + w.boxText(Box::Text4) + CRLF;
    h += " (2)  VOLUME OF THE SYSTEM (M3)          = " + w.boxText(Box::Text3) + CRLF;
    h += " (3)  DIAMETER OF THE LEAK SOURCE/HOLE(in)= " + w.boxText(Box::Text2) + CRLF;
    h += " (4)  MOLECULAR WEIGHT OF THE GAS LEAKING = " + w.boxText(Box::Text5) + CRLF;
    h += " (5)  RATIO OF THE SPECIFIC HEATS (k)     = " + w.boxText(Box::Text1) + CRLF;
    h += " (6)  TIME ELAPSED (MINUTES)              = " + w.boxText(Box::Text8) + CRLF;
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

// One row block: the row with its ruler, then two bars.
std::string rowBlock(const CALCSTATE& s, double t, double step) {
    std::string label;
    Form f;
    if (step == 0.25) {
        f = QUARTERFORM;
        label = NUMSTR(t) + "Sec";
    } else if (step == 25 && t < 60) {
        f = SECONDFORM;
        label = NUMSTR(t) + "Sec";
    } else {
        f = MINUTEFORM;
        label = NUMCUT(NUMSTR(t / 60), 4);
    }
    std::string r;
    r.reserve(420);
    r += spaces(f.lead) + label + spaces(f.afterTime);
    r += NUMCUT(NUMSTR(PRESKGF(s.PRES)), 5) + spaces(f.afterPres);
    r += NUMCUT(NUMSTR(TEMPDEGC(s.TEMP)), 5) + spaces(f.afterTemp);
    r += NUMCUT(NUMSTR(WTKG(s.WT)), 6) + spaces(f.afterWeight);
    r += NUMCUT(NUMSTR(STEPRATE(s.WT0, s.WT, step)), 5);
    r += RULER + CRLF + NARROWBAR + CRLF + NARROWBAR + CRLF;
    return r;
}

// The longest NUMCUT(NUMSTR(x), n) for any |x| <= largest: the sign position and the digits
// before the point are never cut; an exponent form (for the small values near zero, or the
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

std::string tail(const CALCSTATE& s, MainWindow& w) {
    const double step = STEPFOR(s.TDEPRESS);
    std::string first, second;
    if (step == 25) {
        first = " * THE AVERAGE LEAK RATE IS THE 25 SEC AVERAGE LEAK RATE";
        second = " * IT IS THE AVERAGE OF LEAK RATE AT THE PRESENT ELAPSED TIME & LEAK RATE 25 "
                 "Secs. BEFORE";
    } else if (step == 100) {
        first = " * THE AVERAGE LEAK RATE IS THE 100 SEC AVERAGE LEAK RATE";
        second = " * IT IS THE AVERAGE OF LEAK RATE AT THE PRESENT ELAPSED TIME & LEAK RATE 100 "
                 "Secs. BEFORE";
    } else if (step == 250) {
        first = " * THE AVERAGE LEAK RATE IS THE 250 SEC AVERAGE LEAK RATE";
        second = " * IT IS THE AVERAGE OF LEAK RATE AT THE PRESENT ELAPSED TIME & LEAK RATE 250 "
                 "Secs. BEFORE";
    } else {
        first = " * THE AVERAGE LEAK RATE IS THE .250 SEC AVERAGE LEAK RATE";
        second = " * IT IS THE AVERAGE OF LEAK RATE AT THE PRESENT ELAPSED TIME & LEAK RATE 0.25 "
                 "Secs. BEFORE";
    }
    // No average exists over an elapsed time of 0: say so, as the results panel does.
    const std::string period =
        s.ELAPSED > 0 ? NUMSTR(s.AVGRATE) + " Kg/Sec." : std::string("LEAK TO START");
    // At exactly the end pressure nothing leaks and the release takes no time.
    const double overall = s.TDEPRESS != 0
                               ? ((static_cast<double>(s.WT0S) - s.WTEND) * KGPERLB) / s.TDEPRESS
                               : 0.0;
    std::string t;
    t += RULER + CRLF;
    t += CRLF + CRLF + first + CRLF;
    t += CRLF + CRLF + second + CRLF;
    t += CRLF + CRLF;
    t += " AVERATE LEAK RATE OVER GIVEN PERIOD OF " + w.boxText(Box::Text8) +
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

// The largest file any system here can hold (the range of a file offset).
constexpr std::uintmax_t LARGESTFILE = std::numeric_limits<std::int64_t>::max();

// a x b + c, or the largest number when that does not fit.
std::uintmax_t bytesFor(std::uintmax_t a, std::uintmax_t b, std::uintmax_t c) {
    constexpr std::uintmax_t top = std::numeric_limits<std::uintmax_t>::max();
    if (b != 0 && a > (top - c) / b)
        return top;
    return a * b + c;
}

// The report's path with the platform's separators, as the user reads it.
std::string shownPath(const std::filesystem::path& p) {
    const std::u8string u = p.u8string();
    return std::string(u.begin(), u.end());
}

void cannotWrite(MainWindow& w, const std::filesystem::path& path, const std::string& why) {
    w.messageBox("THE DETAILED REPORT COULD NOT BE WRITTEN TO " + shownPath(path) + " (" + why +
                     ")",
                 APPTITLE, MsgIcon::None);
}

} // namespace

void DETAILEDREPORT(CALCSTATE& s, MainWindow& w, const ReportEnv& env) {
    w.setWindowCaption("ZEPHRAN - SEE 'ZEPHRANRESULTS.TXT' FILE IN THE SAME DIRECTORY AS THIS "
                       "PROGRAM FOR DETAILED RESULTS ");
    const std::string now = env.nowText ? env.nowText() : std::string();
    const std::filesystem::path path =
        (env.directory.empty() ? std::filesystem::path(REPORTNAME) : env.directory / REPORTNAME)
            .make_preferred();
    std::string error;
    if (!removeOldReport(path, error)) {
        cannotWrite(w, path, error);
        return;
    }

    if (!INPUTSACCEPTED(s, w, false))
        return;
    CALFUN(s);
    ELAPSEDTIMECAL(s);
    if (!ELAPSEDCHECK(s, w))
        return;
    w.setBoxText(Box::Text13, TDEPRESSMINUTES(s));

    const auto encode = [&env](const std::string& text) {
        return env.toLocal8Bit ? env.toLocal8Bit(text) : text;
    };
    // The tail needs nothing that the walk changes.
    const std::string top = encode("\"" + head(now, w));
    const std::string bottom = encode(tail(s, w) + "\"" + CRLF);

    // The whole schedule is known before the walk. Its times must stay exact multiples of
    // the step, so that every row has a time of its own.
    const double step = STEPFOR(s.TDEPRESS);
    const std::int64_t rows = STEPCOUNT(s.TDEPRESS);
    const double last = static_cast<double>(rows - 1) * step;
    if (rows == std::numeric_limits<std::int64_t>::max() || (last + step) - last != step) {
        cannotWrite(w, path, "its table is too long: a time step no longer changes the time");
        return;
    }
    // A report larger than the free space, or than any file can be, is refused before
    // anything is written.
    const std::uintmax_t bytes = bytesFor(static_cast<std::uintmax_t>(rows),
                                          rowBytesAtMost(s, step), top.size() + bottom.size());
    std::error_code ec;
    const auto space = std::filesystem::space(
        env.directory.empty() ? std::filesystem::path(".") : env.directory, ec);
    if (!ec && bytes > space.available) {
        cannotWrite(w, path,
                    "its " + std::to_string(rows) + " table rows need more room than the disk has");
        return;
    }
    if (bytes > LARGESTFILE) {
        cannotWrite(w, path,
                    "its " + std::to_string(rows) +
                        " table rows need more room than a file can have");
        return;
    }

    ReportFile file(path);
    bool ok = file.open() && file.write(top);
    // Rows are streamed, so a schedule of any length needs no more memory than one chunk;
    // the walk ends at the first failed write.
    std::string chunk;
    for (std::int64_t i = 0; ok && i < rows; ++i) {
        const double t = static_cast<double>(i) * step;
        STATEAT(s, t);
        chunk += rowBlock(s, t, step);
        s.WT0 = s.WT;
        if (env.onRow)
            env.onRow(i);
        if (chunk.size() >= (1u << 16)) {
            ok = file.write(chunk);
            chunk.clear();
        }
    }
    ok = ok && file.write(chunk) && file.write(bottom) && file.commit();
    if (!ok) {
        const std::string why = file.error();
        file.discard(); // nothing partial stays while the message is up
        cannotWrite(w, path, why);
        return;
    }
    w.messageBox("PLEASE SEE    'ZEPHRANRESULTS.TXT'     FILE IN THE SAME DIRECTORY AS THIS "
                 "PROGRAM FOR DETAILED RESULTS ",
                 APPTITLE, MsgIcon::None);
}

} // namespace zephran
