// SPDX-License-Identifier: GPL-3.0-or-later
#include "converter/units.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "converter/numbertext.h"

namespace mezurix {

namespace {

// The exact definitions everything below is built from.
constexpr double kInch = 0.0254;      // 1 in = 0.0254 m (international yard and pound, 1959)
constexpr double kFoot = 12 * kInch;  // 1 ft = 12 in = 0.3048 m
constexpr double kPound = 0.45359237; // 1 lb = 0.45359237 kg (international yard and pound, 1959)
constexpr double kGravity = 9.80665;  // standard acceleration of gravity, m/s² (3rd CGPM, 1901)
constexpr double kPoundForce = kPound * kGravity; // 1 lbf = 4.4482216152605 N
constexpr double kKilogramForce = kGravity;       // 1 kgf = 9.80665 N
constexpr double kAtmosphere = 101325;            // standard atmosphere, Pa (10th CGPM, 1954)
constexpr double kUsGallon = 231 * kInch * kInch * kInch; // 231 in³ = 0.003785411784 m³
constexpr double kRankine = 5.0 / 9.0;                    // 1 °R = 1 °F step = 5/9 K
constexpr double kMinute = 60;
constexpr double kHour = 3600;
constexpr double kDay = 86400;
constexpr double kPsi = kPoundForce / (kInch * kInch); // 6894.757293168… Pa

// Kilomoles of an ideal gas in 1 m³ at the pressure p (Pa) and temperature t (K): p / (R t).
constexpr double kmolPerCubicMetre(double p, double t) { return p / (kGasConstant * t); }

// The reference conditions of the standard gas volumes.
// normal cubic metre: 0 °C, 101.325 kPa; 1 Nm³ = 0.044615033406… kmol
constexpr double kNormalCubicMetre = kmolPerCubicMetre(kAtmosphere, 273.15);
// standard cubic metre: 15 °C, 101.325 kPa; 1 Sm³ = 0.042292543379… kmol
constexpr double kStandardCubicMetre = kmolPerCubicMetre(kAtmosphere, 288.15);
// standard cubic foot: 60 °F (288.705… K), 14.696 psia (101325.35… Pa); 1 scf = 0.0011952911061…
// kmol
constexpr double kStandardCubicFoot =
    kFoot * kFoot * kFoot * kmolPerCubicMetre(14.696 * kPsi, (60 + 459.67) * kRankine);

using C = Category;

constexpr std::array kCategories = {
    C::Pressure,   C::Temperature, C::Length,  C::Area,    C::Volume, C::Mass, C::MassFlow,
    C::VolumeFlow, C::GasAmount,   C::GasFlow, C::Density, C::Energy, C::Time,
};

// Every unit, grouped by category, each category's base unit first.
constexpr std::array kUnits = {
    // Pressure; base Pa absolute. Gauge forms count from the standard atmosphere.
    Unit{"Pa", "Pa", "pascal", C::Pressure, 1, 0},                          // 1 N/m²
    Unit{"kPa", "kPa", "kilopascal", C::Pressure, 1e3, 0},                  // 1000 Pa
    Unit{"MPa", "MPa", "megapascal", C::Pressure, 1e6, 0},                  // 10⁶ Pa
    Unit{"bar", "bar", "bar, absolute", C::Pressure, 1e5, 0},               // 10⁵ Pa
    Unit{"mbar", "mbar", "millibar, absolute", C::Pressure, 1e2, 0},        // 100 Pa
    Unit{"atm", "atm", "standard atmosphere", C::Pressure, kAtmosphere, 0}, // 101325 Pa
    // 1 psi = 1 lbf/in² = 0.45359237 kg × 9.80665 m/s² / (0.0254 m)² = 6894.757293168… Pa
    Unit{"psi", "psi", "pound-force per square inch, absolute", C::Pressure,
         kPoundForce / (kInch * kInch), 0},
    // 1 kgf/cm² = 9.80665 N / 10⁻⁴ m² = 98066.5 Pa (the technical atmosphere)
    Unit{"kgf/cm2", "kgf/cm²", "kilogram-force per square centimetre, absolute", C::Pressure,
         kKilogramForce / 1e-4, 0},
    // 1 lbf/ft² = 4.4482216152605 N / (0.3048 m)² = 47.880258980… Pa
    Unit{"lbf/ft2", "lbf/ft²", "pound-force per square foot, absolute", C::Pressure,
         kPoundForce / (kFoot * kFoot), 0},
    // conventional millimetre of mercury: 13595.1 kg/m³ × 9.80665 m/s² × 0.001 m = 133.322387415 Pa
    Unit{"mmHg", "mmHg", "millimetre of mercury (conventional)", C::Pressure,
         13595.1 * kGravity * 0.001, 0},
    // conventional inch of water: 1000 kg/m³ × 9.80665 m/s² × 0.0254 m = 249.08891 Pa
    Unit{"inH2O", "inH₂O", "inch of water (conventional)", C::Pressure, 1000 * kGravity* kInch, 0},
    // gauge: absolute Pa = gauge value × factor + 101325 Pa
    Unit{"barg", "barg", "bar, gauge", C::Pressure, 1e5, kAtmosphere},
    Unit{"psig", "psig", "pound-force per square inch, gauge", C::Pressure,
         kPoundForce / (kInch * kInch), kAtmosphere},
    Unit{"kgf/cm2g", "kgf/cm² g", "kilogram-force per square centimetre, gauge", C::Pressure,
         kKilogramForce / 1e-4, kAtmosphere},

    // Temperature; base K. K = value × factor + offset.
    Unit{"K", "K", "kelvin", C::Temperature, 1, 0},
    Unit{"degC", "°C", "degree Celsius", C::Temperature, 1, 273.15}, // K = °C + 273.15
    // K = (°F + 459.67) × 5/9
    Unit{"degF", "°F", "degree Fahrenheit", C::Temperature, kRankine, 459.67 * kRankine},
    Unit{"degR", "°R", "degree Rankine", C::Temperature, kRankine, 0}, // K = °R × 5/9

    // Length; base m.
    Unit{"m", "m", "metre", C::Length, 1, 0},
    Unit{"cm", "cm", "centimetre", C::Length, 0.01, 0},  // 0.01 m
    Unit{"mm", "mm", "millimetre", C::Length, 0.001, 0}, // 0.001 m
    Unit{"in", "in", "inch", C::Length, kInch, 0},       // 0.0254 m
    Unit{"ft", "ft", "foot", C::Length, kFoot, 0},       // 12 in = 0.3048 m

    // Area; base m².
    Unit{"m2", "m²", "square metre", C::Area, 1, 0},
    Unit{"cm2", "cm²", "square centimetre", C::Area, 1e-4, 0},   // (0.01 m)²
    Unit{"in2", "in²", "square inch", C::Area, kInch* kInch, 0}, // 0.00064516 m²
    Unit{"ft2", "ft²", "square foot", C::Area, kFoot* kFoot, 0}, // 0.09290304 m²

    // Volume; base m³.
    Unit{"m3", "m³", "cubic metre", C::Volume, 1, 0},
    Unit{"L", "L", "litre", C::Volume, 0.001, 0},                           // 1 dm³
    Unit{"ft3", "ft³", "cubic foot", C::Volume, kFoot* kFoot* kFoot, 0},    // 0.028316846592 m³
    Unit{"USgal", "US gal", "US liquid gallon", C::Volume, kUsGallon, 0},   // 231 in³
    Unit{"impgal", "imp gal", "imperial gallon", C::Volume, 4.54609e-3, 0}, // 4.54609 L (1985)
    // oil barrel: 42 US gal = 0.158987294928 m³
    Unit{"bbl", "bbl", "barrel (petroleum, 42 US gal)", C::Volume, 42 * kUsGallon, 0},

    // Mass; base kg.
    Unit{"kg", "kg", "kilogram", C::Mass, 1, 0},
    Unit{"g", "g", "gram", C::Mass, 0.001, 0},                                  // 0.001 kg
    Unit{"lb", "lb", "pound (avoirdupois)", C::Mass, kPound, 0},                // 0.45359237 kg
    Unit{"t", "t", "tonne", C::Mass, 1000, 0},                                  // 1000 kg
    Unit{"shortton", "short ton", "short ton (US)", C::Mass, 2000 * kPound, 0}, // 2000 lb

    // Mass flow; base kg/s.
    Unit{"kg/s", "kg/s", "kilogram per second", C::MassFlow, 1, 0},
    Unit{"kg/h", "kg/h", "kilogram per hour", C::MassFlow, 1 / kHour, 0}, // 1 kg / 3600 s
    Unit{"lb/s", "lb/s", "pound per second", C::MassFlow, kPound, 0},     // 0.45359237 kg/s
    Unit{"lb/h", "lb/h", "pound per hour", C::MassFlow, kPound / kHour,
         0},                                                          // 0.45359237 kg / 3600 s
    Unit{"t/d", "t/d", "tonne per day", C::MassFlow, 1000 / kDay, 0}, // 1000 kg / 86400 s

    // Volumetric flow; base m³/s.
    Unit{"m3/s", "m³/s", "cubic metre per second", C::VolumeFlow, 1, 0},
    Unit{"m3/h", "m³/h", "cubic metre per hour", C::VolumeFlow, 1 / kHour, 0}, // 1 m³ / 3600 s
    // 0.028316846592 m³ / 60 s
    Unit{"ft3/min", "ft³/min", "cubic foot per minute", C::VolumeFlow,
         kFoot* kFoot* kFoot / kMinute, 0},
    Unit{"L/min", "L/min", "litre per minute", C::VolumeFlow, 0.001 / kMinute,
         0}, // 0.001 m³ / 60 s
    // 231 in³ / 60 s
    Unit{"USgpm", "US gpm", "US gallon per minute", C::VolumeFlow, kUsGallon / kMinute, 0},

    // Gas amount; base kmol. Standard volumes of an ideal gas at their reference conditions;
    // a mass of gas is its kg divided by the molecular weight (kg/kmol).
    Unit{"kmol", "kmol", "kilomole", C::GasAmount, 1, 0},
    Unit{"Nm3", "Nm³", "normal cubic metre (0 °C, 101.325 kPa)", C::GasAmount, kNormalCubicMetre,
         0},
    Unit{"Sm3", "Sm³", "standard cubic metre (15 °C, 101.325 kPa)", C::GasAmount,
         kStandardCubicMetre, 0},
    Unit{"scf", "scf", "standard cubic foot (60 °F, 14.696 psia)", C::GasAmount, kStandardCubicFoot,
         0},
    Unit{"MMscf", "MMscf", "million standard cubic feet", C::GasAmount, 1e6 * kStandardCubicFoot,
         0},
    Unit{"gas:kg", "kg", "kilogram of gas", C::GasAmount, 1, 0, true},
    Unit{"gas:lb", "lb", "pound of gas", C::GasAmount, kPound, 0, true}, // 0.45359237 kg
    Unit{"gas:t", "t", "tonne of gas", C::GasAmount, 1000, 0, true},     // 1000 kg

    // Gas flow; base kmol/s.
    Unit{"kmol/h", "kmol/h", "kilomole per hour", C::GasFlow, 1 / kHour, 0},
    Unit{"Nm3/h", "Nm³/h", "normal cubic metre per hour", C::GasFlow, kNormalCubicMetre / kHour, 0},
    Unit{"Sm3/h", "Sm³/h", "standard cubic metre per hour", C::GasFlow, kStandardCubicMetre / kHour,
         0},
    Unit{"Sm3/d", "Sm³/d", "standard cubic metre per day", C::GasFlow, kStandardCubicMetre / kDay,
         0},
    Unit{"scf/h", "scf/h", "standard cubic foot per hour", C::GasFlow, kStandardCubicFoot / kHour,
         0},
    // 10⁶ scf per day
    Unit{"MMSCFD", "MMSCFD", "million standard cubic feet per day", C::GasFlow,
         1e6 * kStandardCubicFoot / kDay, 0},
    Unit{"gas:kg/s", "kg/s", "kilogram of gas per second", C::GasFlow, 1, 0, true},
    Unit{"gas:kg/h", "kg/h", "kilogram of gas per hour", C::GasFlow, 1 / kHour, 0, true},
    Unit{"gas:lb/h", "lb/h", "pound of gas per hour", C::GasFlow, kPound / kHour, 0, true},
    Unit{"gas:t/d", "t/d", "tonne of gas per day", C::GasFlow, 1000 / kDay, 0, true},

    // Density; base kg/m³.
    Unit{"kg/m3", "kg/m³", "kilogram per cubic metre", C::Density, 1, 0},
    // 0.45359237 kg / 0.028316846592 m³ = 16.018463373… kg/m³
    Unit{"lb/ft3", "lb/ft³", "pound per cubic foot", C::Density, kPound / (kFoot * kFoot * kFoot),
         0},
    Unit{"g/cm3", "g/cm³", "gram per cubic centimetre", C::Density, 1000, 0}, // 0.001 kg / 10⁻⁶ m³

    // Energy; base J.
    Unit{"J", "J", "joule", C::Energy, 1, 0}, Unit{"kJ", "kJ", "kilojoule", C::Energy, 1e3, 0},
    Unit{"MJ", "MJ", "megajoule", C::Energy, 1e6, 0},
    // International Table British thermal unit: 1055.05585262 J (5th International Conference
    // on the Properties of Steam, 1956)
    Unit{"BTU", "BTU", "British thermal unit (IT)", C::Energy, 1055.05585262, 0},
    Unit{"kWh", "kWh", "kilowatt-hour", C::Energy, 1000 * kHour, 0}, // 1000 W × 3600 s
    Unit{"kcal", "kcal", "kilocalorie (IT)", C::Energy, 4186.8, 0},  // 1000 × 4.1868 J

    // Time; base s.
    Unit{"s", "s", "second", C::Time, 1, 0},
    Unit{"min", "min", "minute", C::Time, kMinute, 0}, // 60 s
    Unit{"h", "h", "hour", C::Time, kHour, 0},         // 3600 s
    Unit{"d", "d", "day", C::Time, kDay, 0},           // 86400 s
};

// ZEPHRAN's spellings, from its input boxes, results panel and detailed report.
constexpr std::array kAliases = {
    Alias{"Kg/Sec", "kg/s"},        // the average leak rate
    Alias{"Kg/Sec.", "kg/s"},       // ... with the report's point
    Alias{"MT3", "m3"},             // the vessel's volume
    Alias{"kgf/cm2 g", "kgf/cm2g"}, // the gauge pressure (the report's "Kgf/Cm2 g")
    Alias{"degC", "degC"},          // the temperature (the report's "DegC")
    Alias{"in", "in"},              // the hole's diameter
    Alias{"Mins", "min"},           // times in minutes
    Alias{"Mins.", "min"},
    Alias{"Secs", "s"}, // times in seconds
    Alias{"Secs.", "s"},
    Alias{"Sec", "s"},
};

// What is left of an offset subtraction below this share of the offset is rounding.
constexpr double kOffsetNoise = 1e-12;

double snapToZero(double difference, double offset) {
    return std::fabs(difference) <= kOffsetNoise * std::fabs(offset) ? 0.0 : difference;
}

// A finite result, and none that vanished or went subnormal from a value that was not zero.
bool representable(double result, double from) {
    if (!std::isfinite(result))
        return false;
    if (from != 0 && result != 0 && !std::isnormal(result))
        return false;
    return true;
}

} // namespace

std::span<const Category> categories() { return kCategories; }

std::string_view categoryName(Category c) {
    switch (c) {
    case C::Pressure: return "Pressure (absolute and gauge)";
    case C::Temperature: return "Temperature";
    case C::Length: return "Length";
    case C::Area: return "Area";
    case C::Volume: return "Volume";
    case C::Mass: return "Mass";
    case C::MassFlow: return "Mass flow";
    case C::VolumeFlow: return "Volumetric flow";
    case C::Density: return "Density";
    case C::Energy: return "Energy";
    case C::Time: return "Time";
    case C::GasAmount: return "Gas amount (standard volume and mass)";
    case C::GasFlow: return "Gas flow (standard volume and mass)";
    }
    return {};
}

std::span<const Unit> allUnits() { return kUnits; }

std::span<const Unit> unitsOf(Category c) {
    const auto first =
        std::find_if(kUnits.begin(), kUnits.end(), [c](const Unit& u) { return u.category == c; });
    const auto last =
        std::find_if(first, kUnits.end(), [c](const Unit& u) { return u.category != c; });
    return {first, last};
}

const Unit* findUnit(std::string_view id) {
    for (const Unit& u : kUnits)
        if (u.id == id)
            return &u;
    return nullptr;
}

std::span<const Alias> aliases() { return kAliases; }

bool hasAbsoluteZero(Category c) { return c == C::Pressure || c == C::Temperature; }

bool needsMolecularWeight(Category c) { return c == C::GasAmount || c == C::GasFlow; }

bool usableMolecularWeight(double molecularWeight) {
    return std::isfinite(molecularWeight) && molecularWeight > 0;
}

double toBase(double value, const Unit& u, double molecularWeight) {
    if (u.byMolecularWeight)
        return usableMolecularWeight(molecularWeight) ? value * u.factor / molecularWeight
                                                      : std::nan("");
    if (u.offset == 0)
        return value * u.factor;
    return snapToZero(value * u.factor + u.offset, u.offset);
}

double fromBase(double base, const Unit& u, double molecularWeight) {
    if (u.byMolecularWeight)
        return usableMolecularWeight(molecularWeight) ? base * molecularWeight / u.factor
                                                      : std::nan("");
    if (u.offset == 0)
        return base / u.factor;
    return snapToZero(base - u.offset, u.offset) / u.factor;
}

double convert(double value, const Unit& from, const Unit& to, double molecularWeight) {
    if (&from == &to)
        return value;
    return fromBase(toBase(value, from, molecularWeight), to, molecularWeight);
}

Conversion convertAll(double value, const Unit& from, double molecularWeight) {
    Conversion out;
    if (from.byMolecularWeight && !usableMolecularWeight(molecularWeight)) {
        out.status = Status::NoMolecularWeight;
        return out;
    }
    const double base = toBase(value, from, molecularWeight);
    if (!representable(base, value)) {
        out.status = Status::OutOfRange;
        return out;
    }
    if (hasAbsoluteZero(from.category) && base < 0) {
        out.status =
            from.category == C::Temperature ? Status::BelowAbsoluteZero : Status::BelowVacuum;
        return out;
    }
    for (const Unit& u : unitsOf(from.category)) {
        if (u.byMolecularWeight && !usableMolecularWeight(molecularWeight)) {
            out.values.push_back(std::nan("")); // not known without the molecular weight
            continue;
        }
        const double v = &u == &from ? value : fromBase(base, u, molecularWeight);
        if (!representable(v, base)) {
            out.status = Status::OutOfRange;
            out.values.clear();
            return out;
        }
        out.values.push_back(v);
    }
    out.status = Status::Ok;
    return out;
}

Conversion convertTyped(std::string_view text, std::string_view decimalSeparator, const Unit& from,
                        double molecularWeight) {
    const Parsed p = parseNumber(text, decimalSeparator);
    if (p.status != Status::Ok)
        return {p.status, {}};
    return convertAll(p.value, from, molecularWeight);
}

} // namespace mezurix
