// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One gas for both models: a gas of the table or a mixture, named for the vessel model, is
// also the fixed model's gas. The fixed model is an ideal gas of one k and one molecular
// weight: it takes the gas's molar mass and its ideal-gas k = cp0 / cv0 at the initial
// temperature, in place of the typed k and molecular weight. A typed k or molecular weight
// that differs from the gas's is noted, and has no other effect.

#include "model/inputs.h"
#include "vessel/case.h"
#include "vessel/fielderror.h"
#include "vessel/gas.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zephran::vessel {

struct FixedModelGas {
    IdealGasFigures figures;         // the gas's k and molecular weight
    double temperature = 0;          // K, where k was taken
    std::string note;                // the typed k or molecular weight that differ; empty if none
    std::optional<FieldError> error; // a typed k or molecular weight that is not a number
};

// The fixed model on the gas: the typed k and molecular weight texts become the gas's figures
// (their shortest texts that read back to the same numbers, with the typed decimal separator),
// the k taken at the typed temperature converted exactly (held within the temperatures of the
// gas's heat capacities, so that a temperature out of range or unreadable is refused by its own
// check). A k or molecular weight typed is checked against the gas's to the digits given: 1.4
// for a k of 1.4003 agrees, 1.3 does not. Empty for a gas the table cannot make.
std::optional<FixedModelGas> putGasOnTyped(const std::vector<Component>& gas,
                                           std::string_view gasText, TypedInputs& typed);

// Whether the typed number is `value` to the digits given: within half a unit of its last
// digit ("28" for 28.014, "1.40" for 1.4032, not "1.30" for 1.4).
bool agreesToItsDigits(std::string_view text, std::string_view decimalSeparator, double value);

} // namespace zephran::vessel
