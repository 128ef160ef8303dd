// SPDX-License-Identifier: GPL-3.0-or-later
// The vessel model's entry point on arbitrary cases: the seven texts and the option texts
// read as the command line reads them, or the case's numbers set directly (NaN, infinities,
// zero and negative values among them). Checked on every run:
// - a typed text or an option text refused has a message of bounded length;
// - a refused case names its input and has a message, and no series;
// - every other status has a message unless it is ok;
// - every result but a refused or cancelled one has finite numbers only (the series, the
//   events, the energy account, the geometry: all that is printed);
// - an ok result has times in order, gas left falling, and its mass balance closed within 1e-9;
// - sizing returns a status; its target and every hole and time it gives are finite, a found
//   hole positive and its time to the target within the sizing's tolerance of the target time.

#include "vessel/adapter.h"
#include "vessel/case.h"
#include "vessel/checks.h"
#include "vessel/fielderror.h"
#include "vessel/options.h"
#include "vessel/result.h"
#include "vessel/sizing.h"
#include "vessel/vessel.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdlib>
#include <string>

using namespace zephran::vessel;

namespace {

void check(bool ok) {
    if (!ok)
        std::abort();
}

void checkResult(const VesselResult& r) {
    if (r.status == VesselStatus::Refused) {
        check(!r.input.empty() && !r.message.empty() && r.series.empty());
        return;
    }
    check(r.status == VesselStatus::Ok || !r.message.empty());
    if (r.status == VesselStatus::Cancelled)
        return;
    // Every figure that is printed, the series' and the events', is a finite number.
    check(allFinite(r));
    double last = -1, mass = INFINITY;
    for (const Sample& s : r.series) {
        check(s.time > last);
        check(s.gasMass <= mass * (1 + 1e-12));
        last = s.time, mass = s.gasMass;
    }
    if (r.status == VesselStatus::Ok) {
        check(!r.series.empty());
        const VesselEvents& e = r.events;
        check(std::isfinite(e.massReleased) && std::isfinite(e.peakRate));
        check(std::fabs(e.massReleased + r.series.back().gasMass - e.initialMass) <=
              1e-9 * e.initialMass);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    VesselCase c;
    if (in.ConsumeBool()) {
        // The texts, as the command line takes them.
        zephran::TypedInputs t;
        for (std::string* s : {&t.k, &t.diameter, &t.volume, &t.pressure, &t.molwt, &t.temperature})
            *s = in.ConsumeRandomLengthString(12);
        if (const auto e = checkTyped(t))
            check(!e->option.empty() && !e->message.empty() && e->message.size() < 400);
        c = caseFromTyped(t);
        OptionTexts texts;
        const int n = in.ConsumeIntegralInRange(0, 8);
        for (int i = 0; i < n; ++i) {
            const VesselOption& o = VESSEL_OPTIONS[in.ConsumeIntegralInRange<std::size_t>(
                0, VESSEL_OPTIONS.size() - 1)];
            texts[o.name] = in.ConsumeRandomLengthString(24);
        }
        const CaseFromTexts r = caseFromTexts(c, texts, in.ConsumeBool());
        if (!r.vesselCase) {
            check(!r.errors.empty());
            for (const FieldError& e : r.errors) // the typed texts echoed cut
                check(!e.message.empty() && e.message.size() < 600);
            return 0;
        }
        c = *r.vesselCase;
    } else {
        // The numbers themselves.
        const auto x = [&] { return in.ConsumeFloatingPoint<double>(); };
        c.gasModel = in.ConsumeBool() ? GasModel::Ideal : GasModel::PengRobinson;
        const char* names[] = {"nitrogen", "methane", "hydrogen", "carbon-dioxide",
                               "propane",  "air",     "helium",   "n-butane",
                               "argon",    "ethane",  "oxygen",   "neon"};
        const int parts = in.ConsumeIntegralInRange(0, 3);
        for (int i = 0; i < parts; ++i)
            c.components.push_back({names[in.ConsumeIntegralInRange(0, 11)], x()});
        c.k = x(), c.molecularWeight = x(), c.volume = x();
        c.insideDiameter = in.ConsumeBool() ? 0 : x();
        c.lengthToDiameter = x();
        c.heads = in.ConsumeBool() ? Heads::Flat : Heads::Elliptical;
        c.orientation = in.ConsumeBool() ? Orientation::Vertical : Orientation::Horizontal;
        c.wallThickness = x();
        c.wallMaterial = static_cast<WallMaterial>(in.ConsumeIntegralInRange(0, 3));
        c.wallDensity = x(), c.wallHeatCapacity = x();
        c.outsideCoefficient = x();
        if (in.ConsumeBool())
            c.insideCoefficient = x();
        if (in.ConsumeBool())
            c.ambientTemperature = x();
        c.initialPressure = x(), c.initialTemperature = x();
        c.holeDiameter = x(), c.dischargeCoefficient = x(), c.backPressure = x();
        if (in.ConsumeBool())
            c.endPressure = x();
        if (in.ConsumeBool())
            c.endTime = x();
        if (in.ConsumeBool())
            c.targetPressure = x();
    }
    c.samples = in.ConsumeIntegralInRange(2, 600);
    checkResult(runVessel(c));
    if (in.ConsumeBool()) {
        SizingTarget t;
        t.time = in.ConsumeFloatingPoint<double>();
        const SizingResult s = sizeHole(c, t);
        for (const HoleSize* h : {&s.vessel, &s.fixedLaw}) {
            check(h->status == VesselStatus::Ok || !h->message.empty());
            check(h->runs <= SIZING_RUNS);
            if (h->status != VesselStatus::Refused)
                check(std::isfinite(s.targetPressure) && std::isfinite(s.targetTime));
            if (h->status == VesselStatus::Ok)
                check(std::isfinite(h->holeDiameter) && h->holeDiameter > 0 &&
                      std::isfinite(h->timeToTarget));
        }
        if (s.vessel.status == VesselStatus::Ok)
            check(std::fabs(std::log(s.vessel.timeToTarget / s.targetTime)) < SIZING_TOLERANCE);
    }
    return 0;
}
