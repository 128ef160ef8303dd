// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The seven typed inputs, each once: where its text is held in TypedInputs, the box it is typed
// into, and the names the command-line program and the headings give it. Everything that lists
// the inputs (the command line's columns and options, headings, tests) takes them from here.

#include "model/inputs.h"

#include <array>
#include <string>

namespace zephran {

// The inputs in the order of their boxes (Text1 to Text6, then Text8) and of TypedInputs.
enum class Field {
    K,           // Text1
    Diameter,    // Text2
    Volume,      // Text3
    Pressure,    // Text4
    MolWt,       // Text5
    Temperature, // Text6
    Elapsed,     // Text8
};
inline constexpr int FIELDCOUNT = 7;

// The order on the screen, from the top: the temperature (Text6) stands above the molecular
// weight (Text5). The inputs are checked, typed by the window tests and given as the columns of
// zephran-cli's CSV files in this order.
inline constexpr std::array<Field, FIELDCOUNT> SCREENORDER{
    Field::K,           Field::Diameter, Field::Volume, Field::Pressure,
    Field::Temperature, Field::MolWt,    Field::Elapsed};

struct InputField {
    Field field;
    std::string TypedInputs::*text; // where the typed text is held
    Box box;                        // the main window's box it is typed into
    const char* column;             // CSV column of zephran-cli
    const char* option;             // zephran-cli's option, without the dashes
    const char* label;              // what headings call it
    const char* unit;               // its unit as the boxes' captions give it; empty for none
};

inline constexpr std::array<InputField, FIELDCOUNT> INPUTFIELDS{{
    {Field::K, &TypedInputs::k, Box::Text1, "k", "k", "ratio of the specific heats k", ""},
    {Field::Diameter, &TypedInputs::diameter, Box::Text2, "hole_in", "hole",
     "diameter of the leak hole", "in"},
    {Field::Volume, &TypedInputs::volume, Box::Text3, "volume_m3", "volume", "volume of the vessel",
     "m3"},
    {Field::Pressure, &TypedInputs::pressure, Box::Text4, "pressure_kgf_cm2_g", "pressure",
     "pressure in the vessel", "kgf/cm2 g"},
    {Field::MolWt, &TypedInputs::molwt, Box::Text5, "molecular_weight", "molecular-weight",
     "molecular weight of the gas", ""},
    {Field::Temperature, &TypedInputs::temperature, Box::Text6, "temperature_c", "temperature",
     "temperature of the gas", "degC"},
    {Field::Elapsed, &TypedInputs::elapsed, Box::Text8, "elapsed_min", "elapsed", "time elapsed",
     "min"},
}};

constexpr const InputField& inputField(Field f) { return INPUTFIELDS[static_cast<int>(f)]; }

inline std::string& fieldText(TypedInputs& in, Field f) { return in.*inputField(f).text; }
inline const std::string& fieldText(const TypedInputs& in, Field f) {
    return in.*inputField(f).text;
}

namespace detail {
constexpr bool inputFieldsInOrder() {
    for (int i = 0; i < FIELDCOUNT; ++i)
        if (static_cast<int>(INPUTFIELDS[i].field) != i)
            return false;
    return true;
}
} // namespace detail
static_assert(detail::inputFieldsInOrder(), "INPUTFIELDS follows the order of Field");

} // namespace zephran
