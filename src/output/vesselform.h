// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The VESSEL MODEL window's form as texts: each field by the command line's option name, its
// label, unit and what an empty text means; and the reading of those texts into a vessel case,
// every field checked on its own so that the window can show each bad field's message beside
// it as the user types.

#include "vessel.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace zephran {

struct VesselFormField {
    const char* option;      // the command line's option without the dashes; "mdmt" is the
                             // window's own (the minimum design metal temperature)
    const char* label;       // as the form and the picture's heading name it
    const char* unit;        // empty for none
    const char* defaultText; // the text a new form (and RESET) puts in; empty for none
    const char* emptyMeans;  // what an empty text stands for, for the heading
};

// The fields of the form, in the form's order.
extern const std::array<VesselFormField, 19> VESSEL_FORM_FIELDS;

const VesselFormField* vesselFormField(std::string_view option);

struct VesselForm {
    // Set when every text was accepted: the case (the seven inputs' case with the texts
    // applied, its target pressure the sizing's), the sizing target and the MDMT (degC).
    std::optional<vessel::VesselCase> vesselCase;
    vessel::SizingTarget sizing;
    std::optional<double> mdmt;
    // One message per refused text, naming the input and its allowed range.
    std::vector<vessel::FieldError> errors;
};

// Reads the form's texts (by option name; a missing text is an empty one) onto `base`, the
// case of the seven inputs. Numbers are read with the decimal point, or with the given
// regional separator.
VesselForm readVesselForm(const vessel::VesselCase& base, const vessel::OptionTexts& texts,
                          std::string_view decimalSeparator = ".");

// The default target of the sizing for the case: the lower of 50 % of the initial pressure
// above the back pressure and 6.9 bar above the back pressure, Pa absolute.
double defaultTargetPressure(const vessel::VesselCase& c);

} // namespace zephran
