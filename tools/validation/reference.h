// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Independent references for the validation of the release model (docs/validation.md):
//  - common.h       the program's constants, exact conversion factors, the typed inputs and
//                   the program's own state for them;
//  - ode.h          a Runge-Kutta integration of the model's differential equation and the
//                   cases of the integration table;
//  - unitfactors.h  the closed form with exchangeable unit factors;
//  - literature.h   the textbook choked-flow equation, the choked discharge of a vessel in
//                   closed form and the literature cases built on it (the reference table);
//  - blowdown.h     the nitrogen blowdown run of Haque et al. (1992) converted to the
//                   program's inputs, its measured series, and small property helpers
//                   (Peng-Robinson compressibility, wall heat capacity).
//
// Standard library and the model only: used by tools/validation (which prints every number
// of the document) and by tests/model/tst_validation_*.cpp. Nothing here changes or
// re-implements src/: the program's values always come from convertInputs, CALFUN and
// STATEAT themselves.

#include "blowdown.h"
#include "common.h"
#include "literature.h"
#include "ode.h"
#include "unitfactors.h"
