// SPDX-License-Identifier: GPL-3.0-or-later
#include "vesselform.h"

#include "curvetext.h"
#include "inputlimits.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace zephran {

using vessel::FieldError;
using vessel::VesselCase;
namespace limits = vessel::limits;

const std::array<VesselFormField, 19> VESSEL_FORM_FIELDS{{
    {"gas", "gas", "", "", "the ideal gas of k and molecular weight"},
    {"inside-diameter", "inside diameter", "m", "", "from the length-to-diameter ratio"},
    {"length-to-diameter", "length-to-diameter ratio", "", "3", "3"},
    {"heads", "heads", "", "flat", "flat"},
    {"orientation", "orientation", "", "vertical", "vertical"},
    {"wall-thickness", "wall thickness", "mm", "10", "10 mm"},
    {"wall-material", "wall material", "", "carbon-steel", "carbon-steel"},
    {"wall-density", "wall density", "kg/m3", "", "the material's"},
    {"wall-heat-capacity", "wall heat capacity", "J/(kg K)", "", "the material's"},
    {"outside-coefficient", "outside coefficient", "W/(m2 K)", "5", "5 W/(m2 K)"},
    {"inside-coefficient", "inside coefficient", "W/(m2 K)", "", "from the correlation"},
    {"ambient", "ambient temperature", "degC", "", "the initial gas temperature"},
    {"back-pressure", "back pressure", "bar abs", "1.01325", "1.01325 bar abs"},
    {"discharge-coefficient", "discharge coefficient", "", "0.72", "0.72"},
    {"end-pressure", "end pressure", "bar abs", "",
     "back pressure + 1 % of the initial pressure above it"},
    {"target-pressure", "target pressure", "bar abs", "",
     "the lower of 50 % of the initial gauge pressure and 6.9 bar g"},
    {"target-time", "target time", "s", "900", "900 s"},
    {"end-time", "end time", "s", "", "none: to the end pressure"},
    {"mdmt", "minimum design metal temperature", "degC", "", "none"},
}};

const VesselFormField* vesselFormField(std::string_view option) {
    for (const VesselFormField& f : VESSEL_FORM_FIELDS)
        if (option == f.option)
            return &f;
    return nullptr;
}

double defaultTargetPressure(const VesselCase& c) {
    const double gauge = c.initialPressure - c.backPressure;
    return c.backPressure + std::min(0.5 * gauge, 6.9e5);
}

namespace {

std::string shortest(double x) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, x);
    return std::string(buf, r.ptr);
}

// A computed value in a message: 4 significant digits.
std::string figure(double x) { return significantDigitsTrimmed(x, 4); }

std::string trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return std::string(s);
}

// The range in words: "from 0.01 to 50 m", "above 0 and up to 500 mm".
std::string rangeText(const limits::Range& r, const char* unit) {
    std::string t = (r.loOpen ? "above " : "from ") + shortest(r.lo) +
                    (r.loOpen ? " and up to " : " to ") + shortest(r.hi);
    if (*unit)
        t += std::string(" ") + unit;
    return t;
}

class Reader {
public:
    Reader(const vessel::OptionTexts& texts, std::string_view sep) : texts_(texts), sep_(sep) {}

    std::string text(const char* option) const {
        const auto it = texts_.find(option);
        return it == texts_.end() ? std::string() : trim(it->second);
    }

    // The number of the option's text, or empty (with an error) when it is no number or out
    // of its range; empty without error for an empty text.
    std::optional<double> number(const char* option, const limits::Range& range) {
        std::string t = text(option);
        if (t.empty())
            return std::nullopt;
        if (sep_ != "." && !sep_.empty()) {
            for (std::size_t at = t.find(sep_); at != std::string::npos; at = t.find(sep_, at))
                t.replace(at, sep_.size(), ".");
        }
        const VesselFormField* f = vesselFormField(option);
        double v = 0;
        const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
        if (r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(v)) {
            fail(option, "The " + std::string(f->label) + " must be a number " +
                             rangeText(range, f->unit) + ".");
            return std::nullopt;
        }
        if (!limits::inside(range, v)) {
            fail(option, "The " + std::string(f->label) + " must be " + rangeText(range, f->unit) +
                             "; it is " + shortest(v) + ".");
            return std::nullopt;
        }
        return v;
    }

    void fail(const char* option, std::string message) {
        errors.push_back({option, std::move(message)});
    }
    bool failed(const char* option) const {
        return std::any_of(errors.begin(), errors.end(),
                           [option](const FieldError& e) { return e.option == option; });
    }

    std::vector<FieldError> errors;

private:
    const vessel::OptionTexts& texts_;
    std::string sep_;
};

// "methane:0.91,ethane:0.09" or one name of the table.
std::vector<vessel::Component> readGas(const std::string& text, std::string& message) {
    const std::vector<std::string>& names = vessel::gasNames();
    std::string list;
    for (const std::string& n : names)
        list += (list.empty() ? "" : ", ") + n;
    std::vector<vessel::Component> gas;
    std::size_t from = 0;
    double sum = 0;
    while (from <= text.size()) {
        std::size_t to = text.find(',', from);
        if (to == std::string::npos)
            to = text.size();
        const std::string part = trim(std::string_view(text).substr(from, to - from));
        const std::size_t colon = part.find(':');
        vessel::Component c;
        c.name = trim(std::string_view(part).substr(0, colon));
        if (std::find(names.begin(), names.end(), c.name) == names.end()) {
            message = "The gas \"" + c.name + "\" is not in the table; the names are " + list + ".";
            return {};
        }
        if (colon != std::string::npos) {
            const std::string f = trim(std::string_view(part).substr(colon + 1));
            const auto r = std::from_chars(f.data(), f.data() + f.size(), c.moleFraction);
            if (r.ec != std::errc() || r.ptr != f.data() + f.size() ||
                !(c.moleFraction > 0 && c.moleFraction <= 1)) {
                message =
                    "The mole fraction of " + c.name + " must be a number above 0 and up to 1.";
                return {};
            }
        } else if (text.find(',') != std::string::npos) {
            message = "A mixture names each gas with its mole fraction, such as "
                      "methane:0.91,ethane:0.09.";
            return {};
        }
        sum += c.moleFraction;
        gas.push_back(c);
        from = to + 1;
    }
    if (!(std::fabs(sum - 1) <= limits::FRACTION_SUM)) {
        message = "The mole fractions must add up to 1 within 1e-06; they add up to " +
                  significantDigitsTrimmed(sum, 8) + ".";
        return {};
    }
    return gas;
}

} // namespace

VesselForm readVesselForm(const VesselCase& base, const vessel::OptionTexts& texts,
                          std::string_view decimalSeparator) {
    Reader in(texts, decimalSeparator);
    VesselCase c = base;
    VesselForm form;

    if (const std::string gas = in.text("gas"); gas.empty()) {
        c.gasModel = vessel::GasModel::Ideal;
        c.components.clear();
    } else {
        std::string message;
        c.components = readGas(gas, message);
        if (c.components.empty())
            in.fail("gas", message);
        c.gasModel = vessel::GasModel::PengRobinson;
    }

    c.insideDiameter = in.number("inside-diameter", limits::INSIDE_DIAMETER).value_or(0);
    c.lengthToDiameter = in.number("length-to-diameter", limits::LENGTH_TO_DIAMETER).value_or(3);
    const std::string heads = in.text("heads");
    if (heads.empty() || heads == "flat")
        c.heads = vessel::Heads::Flat;
    else if (heads == "elliptical")
        c.heads = vessel::Heads::Elliptical;
    else
        in.fail("heads", "The heads must be flat or elliptical.");
    const std::string orientation = in.text("orientation");
    if (orientation.empty() || orientation == "vertical")
        c.orientation = vessel::Orientation::Vertical;
    else if (orientation == "horizontal")
        c.orientation = vessel::Orientation::Horizontal;
    else
        in.fail("orientation", "The orientation must be vertical or horizontal.");

    c.wallThickness = in.number("wall-thickness", limits::WALL_THICKNESS).value_or(10) / 1000;
    const std::string material = in.text("wall-material");
    const std::optional<double> density = in.number("wall-density", limits::WALL_DENSITY);
    const std::optional<double> heat = in.number("wall-heat-capacity", limits::WALL_HEAT_CAPACITY);
    if (material.empty() || material == "typed") {
        c.wallMaterial = vessel::WallMaterial::Typed;
        if (!density && !in.failed("wall-density"))
            in.fail("wall-density", "Type the wall density, " +
                                        rangeText(limits::WALL_DENSITY, "kg/m3") +
                                        ", or choose a material.");
        if (!heat && !in.failed("wall-heat-capacity"))
            in.fail("wall-heat-capacity", "Type the wall heat capacity, " +
                                              rangeText(limits::WALL_HEAT_CAPACITY, "J/(kg K)") +
                                              ", or choose a material.");
        c.wallDensity = density.value_or(0);
        c.wallHeatCapacity = heat.value_or(0);
    } else if (material == "carbon-steel") {
        c.wallMaterial = vessel::WallMaterial::CarbonSteel;
    } else if (material == "stainless-steel") {
        c.wallMaterial = vessel::WallMaterial::StainlessSteel;
    } else if (material == "aluminium") {
        c.wallMaterial = vessel::WallMaterial::Aluminium;
    } else {
        in.fail("wall-material", "The wall material must be carbon-steel, stainless-steel or "
                                 "aluminium, or its density and heat capacity typed.");
    }

    c.outsideCoefficient = in.number("outside-coefficient", limits::COEFFICIENT).value_or(5);
    c.insideCoefficient = in.number("inside-coefficient", limits::COEFFICIENT);
    if (const std::optional<double> a = in.number("ambient", limits::AMBIENT))
        c.ambientTemperature = *a + 273.15;
    else
        c.ambientTemperature.reset();
    c.backPressure = in.number("back-pressure", limits::PRESSURE).value_or(1.01325) * 1e5;
    if (!in.failed("back-pressure") && !(c.backPressure < c.initialPressure))
        in.fail("back-pressure", "The back pressure must be below the initial pressure of " +
                                     figure(c.initialPressure / 1e5) + " bar abs.");
    c.dischargeCoefficient =
        in.number("discharge-coefficient", limits::DISCHARGE_COEFFICIENT).value_or(0.72);

    // Pressures between the back pressure and the start.
    const auto between = [&](const char* option) -> std::optional<double> {
        const std::optional<double> p = in.number(option, limits::PRESSURE);
        if (!p)
            return std::nullopt;
        if (!(*p * 1e5 > c.backPressure && *p * 1e5 < c.initialPressure)) {
            in.fail(option, "The " + std::string(vesselFormField(option)->label) +
                                " must lie above the back pressure of " +
                                shortest(c.backPressure / 1e5) +
                                " bar abs and below the "
                                "initial pressure of " +
                                figure(c.initialPressure / 1e5) + " bar abs.");
            return std::nullopt;
        }
        return *p * 1e5;
    };
    c.endPressure = between("end-pressure");
    c.endTime = in.number("end-time", limits::TIME);
    form.sizing.pressure = between("target-pressure");
    form.sizing.time = in.number("target-time", limits::TIME).value_or(900);
    c.targetPressure = form.sizing.pressure.value_or(defaultTargetPressure(c));
    form.mdmt = in.number("mdmt", limits::AMBIENT);

    form.errors = std::move(in.errors);
    // In the order of the form.
    std::stable_sort(form.errors.begin(), form.errors.end(),
                     [](const FieldError& a, const FieldError& b) {
                         return vesselFormField(a.option) < vesselFormField(b.option);
                     });
    if (form.errors.empty())
        form.vesselCase = c;
    return form;
}

} // namespace zephran
