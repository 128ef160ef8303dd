// SPDX-License-Identifier: GPL-3.0-or-later
#include "vessel/fire.h"

#include "vessel/fielderror.h"

#include <cmath>
#include <vector>

namespace zephran::vessel {

namespace {

bool fraction(double x) { return std::isfinite(x) && x > 0 && x <= 1; }

// The root of the increasing f on [lo, hi], f(lo) <= 0 <= f(hi): bisection to the last bit.
template <class F> double increasingRoot(F f, double lo, double hi) {
    for (int i = 0; i < 200; ++i) {
        const double mid = lo + (hi - lo) / 2;
        if (mid <= lo || mid >= hi)
            break;
        (f(mid) < 0 ? lo : hi) = mid;
    }
    return lo + (hi - lo) / 2;
}

// The presets' surface and flame: a black flame (EN 1991-1-2:2002, 3.1(6), the emissivity of
// the fire 1.0), the convection of the hydrocarbon fire (EN 1991-1-2:2002, 3.2.3(1), 50
// W/(m2 K)), and a carbon-steel surface (EN 1993-1-2:2005, 2.2(2), the surface emissivity of
// carbon steel 0.7), absorbing as it emits (a grey surface, Kirchhoff's law). The flame
// temperature of each preset is the one that gives its published heat load at the cold wall.
constexpr FireParameters PRESET_SURFACE{1.0, FIRE_COLD_WALL, 50, 0.7, 0.7};

// The published incident heat loads, W/m2:
// - pool: the global average heat load of a pool fire, 100 kW/m2, and its local peak,
//   150 kW/m2 (Scandpower Risk Management AS, Guidelines for the Protection of Pressurised
//   Systems Exposed to Fire, report 27.207.291/R1, version 2, 31 March 2004, section 4.6);
// - jet: the two heat loads NORSOK S-001 sets for a jet fire by its leak rate, 250 kW/m2 and
//   350 kW/m2 (as quoted by Stolen and Mikalsen, Heat flux in jet fires, Nordic Fire & Safety
//   Days, Trondheim, 2018): "jet" takes the lower as the jet fire's average, "jet-peak" the
//   higher as its local peak.
struct PublishedLoad {
    const char* name;
    double flux;
};
constexpr PublishedLoad PUBLISHED[] = {
    {"pool", 100e3}, {"pool-peak", 150e3}, {"jet", 250e3}, {"jet-peak", 350e3}};

const std::vector<FirePreset>& presets() {
    static const std::vector<FirePreset> table = [] {
        std::vector<FirePreset> t;
        for (const PublishedLoad& l : PUBLISHED)
            t.push_back({l.name, l.flux, *fireFromIncidentFlux(l.flux, PRESET_SURFACE)});
        return t;
    }();
    return table;
}

} // namespace

std::string fireError(const FireParameters& p) {
    if (!fraction(p.flameEmissivity))
        return "the flame emissivity must be greater than 0 and at most 1; it is " +
               numberText(p.flameEmissivity);
    if (!(p.flameTemperature >= FIRE_COLD_WALL && p.flameTemperature <= FIRE_MAX_FLAME_TEMPERATURE))
        return "the flame temperature must be at least " + numberText(FIRE_COLD_WALL) +
               " K and at most " + numberText(FIRE_MAX_FLAME_TEMPERATURE) + " K; it is " +
               numberText(p.flameTemperature) + " K";
    if (!(p.convection >= 0 && p.convection <= 1000))
        return "the flame's convection coefficient must be at least 0 W/(m2 K) and at most 1000 "
               "W/(m2 K); it is " +
               numberText(p.convection) + " W/(m2 K)";
    if (!fraction(p.absorptivity))
        return "the surface absorptivity must be greater than 0 and at most 1; it is " +
               numberText(p.absorptivity);
    if (!fraction(p.surfaceEmissivity))
        return "the surface emissivity must be greater than 0 and at most 1; it is " +
               numberText(p.surfaceEmissivity);
    return {};
}

double incidentFlux(const FireParameters& p, double tw) {
    const double tf2 = p.flameTemperature * p.flameTemperature;
    return p.absorptivity * p.flameEmissivity * STEFAN_BOLTZMANN * tf2 * tf2 +
           p.convection * (p.flameTemperature - tw);
}

double netFlux(const FireParameters& p, double tw) {
    const double tw2 = tw * tw;
    return incidentFlux(p, tw) - p.surfaceEmissivity * STEFAN_BOLTZMANN * tw2 * tw2;
}

double equilibriumTemperature(const FireParameters& p) {
    if (!fireError(p).empty())
        return std::nan("");
    // netFlux falls with tw; it is positive at 0 and -h T_hi <= 0 at T_hi, where the surface's
    // emission alone equals the incident flux at 0.
    const double hi = std::pow(incidentFlux(p, 0) / (p.surfaceEmissivity * STEFAN_BOLTZMANN), 0.25);
    return increasingRoot([&](double t) { return -netFlux(p, t); }, 0.0, hi);
}

std::optional<FireParameters> fireFromIncidentFlux(double flux, const FireParameters& like) {
    if (!fireError(like).empty() || !std::isfinite(flux))
        return std::nullopt;
    FireParameters p = like;
    const auto excess = [&](double tf) {
        p.flameTemperature = tf;
        return incidentFlux(p, FIRE_COLD_WALL) - flux;
    };
    if (excess(FIRE_COLD_WALL) > 0 || excess(FIRE_MAX_FLAME_TEMPERATURE) < 0)
        return std::nullopt;
    const double tf = increasingRoot(excess, FIRE_COLD_WALL, FIRE_MAX_FLAME_TEMPERATURE);
    p.flameTemperature = tf;
    return p;
}

const FirePreset* findFirePreset(std::string_view name) {
    for (const FirePreset& f : presets())
        if (name == f.name)
            return &f;
    return nullptr;
}

std::string firePresetNames() {
    std::string out;
    for (const FirePreset& f : presets())
        out += (out.empty() ? "" : ", ") + std::string(f.name);
    return out;
}

} // namespace zephran::vessel
