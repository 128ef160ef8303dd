// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/calcstate.h"
#include "model/factors.h"

namespace zephran {

// ((((DISCHARGECOEF x AREARATIO) x GASFACT) x KFACT) x CHOKEFACT) x TEMPFACT, in
// (lbf/ft2)^EXPP per s.
double RELCOEF(const CALCSTATE& s);

// Everything of the release that does not depend on time, from the converted inputs.
void CALFUN(CALCSTATE& s);

} // namespace zephran
