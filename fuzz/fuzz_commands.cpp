// SPDX-License-Identifier: GPL-3.0-or-later
// Seven arbitrary texts (control characters, CR and LF among them) through the input checks,
// the release constants, the results panel, the depressurisation display (no pace, no
// count) and the detailed report (into a temporary directory), with a fake window.
// Checked on every run:
// - no number is shown or written as an infinity or NaN;
// - rejected inputs leave every computed field of the calculation record untouched;
// - every time the display shows is a step of the schedule: not negative, in order, at most
//   the end of the release, the last one the schedule's last;
// - no control character reaches the Label10 caption or the report, whose every line ends
//   in CR LF;
// - an accepted report has exactly the lines its schedule asks for;
// - zephran-cli's CSV reader, given the seven texts as a row of a study and the rest of the
//   input as more rows, gives one case a row, and each row's output has the header's width;
//   the seven texts, read by the command line's number rule (point and comma), come to the
//   window's verdict and message with the same separator, and no figure is an infinity.

#include "fakewindow.h"
#include "fixedclock.h"
#include "model/inputfields.h"
#include "model/inputs.h"
#include "model/release.h"
#include "model/schedule.h"
#include "output/commands/commands.h"
#include "output/forms/numforms.h"

#include "cli/batchrunner.h"
#include "cli/csvcases.h"
#include "cli/csvstream.h"
#include "cli/format.h"
#include "cli/numberrule.h"
#include "cli/runcase.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

using namespace zephran;

namespace {

// Reports above this many rows take too long for a fuzzing run; their row form is the
// same as that of shorter ones.
constexpr std::int64_t MAXROWS = 2000;

bool hasNonFinite(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text.find("inf") != std::string::npos || text.find("nan") != std::string::npos;
}

void failIf(bool bad, const char* what) {
    if (bad) {
        std::fprintf(stderr, "fuzz_commands: %s\n", what);
        std::abort();
    }
}

// Fields that only CALFUN and the state formula write.
CALCSTATE sentinel() {
    CALCSTATE s;
    s.INPUTOK = TRUEFLAG;
    s.WT = s.PRES = s.TEMP = s.WT0 = s.EXPA = s.EXPT = s.EXPP = s.AREARATIO = s.GASFACT = s.KFACT =
        s.CHOKEFACT = s.PRES0EXP = s.TEMPFACT = s.TDEPRESS = s.WTEND = s.TEMPEND = 7.25;
    s.WT0S = s.AVGRATE = 7.25f;
    return s;
}

bool computedUntouched(const CALCSTATE& s) {
    const double f[] = {s.WT,       s.PRES,      s.TEMP,    s.WT0,    s.EXPA,      s.EXPT,
                        s.EXPP,     s.AREARATIO, s.GASFACT, s.KFACT,  s.CHOKEFACT, s.PRES0EXP,
                        s.TEMPFACT, s.TDEPRESS,  s.WTEND,   s.TEMPEND};
    for (double x : f)
        if (x != 7.25)
            return false;
    return s.WT0S == 7.25f && s.AVGRATE == 7.25f;
}

bool isControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }

bool hasControl(const std::string& text) {
    return std::any_of(text.begin(), text.end(), isControl);
}

// The typed texts reach the report as typed, without their control characters: a typed
// "nan" (or one that reads "nan" once its control characters are left out, as "na\x01n") is
// not one of the program's numbers, so such texts are left out. Control characters stay: the
// program must cope.
std::string cleanText(std::string t) {
    std::string visible;
    std::copy_if(t.begin(), t.end(), std::back_inserter(visible),
                 [](char c) { return !isControl(c); });
    if (hasNonFinite(visible))
        t.clear();
    return t;
}

// Every CR is followed by LF, every LF follows a CR, no other control character.
bool linesEndInCrLf(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c == '\r') {
            if (i + 1 >= bytes.size() || bytes[i + 1] != '\n')
                return false;
            ++i;
        } else if (c < 0x20 || c == 0x7f) {
            return false;
        }
    }
    return true;
}

// The time captions of a display run, checked against the schedule.
void checkShownTimes(const test::FakeWindow& w, const CALCSTATE& s) {
    const double step = STEPFOR(s.TDEPRESS);
    const double end = std::strtod(NUMPLAIN(s.TDEPRESS).c_str(), nullptr);
    const double ulp = std::nextafter(s.TDEPRESS, INFINITY) - s.TDEPRESS;
    double previous = 0, last = -1;
    for (const std::string& c : w.calls) {
        if (c.rfind("Cmdtime [", 0) != 0)
            continue;
        const double t = std::strtod(c.c_str() + 9, nullptr);
        failIf(!(t >= previous) || !(t <= end), ("shown time out of the schedule: " + c).c_str());
        failIf(t < 1e15 && std::fmod(t, step) != 0, ("shown time not a step: " + c).c_str());
        previous = last = t;
    }
    if (s.TDEPRESS >= 0) {
        const double lastStep = std::strtod(NUMPLAIN(s.TDEPRESS - step - 2 * ulp).c_str(), nullptr);
        failIf(!(last >= lastStep), "the last shown time is not the schedule's last");
    }
}

const std::filesystem::path& reportDir() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() /
                 ("zephran-fuzz-" + std::to_string(static_cast<long>(::getpid())));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

// The seven texts as the first row of a study (with a column of the user's), the rest of the
// input as its further rows, through zephran-cli's reader, number rule and row writer.
void checkCommandLine(const TypedInputs& typed, const std::string& rest) {
    using namespace zephran::cli;
    std::string csv = "case";
    for (Field f : CSVFIELDS)
        csv += std::string(",") + inputField(f).column;
    csv += "\nfirst";
    for (Field f : CSVFIELDS)
        csv += "," + csvField(fieldText(typed, f));
    csv += "\n" + rest;
    CaseSource cases(std::make_unique<CsvStream>(csv));
    failIf(!cases.headerError().empty(), "the study's header was refused");
    RowBatch batch;
    while (batch.size < 64 && cases.next(batch)) {
    }
    failIf(batch.size < 1, "the first row was not read");
    const std::string header = resultsCsvHeader(cases, false);
    const auto widthOf = [](const std::string& line) {
        CsvReader reader(line);
        CsvRecord r;
        failIf(!reader.next(r) || !r.error.empty(), "an output row does not read back");
        return r.fields.size();
    };
    const std::size_t width = widthOf(header);
    for (std::size_t i = 0; i < batch.size; ++i) {
        const RowBatch::Row& row = batch.rows[i];
        failIf(row.number != static_cast<std::int64_t>(i) + 1, "a row was left out");
        CaseResult r;
        if (row.record.error.empty()) {
            TypedInputs in;
            cases.typedInputs(batch, row, in);
            for (DecimalMark mark : {DecimalMark::Point, DecimalMark::Comma}) {
                in.decimalSeparator = decimalSeparatorOf(mark);
                caseFigures(in, r);
                for (const ResultColumn& c : RESULTCOLUMNS)
                    failIf((r.*c.number) && !std::isfinite((r.*c.number)->value),
                           "a figure of results is not finite");
                if (i == 0) { // the window's own verdict on the same texts
                    test::FakeWindow w;
                    w.separator = in.decimalSeparator;
                    w.type(in);
                    CALCSTATE s;
                    s.INPUTOK = TRUEFLAG;
                    const Outcome o = RESULTS(s, w);
                    failIf(o.ok() != (r.status == CaseStatus::Ok), "results and RESULTS differ");
                    failIf(!o.ok() && o.reason() != r.message, "results and RESULTS say otherwise");
                }
            }
        } else {
            r.status = CaseStatus::Malformed;
            r.message = row.record.error;
        }
        std::string line;
        appendResultsCsvRow(line, cases, batch, row, r, false);
        failIf(widthOf(line) != width, "an output row is not as wide as the header");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    // The texts are taken in box order.
    TypedInputs typed;
    for (const InputField& f : INPUTFIELDS)
        typed.*f.text = cleanText(in.ConsumeRandomLengthString(24));
    checkCommandLine(typed, in.ConsumeRemainingBytesAsString());
    test::FakeWindow w;
    w.type(typed);

    // Results panel.
    CALCSTATE s = sentinel();
    RESULTS(s, w);
    const bool rejected = !w.messages.empty() && w.messages[0].icon == MsgIcon::Exclamation;
    failIf(rejected && !computedUntouched(s), "a rejected input changed a computed field");
    failIf(s.INPUTOK != TRUEFLAG, "INPUTOK not back to -1");
    for (const std::string& c : w.calls)
        failIf(hasNonFinite(c), ("non-finite number shown: " + c).c_str());
    if (rejected)
        return 0;
    failIf(hasControl(w.label10), "control character in the Label10 caption");

    // Depressurisation display, at the speed of the program alone.
    {
        test::FakeWindow d;
        d.type(typed);
        CALCSTATE ds;
        ds.INPUTOK = TRUEFLAG;
        DisplayPace pace{0, 0};
        pace.busyCount = [](CALCSTATE&) { return 0.0; };
        DEPRESSRATE(ds, d, pace);
        for (const std::string& c : d.calls)
            failIf(hasNonFinite(c), ("non-finite number shown: " + c).c_str());
        if (d.messages.empty())
            checkShownTimes(d, ds);
    }

    // Detailed report, when its table stays short enough for a fuzzing run.
    test::FakeWindow r;
    r.type(typed);
    CALCSTATE trial = s;
    CALFUN(trial);
    const std::int64_t rows = stepCount(trial.TDEPRESS);
    if (rows > MAXROWS)
        return 0;
    const ReportEnv env = zephran::test::fixedClockEnv(reportDir().string());
    CALCSTATE rs = sentinel();
    const bool written = DETAILEDREPORT(rs, r, env).ok();
    const auto path = reportDir() / REPORTNAME;
    failIf(written != std::filesystem::exists(path),
           "report done but not there, or there though not done");
    if (!written)
        return 0;
    std::ifstream f(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(f)), {});
    failIf(hasNonFinite(bytes), "non-finite number in the report");
    failIf(!linesEndInCrLf(bytes), "a control character or a bare line end in the report");
    // 28 head lines, three per row, then ruler, footnotes, averages and closing text
    // (21 lines), then the closing quote's line.
    const auto lines = std::count(bytes.begin(), bytes.end(), '\n');
    failIf(lines != 28 + 3 * rows + 21 + 1, "report line count does not match the schedule");
    std::filesystem::remove(path);
    return 0;
}
