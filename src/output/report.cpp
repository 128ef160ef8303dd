#include "commands.h"
#include "elapsedcheck.h"
#include "numforms.h"
#include "release.h"
#include "reportfile.h"
#include "schedule.h"
#include "state.h"

#include <filesystem>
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

// One row block: the row with its ruler, then two bars.
std::string rowBlock(const CALCSTATE& s, double t, double step) {
    // Time label and the runs of blanks around the columns, by the row's form.
    struct Form {
        int lead, afterTime, afterPres, afterTemp, afterWeight;
    };
    std::string label;
    Form f;
    if (step == 0.25) {
        f = {7, 11, 12, 9, 16};
        label = NUMSTR(t) + "Sec";
    } else if (step == 25 && t < 60) {
        f = {10, 8, 13, 10, 14};
        label = NUMSTR(t) + "Sec";
    } else {
        f = {7, 13, 11, 10, 17};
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

// Bytes of one row block at most, and of head and tail beyond their typed texts: for the
// check that the disk can hold the report before it is written.
constexpr std::uintmax_t ROWBYTES = 420;
constexpr std::uintmax_t FIXEDBYTES = 6000;

std::string joinPath(const std::string& dir, const std::string& name) {
    if (dir.empty())
        return name;
    const char last = dir.back();
    if (last == '/' || last == '\\')
        return dir + name;
    return dir + "/" + name;
}

void cannotWrite(MainWindow& w, const ReportEnv& env, const std::string& path,
                 const std::string& why) {
    std::string text = "THE DETAILED REPORT COULD NOT BE WRITTEN TO ";
    if (!env.refusedDirectory.empty())
        text += joinPath(env.refusedDirectory, REPORTNAME) +
                " (the folder cannot be written) NOR TO ";
    w.messageBox(text + path + " (" + why + ")", APPTITLE, MsgIcon::None);
}

// Where the caption and the closing message say the report is.
std::string reportPlace(const ReportEnv& env, const std::string& path) {
    return env.refusedDirectory.empty() ? "IN THE SAME DIRECTORY AS THIS PROGRAM" : "AT " + path;
}

} // namespace

void DETAILEDREPORT(CALCSTATE& s, MainWindow& w, const ReportEnv& env,
                    const std::string& fileName) {
    const std::string path = joinPath(env.directory, fileName);
    w.setWindowCaption("ZEPHRAN - SEE 'ZEPHRANRESULTS.TXT' FILE " + reportPlace(env, path) +
                       " FOR DETAILED RESULTS ");
    const std::string now = env.nowText ? env.nowText() : std::string();
    std::string error;
    if (!removeOldReport(path, error)) {
        cannotWrite(w, env, path, error);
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

    // A schedule too long for the disk is refused before anything is written.
    const std::int64_t rows = STEPCOUNT(s.TDEPRESS);
    std::error_code ec;
    const auto space = std::filesystem::space(
        std::filesystem::path(std::u8string(env.directory.begin(), env.directory.end())), ec);
    if (!ec && (static_cast<std::uintmax_t>(rows) > (space.available / ROWBYTES) ||
                static_cast<std::uintmax_t>(rows) * ROWBYTES + FIXEDBYTES > space.available)) {
        cannotWrite(w, env, path,
                    "its " + std::to_string(rows) + " table rows need more room than the disk has");
        return;
    }

    ReportFile file(path);
    bool ok = file.open() && file.write(encode("\"" + head(now, w)));
    // Rows are streamed, so a schedule of any length needs no more memory than one row.
    std::string chunk;
    WALKSTEPS(s, [&](double t, double step) {
        if (ok) {
            chunk += rowBlock(s, t, step);
            if (chunk.size() >= (1u << 16)) {
                ok = file.write(chunk);
                chunk.clear();
            }
        }
        s.WT0 = s.WT;
    });
    ok = ok && file.write(chunk) && file.write(encode(tail(s, w) + "\"" + CRLF)) && file.commit();
    if (!ok) {
        cannotWrite(w, env, path, file.error());
        return;
    }
    w.messageBox("PLEASE SEE    'ZEPHRANRESULTS.TXT'     FILE " + reportPlace(env, path) +
                     " FOR DETAILED RESULTS ",
                 APPTITLE, MsgIcon::None);
}

} // namespace zephran
