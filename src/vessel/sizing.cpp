// SPDX-License-Identifier: GPL-3.0-or-later
// Sizing: the hole that brings the vessel to a target pressure within a target time, by
// root-finding on the whole vessel model, and beside it by the fixed model's closed form.

#include "vessel/vessel.h"

#include "model/factors.h"
#include "model/release.h"
#include "vessel/inputlimits.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace zephran::vessel {

namespace {

std::string num4(double x) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, 4);
    return std::string(buf, r.ptr);
}

// The time the vessel model takes to the target pressure with a hole of diameter d: the run
// ends there. Infinite when the run cannot get there (it stops on its step limit).
struct Trial {
    VesselStatus status;
    std::string message;
    double time;
};

Trial timeWith(const VesselCase& base, double target, double d) {
    VesselCase c = base;
    c.holeDiameter = d;
    c.endTime.reset();
    c.endPressure = target; // (the fixed model's law ends at its own end pressure)
    c.targetPressure = target;
    c.samples = 2;
    c.sampleTimes.clear();
    const VesselResult r = runVessel(c);
    if (r.status == VesselStatus::Ok && r.events.timeToTarget)
        return {VesselStatus::Ok, {}, *r.events.timeToTarget};
    if (r.status == VesselStatus::Ok && r.events.timeToEnd)
        return {VesselStatus::Ok, {}, *r.events.timeToEnd};
    if (r.status == VesselStatus::Failed)
        return {VesselStatus::Ok, {}, INFINITY}; // too slow to finish: the hole is too small
    return {r.status, r.message, NAN};
}

} // namespace

double sizingTargetPressure(const VesselCase& c, const SizingTarget& target) {
    if (target.pressure)
        return *target.pressure;
    // The lower of 50 % of the initial gauge pressure and 6.9 bar gauge, gauge pressures
    // counted from the back pressure.
    return c.backPressure + std::min(0.5 * (c.initialPressure - c.backPressure), 6.9e5);
}

SizingResult sizeHole(const VesselCase& c, const SizingTarget& target) {
    SizingResult out;
    const double pt = sizingTargetPressure(c, target);
    out.targetPressure = pt;
    out.targetTime = target.time;
    const auto refuse = [&](const std::string& input, const std::string& message) {
        for (HoleSize* h : {&out.vessel, &out.fixedLaw}) {
            h->status = VesselStatus::Refused;
            h->message = message;
        }
        (void)input;
        return out;
    };
    if (!(target.time > 0 && target.time <= limits::TIME.hi))
        return refuse("target-time", "the target time (target-time) must be greater than 0 s "
                                     "and at most 1e+09 s; it is " +
                                         num4(target.time) + " s");
    if (!(pt > c.backPressure && pt < c.initialPressure))
        return refuse(
            "target-pressure",
            "the target pressure (target-pressure) must be above the back pressure of " +
                num4(c.backPressure / 1e5) + " bar abs and below the initial pressure of " +
                num4(c.initialPressure / 1e5) + " bar abs; it is " + num4(pt / 1e5) + " bar abs");

    // The fixed model's closed form: PRES^EXPP = PRES0^EXPP + RELCOEF t, RELCOEF proportional
    // to the hole's area; the diameter is the one to type into the fixed model (its pi 22/7).
    {
        CALCSTATE s;
        s.KRATIO = c.k;
        s.MOLWT = c.molecularWeight;
        s.PRES0 = c.initialPressure / PA_PER_PSF;
        s.TEMP0 = c.initialTemperature / K_PER_DEGR;
        s.VOLUME = c.volume / M3_PER_FT3;
        s.HOLEAREA = 1; // ft2, for RELCOEF per unit area
        CALFUN(s);
        const double p = pt / PA_PER_PSF;
        const double needed = (std::pow(p, s.EXPP) - std::pow(s.PRES0, s.EXPP)) / target.time;
        const double area = needed / RELCOEF(s); // ft2
        HoleSize& h = out.fixedLaw;
        if (std::isfinite(area) && area > 0) {
            h.holeDiameter = std::sqrt(area / QUARTERPI) * 0.3048;
            h.timeToTarget = target.time;
        } else {
            h.status = VesselStatus::Failed;
            h.message = "the fixed model's closed form has no hole for this target";
        }
    }

    // The vessel model: the time to the target falls as the hole grows, nearly as 1/d^2;
    // regula falsi (Illinois) on ln t against ln d, from a bracket around the closed form's
    // hole widened by factors of 2.
    HoleSize& h = out.vessel;
    const VesselResult check = runVessel([&] {
        VesselCase k = c;
        k.endTime = 1e-3;
        k.samples = 2;
        return k;
    }());
    if (check.status == VesselStatus::Refused || check.status == VesselStatus::TwoPhase) {
        h.status = check.status;
        h.message = check.message;
        return out;
    }
    const double dMax = std::min(check.insideDiameter * (1 - 1e-9), limits::HOLE.hi / 1000);
    const double dMin = limits::HOLE.lo / 1000;
    const double lnT = std::log(target.time);
    const auto g = [&](double x, Trial& t) {
        ++h.runs;
        t = timeWith(c, pt, std::exp(x));
        return std::log(t.time) - lnT;
    };
    double guess = out.fixedLaw.holeDiameter > 0 ? out.fixedLaw.holeDiameter : c.holeDiameter;
    guess = std::clamp(guess, dMin, dMax);
    Trial ta{}, tb{};
    double xa = std::log(guess), ga = g(xa, ta);
    if (ta.status != VesselStatus::Ok) {
        h.status = ta.status;
        h.message = ta.message;
        return out;
    }
    double xb = xa, gb = ga;
    // Widen: a larger hole while too slow, a smaller one while too fast.
    for (int i = 0; i < 60 && (ga > 0) == (gb > 0); ++i) {
        const double step = ga > 0 ? std::log(2.0) : -std::log(2.0);
        const double limit = ga > 0 ? std::log(dMax) : std::log(dMin);
        if (xb == limit)
            break;
        xa = xb, ga = gb, ta = tb;
        xb = ga > 0 ? std::min(xb + step, limit) : std::max(xb + step, limit);
        gb = g(xb, tb);
        if (tb.status != VesselStatus::Ok) {
            h.status = tb.status;
            h.message = tb.message;
            return out;
        }
    }
    if ((ga > 0) == (gb > 0) || std::isnan(ga) || std::isnan(gb)) {
        h.status = VesselStatus::Failed;
        h.message = gb > 0 ? "no hole up to the inside diameter of " +
                                 num4(check.insideDiameter * 1000) +
                                 " mm brings the vessel to the target pressure within the target "
                                 "time"
                           : "even a hole of " + num4(dMin * 1000) +
                                 " mm brings the vessel to the target pressure within the target "
                                 "time";
        return out;
    }
    int side = 0;
    for (int i = 0; i < 100; ++i) {
        if (std::isinf(ga) || std::isinf(gb)) {
            // No slope from an infinite end: bisect.
            const double xm = (xa + xb) / 2;
            Trial tm;
            const double gm = g(xm, tm);
            ((gm > 0) == (ga > 0) ? xa : xb) = xm;
            ((gm > 0) == (ga > 0) ? ga : gb) = gm;
            continue;
        }
        const double xm = xb - gb * (xb - xa) / (gb - ga);
        Trial tm;
        const double gm = g(xm, tm);
        if (tm.status != VesselStatus::Ok) {
            h.status = tm.status;
            h.message = tm.message;
            return out;
        }
        if (std::fabs(gm) < 1e-7 || std::fabs(xb - xa) < 1e-10) {
            xb = xm, gb = gm;
            break;
        }
        if ((gm > 0) == (gb > 0)) {
            xb = xm, gb = gm;
            if (side == -1)
                ga /= 2;
            side = -1;
        } else {
            xa = xb, ga = gb;
            xb = xm, gb = gm;
            side = +1;
        }
    }
    h.holeDiameter = std::exp(xb);
    h.timeToTarget = std::exp(gb + lnT);
    return out;
}

} // namespace zephran::vessel
