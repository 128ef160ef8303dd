// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The heat a fire puts into an exposed wall: the Stefan-Boltzmann form of the fire's heat flux
// into a surface at temperature T_w,
//
//   q(T_w) = alpha eps_f sigma T_f^4 + h_f (T_f - T_w) - eps_s sigma T_w^4,
//
// the flame radiation the surface absorbs, the convection from the flame's gases (taken at the
// flame temperature) and the surface's own emission. The fire is set by its parameters, not
// computed from the size of a pool or a jet: no flame geometry, no view factors.

#include <optional>
#include <string>
#include <string_view>

namespace zephran::vessel {

// The Stefan-Boltzmann constant, W/(m2 K4) (CODATA 2018, exact in the SI since 2019).
inline constexpr double STEFAN_BOLTZMANN = 5.670374419e-8;
// The cold wall the published heat loads refer to, K (20 degC).
inline constexpr double FIRE_COLD_WALL = 293.15;
// The hottest flame accepted, K.
inline constexpr double FIRE_MAX_FLAME_TEMPERATURE = 3000;

struct FireParameters {
    double flameEmissivity;   // eps_f, greater than 0 and at most 1
    double flameTemperature;  // T_f, K, from FIRE_COLD_WALL to FIRE_MAX_FLAME_TEMPERATURE
    double convection;        // h_f, W/(m2 K), 0 to 1000
    double absorptivity;      // alpha of the exposed surface, greater than 0 and at most 1
    double surfaceEmissivity; // eps_s of the exposed surface, greater than 0 and at most 1
};

// Why p is not a fire, in one sentence naming the parameter and its range; "" when it is one.
std::string fireError(const FireParameters& p);

// The heat flux the fire brings to a surface at tw (K), W/m2: absorbed radiation and
// convection, alpha eps_f sigma T_f^4 + h_f (T_f - T_w), without the surface's own emission.
// At tw = FIRE_COLD_WALL it is the incident heat load the guidelines publish.
double incidentFlux(const FireParameters& p, double tw);
// The net heat flux into a surface at tw (K), W/m2: incidentFlux less eps_s sigma T_w^4.
double netFlux(const FireParameters& p, double tw);
// The surface temperature (K) at which the net flux vanishes: the wall that neither takes nor
// gives heat, the highest an exposed wall can reach. NaN for parameters fireError refuses.
double equilibriumTemperature(const FireParameters& p);

// A fire of the incident heat load `flux` (W/m2, at the cold wall) with the emissivities,
// absorptivity and convection of `like`: its flame temperature solved so that
// incidentFlux(result, FIRE_COLD_WALL) == flux. Empty when `like` is refused or no flame from
// the cold wall's temperature to FIRE_MAX_FLAME_TEMPERATURE gives that load.
std::optional<FireParameters> fireFromIncidentFlux(double flux, const FireParameters& like);

// A named fire: "pool", "pool-peak", "jet", "jet-peak".
struct FirePreset {
    const char* name;
    double incidentFlux; // W/m2 at the cold wall, the published heat load
    FireParameters parameters;
};
// The preset of this name; nullptr when there is none.
const FirePreset* findFirePreset(std::string_view name);
// The names, comma-separated, for messages and help.
std::string firePresetNames();

} // namespace zephran::vessel
