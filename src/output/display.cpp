#include "commands.h"
#include "elapsedcheck.h"
#include "numforms.h"
#include "release.h"
#include "schedule.h"
#include "state.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace zephran {

namespace {

// The most steps the display plays; a longer schedule shows evenly spaced steps of it.
constexpr std::int64_t MAXSHOWN = 500;

// The fixed busy count of every step. Through a volatile reference the compiler must
// perform every increment.
void busyCount(CALCSTATE& s) {
    volatile std::int32_t& count = s.DELAYCOUNT;
    count = 0;
    while (count <= 6000000) {
        const std::int32_t c = count;
        count = c + 1;
    }
}

} // namespace

void DEPRESSRATE(CALCSTATE& s, MainWindow& w, const DisplayPace& pace) {
    w.setBoxText(Box::Text13, "");
    if (!INPUTSACCEPTED(s, w, true))
        return;
    CALFUN(s);
    w.setBoxText(Box::Text13, TDEPRESSMINUTES(s));

    // Bar in lb of gas left: full at WT0, empty at WTEND. When the release has no fall
    // (WTEND >= WT0, at or below the end pressure) the range is widened so no setting is
    // refused; Max is set before Min unless the new Max lies below the bar's current Min.
    float hi = static_cast<float>(s.WT0);
    float lo = static_cast<float>(s.WTEND);
    if (!(lo < hi)) {
        std::swap(lo, hi);
        if (!(lo < hi))
            hi = std::nextafter(lo, HUGE_VALF);
    }
    if (hi >= w.barMin()) {
        w.setBarMax(hi);
        w.setBarMin(lo);
    } else {
        w.setBarMin(lo);
        w.setBarMax(hi);
    }

    const std::int64_t steps = STEPCOUNT(s.TDEPRESS);
    const std::int64_t shown = std::min(steps, MAXSHOWN);
    using clock = std::chrono::steady_clock;
    // A short run still lasts about two seconds, a long one no more than the cap.
    const double runSeconds = std::clamp(pace.minStepSeconds * static_cast<double>(shown),
                                         std::min(2.0, pace.maxRunSeconds), pace.maxRunSeconds);
    const auto perStep = std::chrono::duration_cast<clock::duration>(
        std::chrono::duration<double>(shown > 0 ? runSeconds / static_cast<double>(shown) : 0));
    const std::string sep = w.decimalSeparator();

    const auto show = [&](double t) {
        const auto start = clock::now();
        w.setDisplayCaption(Display::Cmdtime, NUMPLAIN(t, sep));
        w.setDisplayCaption(Display::Cmdpressure, NUMCUT(NUMSTR(PRESKGF(s.PRES)), 5));
        w.setDisplayCaption(Display::CMDTEMP, NUMCUT(NUMSTR(TEMPDEGC(s.TEMP)), 5));
        w.setBarValue(std::clamp(static_cast<float>(s.WT), lo, hi));
        w.redrawNow();
        busyCount(s);
        std::this_thread::sleep_until(start + perStep);
    };

    if (steps <= MAXSHOWN) {
        WALKSTEPS(s, [&](double t, double) { show(t); });
        return;
    }
    // Steps 0 .. steps-1 of the schedule, MAXSHOWN of them evenly spread, first and last kept.
    const double step = STEPFOR(s.TDEPRESS);
    for (std::int64_t j = 0; j < MAXSHOWN; ++j) {
        const auto i = static_cast<std::int64_t>(std::llround(
            static_cast<double>(j) * static_cast<double>(steps - 1) / double(MAXSHOWN - 1)));
        const double t = static_cast<double>(i) * step;
        STATEAT(s, t);
        show(t);
    }
}

} // namespace zephran
