// SPDX-License-Identifier: GPL-3.0-or-later
#include "vessel/interaction.h"

#include <array>

namespace zephran::vessel {

namespace {

struct Pair {
    std::string_view a, b;
    double k;
    int page; // of the DECHEMA volume
};

// Knapp et al. (1982), by page; 25 of the 45 pairs of the table's ten components.
constexpr std::array<Pair, 25> PAIRS{{
    {"hydrogen", "nitrogen", 0.0711, 210},
    {"hydrogen", "methane", -0.0044, 225},
    {"hydrogen", "ethane", -0.0781, 235},
    {"hydrogen", "carbon-dioxide", -0.1622, 242},
    {"hydrogen", "propane", -0.1311, 245},
    {"hydrogen", "n-butane", -0.3970, 247},
    {"nitrogen", "argon", -0.0004, 271},
    {"nitrogen", "oxygen", -0.0159, 277},
    {"nitrogen", "methane", 0.0289, 285},
    {"nitrogen", "ethane", 0.0533, 302},
    {"nitrogen", "carbon-dioxide", -0.0122, 312},
    {"nitrogen", "propane", 0.0878, 322},
    {"nitrogen", "n-butane", 0.0711, 333},
    {"oxygen", "argon", 0.0089, 362},
    {"argon", "methane", 0.0152, 364},
    {"methane", "ethane", -0.0059, 390},
    {"methane", "carbon-dioxide", 0.0978, 399},
    {"methane", "propane", 0.0119, 413},
    {"methane", "n-butane", 0.0185, 425},
    {"ethane", "carbon-dioxide", 0.1300, 527},
    {"ethane", "propane", 0.0011, 539},
    {"ethane", "n-butane", 0.0089, 544},
    {"propane", "carbon-dioxide", 0.1315, 589},
    {"propane", "n-butane", 0.0033, 666},
    {"n-butane", "carbon-dioxide", 0.1352, 607},
}};

const Pair* find(std::string_view a, std::string_view b) {
    for (const Pair& p : PAIRS)
        if ((p.a == a && p.b == b) || (p.a == b && p.b == a))
            return &p;
    return nullptr;
}

} // namespace

double interactionParameter(std::string_view a, std::string_view b) {
    const Pair* p = find(a, b);
    return p ? p->k : 0.0;
}

bool interactionPublished(std::string_view a, std::string_view b) { return find(a, b) != nullptr; }

} // namespace zephran::vessel
