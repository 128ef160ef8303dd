// Seven arbitrary texts through the input checks, the release constants, the results
// panel and the detailed report (into a temporary directory), with a fake window.
// Checked on every run:
// - no number is shown or written as an infinity or NaN;
// - rejected inputs leave every computed field of the calculation record untouched;
// - an accepted report has exactly the lines its schedule asks for.

#include "commands.h"
#include "fakewindow.h"
#include "inputs.h"
#include "release.h"
#include "schedule.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cctype>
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
    s.WT = s.PRES = s.TEMP = s.WT0 = s.EXPA = s.EXPT = s.EXPP = s.AREARATIO = s.GASFACT =
        s.KFACT = s.CHOKEFACT = s.PRES0EXP = s.TEMPFACT = s.TDEPRESS = s.WTEND = s.TEMPEND = 7.25;
    s.WT0S = s.AVGRATE = 7.25f;
    return s;
}

bool computedUntouched(const CALCSTATE& s) {
    const double f[] = {s.WT,       s.PRES,  s.TEMP,  s.WT0,      s.EXPA,     s.EXPT,
                        s.EXPP,     s.AREARATIO, s.GASFACT, s.KFACT, s.CHOKEFACT, s.PRES0EXP,
                        s.TEMPFACT, s.TDEPRESS, s.WTEND, s.TEMPEND};
    for (double x : f)
        if (x != 7.25)
            return false;
    return s.WT0S == 7.25f && s.AVGRATE == 7.25f;
}

// The typed texts reach the report as typed: a typed "nan" is not one of the program's
// numbers, so such texts are left out; a line box holds no line ends.
std::string cleanText(std::string t) {
    for (char& c : t)
        if (c == '\r' || c == '\n')
            c = ' ';
    if (hasNonFinite(t))
        t.clear();
    return t;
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    test::FakeWindow w;
    std::string t[7];
    for (auto& x : t)
        x = cleanText(in.ConsumeRandomLengthString(24));
    w.type(t[0], t[1], t[2], t[3], t[4], t[5], t[6]);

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

    // Detailed report, when its table stays short enough for a fuzzing run.
    test::FakeWindow r;
    r.type(t[0], t[1], t[2], t[3], t[4], t[5], t[6]);
    CALCSTATE trial = s;
    CALFUN(trial);
    const std::int64_t rows = STEPCOUNT(trial.TDEPRESS);
    if (rows > MAXROWS)
        return 0;
    const ReportEnv env{reportDir().string(), [] { return std::string("2026-12-22 10:00:00"); },
                        nullptr, nullptr};
    CALCSTATE rs = sentinel();
    DETAILEDREPORT(rs, r, env);
    const auto path = reportDir() / REPORTNAME;
    const bool written =
        !r.messages.empty() && r.messages.back().text.rfind("PLEASE SEE", 0) == 0;
    failIf(written != std::filesystem::exists(path), "report announced but not there, or back");
    if (!written)
        return 0;
    std::ifstream f(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(f)), {});
    failIf(hasNonFinite(bytes), "non-finite number in the report");
    // 28 head lines, three per row, then ruler, footnotes, averages and closing text
    // (21 lines), then the closing quote's line.
    const auto lines = std::count(bytes.begin(), bytes.end(), '\n');
    failIf(lines != 28 + 3 * rows + 21 + 1, "report line count does not match the schedule");
    std::filesystem::remove(path);
    return 0;
}
