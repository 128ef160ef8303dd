// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The binary interaction parameters k_ij of the Peng-Robinson equation for the pairs of the
// gas table's components, for the mixing rule a = sum_i sum_j x_i x_j (1 - k_ij) sqrt(a_i a_j).
//
// The values are those fitted to the equation by Knapp, Doering, Oellrich, Ploecker and
// Prausnitz, "Vapor-Liquid Equilibria for Mixtures of Low Boiling Substances", DECHEMA
// Chemistry Data Series VI (Frankfurt, 1982), as the ChemSep database of Peng-Robinson
// parameters (Kooijman and Taylor) carries them with the volume's page of each pair. Pairs the
// volume gives no value for are 0: every pair with helium; hydrogen with oxygen and with
// argon; oxygen with methane, ethane, propane, n-butane and carbon dioxide; argon with ethane,
// propane, n-butane and carbon dioxide.

#include <string_view>

namespace zephran::vessel {

// k_ij of two table names ("air" is not a component: see airComposition()); symmetric, 0 for
// a component with itself, for a pair without a published value and for an unknown name.
double interactionParameter(std::string_view a, std::string_view b);

// Whether the pair has a published value (a pair with itself has none).
bool interactionPublished(std::string_view a, std::string_view b);

} // namespace zephran::vessel
