// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The vessel model: the blowdown of a gas-filled vessel through a hole, with the energy of the
// gas balanced against a lumped steel (or aluminium) wall, flow that is choked and then
// subsonic against a back pressure, and the gas either ideal (k and molecular weight) or a
// Peng-Robinson real gas from a table of common gases and their mixtures. It stands beside
// the fixed release model of src/model, which it does not change; it is a second, labelled
// answer. Standard library and Boost.Odeint only (no Qt).
//
// This header is the model's entry: runVessel. Its public parts have headers of their own,
// each included where it is used:
//
//   vessel/case.h        VesselCase and its enums
//   vessel/result.h      VesselResult, its series and events, statusName
//   vessel/fielderror.h  FieldError, the one shape of the model's errors
//   vessel/sizing.h      sizeHole(case, target): the hole that reaches a target pressure in a
//                        target time, with the vessel model and the fixed model's closed form
//   vessel/adapter.h     caseFromRecord, caseFromTyped: a case from the fixed model's inputs
//   vessel/options.h     VESSEL_OPTIONS and caseFromTexts: a case from option texts
//   vessel/gas.h         the gas table (gasNames, compressibility) and the Gas interface
//
// The parts runVessel is made of, internal to src/vessel (the tests look at them too):
// vessel/checks.h, vessel/geometry.h, vessel/balances.h, vessel/blowdown.h.

#include "vessel/case.h"
#include "vessel/result.h"

#include <stop_token>

namespace zephran::vessel {

// One blowdown. Never throws for a bad case and never returns NaN in an Ok result; every
// input is checked first (status Refused, the message naming the input and its range).
// `stop` is looked at between the steps: once a stop is requested the run ends with the
// status Cancelled and no figures.
VesselResult runVessel(const VesselCase& c, std::stop_token stop = {});

} // namespace zephran::vessel
