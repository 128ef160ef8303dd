// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/release.h"
#include "model/schedule.h"
#include "model/state.h"
#include "output/commands/commandprotocol.h"
#include "output/commands/commands.h"
#include "output/forms/numforms.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace zephran {

namespace {

// The most steps the display plays; a longer schedule shows evenly spaced steps of it.
constexpr std::int64_t MAXSHOWN = 500;

// The fixed busy count of every step. Through a volatile reference the compiler must
// perform every increment. Returns the seconds it took.
double busyCount(CALCSTATE& s) {
    const auto start = std::chrono::steady_clock::now();
    volatile std::int32_t& count = s.DELAYCOUNT;
    count = 0;
    while (count <= 6000000) {
        const std::int32_t c = count;
        count = c + 1;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

Outcome DEPRESSRATE(CALCSTATE& s, CommandWindow& w, const DisplayPace& pace) {
    w.setBoxText(Box::Text13, "");
    if (Outcome read = inputsAccepted(s, w, true); !read)
        return read;
    CALFUN(s);
    w.setBoxText(Box::Text13, depressurisationMinutesText(s));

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

    const Schedule schedule(s.TDEPRESS);
    const double last = schedule.lastRow();
    if (last < 0)
        return Outcome::done();
    // Steps of the schedule shown: all of a short one, evenly spread ones of a long one.
    auto shown = static_cast<std::int64_t>(std::min(last + 1, static_cast<double>(MAXSHOWN)));
    const auto now = [&pace] {
        if (pace.now)
            return pace.now();
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
    const auto wait = [&pace](double seconds) {
        if (pace.wait)
            pace.wait(seconds);
        else
            std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    };
    const auto perStepFor = [&pace](std::int64_t n) {
        // A short run still lasts about two seconds, a long one no more than the cap.
        const double runSeconds = std::clamp(pace.minStepSeconds * static_cast<double>(n),
                                             std::min(2.0, pace.maxRunSeconds), pace.maxRunSeconds);
        return n > 0 ? runSeconds / static_cast<double>(n) : 0.0;
    };
    double perStep = perStepFor(shown);
    const std::string sep = w.decimalSeparator();

    // Shows the state at t; returns the seconds the step took before its pause.
    const auto show = [&](double t) {
        const double start = now();
        w.setDisplayCaption(Display::Cmdtime, NUMPLAIN(t, sep));
        w.setDisplayCaption(Display::Cmdpressure, cutKeepingMagnitude(NUMSTR(PRESKGF(s.PRES)), 5));
        w.setDisplayCaption(Display::CMDTEMP, cutKeepingMagnitude(NUMSTR(TEMPDEGC(s.TEMP)), 5));
        w.setBarValue(std::clamp(static_cast<float>(s.WT), lo, hi));
        w.redrawNow();
        const double drawn = now() - start;
        const double took = drawn + (pace.busyCount ? pace.busyCount(s) : busyCount(s));
        if (took < perStep)
            wait(perStep - took);
        return took;
    };
    // Step j of `shown` evenly spread over the schedule's rows 0 .. last, first and last
    // kept: every one a row of the schedule, in order, none beyond the end of the release.
    const auto timeOf = [&](std::int64_t j) {
        if (j == shown - 1)
            return schedule.timeOf(last);
        return schedule.timeOf(
            std::round(static_cast<double>(j) * last / static_cast<double>(shown - 1)));
    };

    STATEAT(s, 0);
    const double first = show(0);
    // A count too slow for the bound: as many steps as the bound leaves room for, the first
    // and the last at least.
    if (pace.maxRunSeconds > 0 && first * static_cast<double>(shown) > pace.maxRunSeconds) {
        const double room = std::floor(pace.maxRunSeconds / first);
        shown = std::min(shown, std::max<std::int64_t>(2, static_cast<std::int64_t>(room)));
        perStep = perStepFor(shown);
    }
    for (std::int64_t j = 1; j < shown; ++j) {
        const double t = timeOf(j);
        STATEAT(s, t);
        show(t);
    }
    return Outcome::done();
}

} // namespace zephran
