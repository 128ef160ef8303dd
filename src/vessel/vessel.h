// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The vessel model: the blowdown of a gas-filled vessel through a hole, with the energy of the
// gas balanced against a lumped steel (or aluminium) wall, flow that is choked and then
// subsonic against a back pressure, and the gas either ideal (k and molecular weight) or a
// Peng-Robinson real gas from a table of common gases and their mixtures. It stands beside
// the fixed release model of src/model, which it does not change; it is a second, labelled
// answer. Standard library and Boost.Odeint only (no Qt).
//
// Everything here is in SI units: Pa absolute, K, m, m2, m3, kg, s, W, J.
//
//   runVessel(case)          one blowdown: time series, events, status
//   sizeHole(case, target)   the hole that reaches a target pressure in a target time, with
//                            the vessel model and with the fixed model's closed form
//   caseFromRecord(record)   a case that starts from the fixed model's converted inputs
//   caseFromTexts(...)       a case from option texts (the command line, the window's form)
//   VESSEL_OPTIONS           those options: name, unit, default, allowed range, meaning

#include "model/calcstate.h"
#include "model/inputs.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zephran::vessel {

// ---------------------------------------------------------------------------------------
// The case

enum class GasModel {
    Ideal,        // ideal gas of the case's k and molecular weight, constant heat capacities
    PengRobinson, // the components below, Peng-Robinson with ideal-gas cp(T)
};
enum class Heads { Flat, Elliptical };           // elliptical: 2:1 semi-ellipsoidal heads
enum class Orientation { Vertical, Horizontal }; // the axis of the cylinder
enum class WallMaterial { CarbonSteel, StainlessSteel, Aluminium, Typed };

// One component of a Peng-Robinson gas: a name of gasNames() and its mole fraction.
struct Component {
    std::string name;
    double moleFraction = 1;
};

struct VesselCase {
    // The gas. For GasModel::Ideal, k and molecularWeight; for PengRobinson the components
    // (mole fractions adding up to 1 within 1e-6). k and molecularWeight also serve the fixed
    // model's closed-form sizing, whatever the gas model.
    GasModel gasModel = GasModel::Ideal;
    double k = 1.4;                // ratio of the specific heats, > 1
    double molecularWeight = 28.0; // kg/kmol
    std::vector<Component> components;

    // The vessel: a cylinder of this inside volume. The inside diameter, or when it is 0 the
    // length-to-diameter ratio (cylindrical length between the heads over the diameter).
    double volume = 1;           // m3
    double insideDiameter = 0;   // m; 0 = from lengthToDiameter
    double lengthToDiameter = 3; // used when insideDiameter is 0
    Heads heads = Heads::Flat;
    Orientation orientation = Orientation::Vertical;

    // The wall: one lumped temperature. Density and heat capacity from the material's table,
    // or the two values typed (WallMaterial::Typed).
    double wallThickness = 0.010; // m
    WallMaterial wallMaterial = WallMaterial::CarbonSteel;
    double wallDensity = 0;      // kg/m3, for WallMaterial::Typed
    double wallHeatCapacity = 0; // J/(kg K), for WallMaterial::Typed

    // Heat: ambient to the outside of the wall; wall to the gas through the inside
    // coefficient from the free-convection correlation, or the typed one when set.
    double outsideCoefficient = 5;            // W/(m2 K); 0 = insulated
    std::optional<double> insideCoefficient;  // W/(m2 K); empty = the correlation
    std::optional<double> ambientTemperature; // K; empty = the initial gas temperature

    // The initial gas and the hole.
    double initialPressure = 10e5;   // Pa absolute
    double initialTemperature = 300; // K; also the wall's initial temperature
    double holeDiameter = 0.01;      // m
    double dischargeCoefficient = 0.72;
    double backPressure = 101325; // Pa absolute

    // The end of the run: the end pressure (empty = back pressure + 1 % of the initial
    // pressure above the back pressure), or, when endTime is set, that time instead.
    std::optional<double> endPressure; // Pa absolute, above the back pressure, below the start
    std::optional<double> endTime;     // s
    // The time to reach this pressure is reported when it is set.
    std::optional<double> targetPressure; // Pa absolute

    // Integration: relative tolerance of the adaptive step (the absolute one follows from it on
    // the scaled state), and the number of evenly spaced samples of the series (the event
    // times are added to them).
    double relativeTolerance = 1e-9;
    int samples = 500;
    // Further times to sample (s), such as the times of measurements; those past the end of
    // the run are left out.
    std::vector<double> sampleTimes;

    // A core setting for the check that the vessel model contains the fixed model, not
    // offered to users (the text layer never sets it): ideal gas with the fixed model's gas
    // constant and gc, no heat (both coefficients taken as 0), choked flow kept down to the
    // fixed model's end pressure of 2328 lbf/ft2 (which then ends the run), critical pressure
    // from its atmosphere of 2048.16 lbf/ft2.
    bool fixedModelLaw = false;
};

// ---------------------------------------------------------------------------------------
// The result

enum class VesselStatus {
    Ok,       // ran to its end
    Refused,  // an input out of its range: message names the input and its allowed range
    TwoPhase, // stopped where the gas enters the two-phase region: numbers up to then only
    Failed,   // the integration could not finish (step limit, state out of the model's range)
};

// One point of the time series.
struct Sample {
    double time = 0;            // s
    double pressure = 0;        // Pa absolute
    double gasTemperature = 0;  // K
    double wallTemperature = 0; // K
    double gasMass = 0;         // kg, gas left in the vessel
    double releaseRate = 0;     // kg/s, through the hole
    bool choked = false;
};

struct TimedValue {
    double time = 0;  // s
    double value = 0; // K
};

struct VesselEvents {
    // End of choked flow: the time the pressure falls to the critical pressure for the back
    // pressure. 0 when the flow is not choked at the start; the end time of the run (and
    // chokedToEnd) when it is still choked there.
    double chokedUntil = 0; // s
    bool chokedAtStart = false;
    bool chokedToEnd = false;
    TimedValue lowestGasTemperature;
    TimedValue lowestWallTemperature;
    std::optional<double> timeToTarget; // s, to the case's target pressure when reached
    std::optional<double> timeToEnd;    // s, to the end pressure (empty when the run ends on
                                        // its end time or stops early)
    double endTime = 0;                 // s, where the run (or the stopped part of it) ends
    double initialMass = 0;             // kg
    double massReleased = 0;            // kg, through the hole up to endTime
    double peakRate = 0;                // kg/s
};

// The energy of the run, for the balance: gas + wall + what left + what came in.
struct EnergyAccount {
    double gasStart = 0, gasEnd = 0;   // J, internal energy of the gas (the model's reference)
    double wallStart = 0, wallEnd = 0; // J, m_w c_w T_w
    double enthalpyOut = 0;            // J, integral of the rate times the gas's enthalpy
    double heatFromAmbient = 0;        // J, through the outside coefficient
    double heatToGas = 0;              // J, from the wall to the gas
};

struct VesselResult {
    VesselStatus status = VesselStatus::Ok;
    std::string message;  // empty when ok
    std::string input;    // the option name of the refused input (Refused only)
    double stoppedAt = 0; // s, the time of the two-phase stop or failure

    std::vector<Sample> series; // time-ordered: evenly spaced samples plus the event times
    VesselEvents events;
    EnergyAccount energy;

    // Derived geometry, for the user and the tests.
    double insideDiameter = 0, cylinderLength = 0; // m
    double insideArea = 0, outsideArea = 0;        // m2
    double wallMass = 0;                           // kg

    long rhsEvaluations = 0; // right-hand-side evaluations of the integration
    long steps = 0;          // accepted steps
};

// One blowdown. Never throws for a bad case and never returns NaN in an Ok result; every
// input is checked first (status Refused, the message naming the input and its range).
VesselResult runVessel(const VesselCase& c);

// ---------------------------------------------------------------------------------------
// Sizing

// Default: the target pressure is the lower of 50 % of the initial pressure above the back
// pressure and 6.9 bar above the back pressure, reached within 15 minutes.
struct SizingTarget {
    std::optional<double> pressure; // Pa absolute; empty = the default above
    double time = 900;              // s
};

struct HoleSize {
    VesselStatus status = VesselStatus::Ok;
    std::string message;
    double holeDiameter = 0; // m
    double timeToTarget = 0; // s, with that hole (the target time to the root's tolerance)
    int runs = 0;            // model runs of the search (0 for the closed form)
};

struct SizingResult {
    double targetPressure = 0; // Pa absolute
    double targetTime = 0;     // s
    HoleSize vessel;           // by root-finding on the whole vessel model, with the case's Cd
    HoleSize fixedLaw;         // the fixed model's closed form PRES^EXPP = PRES0^EXPP + RELCOEF t
                               // (its own constants, Cd 0.72, the case's k and molecular weight)
};

SizingResult sizeHole(const VesselCase& c, const SizingTarget& target = {});

// The target pressure of `target` for the case (the default when it names none), Pa abs.
double sizingTargetPressure(const VesselCase& c, const SizingTarget& target);

// ---------------------------------------------------------------------------------------
// The fixed model's inputs

// A case that starts from the fixed model's record after convertInputs (or READINPUTS):
// PRES0 (lbf/ft2 abs) and TEMP0 (degR) converted exactly to Pa and K, k, molecular weight,
// the hole of area HOLEAREA (ft2, converted exactly; the diameter of the circle of that
// area) and VOLUME (ft3, exactly). Everything else keeps its default.
VesselCase caseFromRecord(const CALCSTATE& s);
// The same from the typed texts, through convertInputs.
VesselCase caseFromTyped(const TypedInputs& in);

// Exact conversions of the fixed model's internal units.
inline constexpr double PA_PER_PSF = 4.4482216152605 / (0.3048 * 0.3048); // lbf/ft2 -> Pa
inline constexpr double M3_PER_FT3 = 0.3048 * 0.3048 * 0.3048;
inline constexpr double M2_PER_FT2 = 0.3048 * 0.3048;
inline constexpr double KG_PER_LB = 0.45359237;
inline constexpr double K_PER_DEGR = 1 / 1.8;

// ---------------------------------------------------------------------------------------
// The gas table

// The names of the table, in this order: hydrogen, helium, nitrogen, oxygen, air, argon,
// methane, ethane, propane, n-butane, carbon-dioxide.
const std::vector<std::string>& gasNames();

// Molar mass (kg/kmol) of a component mixture; 0 when a name is unknown.
double mixtureMolecularWeight(const std::vector<Component>& gas);

// Compressibility Z = P v / (R T) of the Peng-Robinson gas at (T, P), the vapour root; NaN
// for an unknown name or fractions that do not add up to 1. For the tests and the docs.
double compressibility(const std::vector<Component>& gas, double temperature, double pressure);

// ---------------------------------------------------------------------------------------
// The text layer: option texts to a case

// One option of the vessel model, as the command line, the window's form and the docs list
// it. Units are those of the command line: mm, m, bar abs, degC, s, W/(m2 K), kg/m3,
// J/(kg K).
struct VesselOption {
    const char* name;        // the command line's option without the dashes, e.g. "wall-thickness"
    const char* unit;        // empty for none
    const char* defaultText; // what an empty text means
    const char* range;       // the allowed values, as the messages give them
    const char* meaning;     // one line for help texts
};
extern const std::array<VesselOption, 18> VESSEL_OPTIONS;

// The option texts by name ("gas" = "methane:0.91,ethane:0.09", "heads" = "flat",
// "wall-thickness" = "12.5"); an empty or missing text takes the option's default. Numbers
// are read with the decimal point whatever the locale.
using OptionTexts = std::map<std::string, std::string, std::less<>>;

struct FieldError {
    std::string option;  // the option's name
    std::string message; // names the input and its allowed range
};

struct CaseFromTexts {
    std::optional<VesselCase> vesselCase; // set when every text was accepted
    std::vector<FieldError> errors;       // one per bad text, in VESSEL_OPTIONS order
    SizingTarget sizing;                  // from target-pressure and target-time
};

// The case for `base` (typically caseFromTyped of the seven inputs) with the options'
// texts applied. An unknown option name is an error of its own.
CaseFromTexts caseFromTexts(const VesselCase& base, const OptionTexts& texts);

// A gas text: a name of the table, or "name:fraction,name:fraction...". Empty result and
// a message for a bad one.
std::vector<Component> parseGas(std::string_view text, std::string* message = nullptr);

// The status as a short word: ok, refused, two-phase, failed.
const char* statusName(VesselStatus s);

} // namespace zephran::vessel
