// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace mezurix {

enum class Category {
    Pressure, // absolute and gauge forms side by side
    Temperature,
    Length,
    Area,
    Volume,
    Mass,
    MassFlow,
    VolumeFlow,
    Density,
    Energy,
    Time,
    GasAmount, // standard gas volumes and masses of gas: needs the molecular weight
    GasFlow,   // their flows
};

// One unit: a value v of it is the amount v * factor + offset of its category's base unit
// (Pa absolute, K, m, m², m³, kg, kg/s, m³/s, kg/m³, J, s, kmol, kmol/s). A mass of gas
// (byMolecularWeight) counts kg, or kg/s: its amount is v * factor / molecular weight kmol.
struct Unit {
    std::string_view id;     // plain ASCII key, stable: "kgf/cm2g", "degF"
    std::string_view symbol; // as shown, UTF-8: "kgf/cm² g", "°F"
    std::string_view name;   // spelled out: "kilogram-force per square centimetre, gauge"
    Category category;
    double factor; // base units per one of this unit
    double offset; // base units at this unit's zero: 101325 Pa for gauge, 273.15 K for °C
    bool byMolecularWeight = false; // a mass of gas: converts with the gas's molecular weight
};

// The categories in the order the user is offered them, and their shown names.
std::span<const Category> categories();
std::string_view categoryName(Category c);

// Every unit, grouped by category; the units of one category; a unit by its id (null when
// there is none).
std::span<const Unit> allUnits();
std::span<const Unit> unitsOf(Category c);
const Unit* findUnit(std::string_view id);

// The unit spellings of ZEPHRAN's own windows and report ("Kg/Sec", "MT3", "Kgf/Cm2 g", "DegC",
// "in", "Mins"), each with the id of the unit it means; the filter finds the unit by them, whole
// and in any case.
struct Alias {
    std::string_view spelling;
    std::string_view unitId;
};
std::span<const Alias> aliases();

// Pressure and temperature have a floor at 0 of the base unit (vacuum, absolute zero).
bool hasAbsoluteZero(Category c);

// The gas categories: standard volumes and masses of gas, as amounts and flows. Their mass
// units need the gas's molecular weight (kg/kmol, ideal gas).
bool needsMolecularWeight(Category c);

// A molecular weight the conversion can use: finite and above 0.
bool usableMolecularWeight(double molecularWeight);

// The universal gas constant, J/(kmol K) (CODATA 2018, exact): 8.314462618 J/(mol K).
inline constexpr double kGasConstant = 8314.462618;

inline constexpr double kNoMolecularWeight = -1;

// The value in the base unit and back. An offset subtraction that leaves less than 1e-12 of
// the offset is taken as exactly 0: 32 °F is 0 °C, not a rounding remainder of 6E-14 °C.
// A mass of gas needs a usable molecular weight (kg/kmol); without one the result is NaN.
double toBase(double value, const Unit& u, double molecularWeight = kNoMolecularWeight);
double fromBase(double base, const Unit& u, double molecularWeight = kNoMolecularWeight);
double convert(double value, const Unit& from, const Unit& to,
               double molecularWeight = kNoMolecularWeight);

enum class Status {
    Empty, // nothing typed
    Ok,
    NotANumber,
    OutOfRange,        // too large (or too small) for a double, typed or after conversion
    BelowAbsoluteZero, // a temperature colder than 0 K
    BelowVacuum,       // an absolute pressure below 0 Pa
    NoMolecularWeight, // a mass of gas typed, and no usable molecular weight
};

// One typed value shown in every unit of its category. `values` follows unitsOf(category)
// and is filled only when status is Ok; the typed unit's own entry is the typed value.
// Without a usable molecular weight the masses of gas are NaN (not known), the standard
// volumes still convert among themselves.
struct Conversion {
    Status status = Status::Empty;
    std::vector<double> values;
};

Conversion convertAll(double value, const Unit& from, double molecularWeight = kNoMolecularWeight);

// Reads `text` (see parseNumber) and converts it.
Conversion convertTyped(std::string_view text, std::string_view decimalSeparator, const Unit& from,
                        double molecularWeight = kNoMolecularWeight);

} // namespace mezurix
