// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calcstate.h"

namespace zephran {

// End pressure of the release, lbf/ft2 absolute.
inline constexpr double ENDPRES = 2328.0;
// Universal gas constant, ft lbf / (lbmol degR).
inline constexpr double GASCONST = 1545.0;

// ((((0.72 x AREARATIO) x GASFACT) x KFACT) x CHOKEFACT) x TEMPFACT, in (lbf/ft2)^EXPP per s.
// 0.72 is the discharge coefficient of the hole.
double RELCOEF(const CALCSTATE& s);

// Everything of the release that does not depend on time, from the converted inputs.
void CALFUN(CALCSTATE& s);

} // namespace zephran
