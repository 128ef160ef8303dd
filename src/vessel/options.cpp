// SPDX-License-Identifier: GPL-3.0-or-later
// The text layer of the vessel model: its options, their texts read into a case, and the
// gas text.

#include "vessel/vessel.h"

#include "vessel/fluid.h"
#include "vessel/inputlimits.h"

#include <charconv>
#include <cmath>

namespace zephran::vessel {

// Name, unit, default, allowed range, meaning; the ranges are those of inputlimits.h.
const std::array<VesselOption, 18> VESSEL_OPTIONS{{
    {"gas", "", "the ideal gas of k and molecular weight",
     "a name of the gas table, or name:fraction,... adding up to 1 within 1e-06",
     "the gas: hydrogen, helium, nitrogen, oxygen, air, argon, methane, ethane, propane, "
     "n-butane, carbon-dioxide, or a mixture such as methane:0.91,ethane:0.09"},
    {"inside-diameter", "m", "from the length-to-diameter ratio", "0.01 to 50",
     "inside diameter of the cylinder"},
    {"length-to-diameter", "", "3", "0.1 to 100",
     "length of the cylinder between its heads over its diameter (without an inside diameter)"},
    {"heads", "", "flat", "flat or elliptical", "the heads: flat, or 2:1 semi-elliptical"},
    {"orientation", "", "vertical", "vertical or horizontal", "the axis of the cylinder"},
    {"wall-thickness", "mm", "10", "greater than 0 and at most 500", "thickness of the wall"},
    {"wall-material", "", "carbon-steel", "carbon-steel, stainless-steel or aluminium",
     "the wall's material, for its density and heat capacity"},
    {"wall-density", "kg/m3", "the material's", "greater than 0 and at most 25000",
     "density of the wall (with wall-heat-capacity, instead of a material)"},
    {"wall-heat-capacity", "J/(kg K)", "the material's", "greater than 0 and at most 10000",
     "heat capacity of the wall (with wall-density, instead of a material)"},
    {"outside-coefficient", "W/(m2 K)", "5", "0 to 10000",
     "heat transfer coefficient from the ambient to the wall; 0 for an insulated vessel"},
    {"inside-coefficient", "W/(m2 K)", "the free-convection correlation", "0 to 10000",
     "heat transfer coefficient from the wall to the gas"},
    {"ambient", "degC", "the initial gas temperature", "-200 to 700", "ambient temperature"},
    {"back-pressure", "bar abs", "1.01325", "greater than 0 and at most 1000",
     "pressure the hole discharges into"},
    {"discharge-coefficient", "", "0.72", "greater than 0 and at most 1",
     "discharge coefficient of the hole"},
    {"end-pressure", "bar abs", "back pressure + 1 % of the initial gauge pressure",
     "above the back pressure and below the initial pressure", "pressure that ends the run"},
    {"end-time", "s", "none: the run ends at the end pressure", "greater than 0 and at most 1e+09",
     "time that ends the run instead of the end pressure"},
    {"target-pressure", "bar abs",
     "none (sizing: the lower of 50 % of the initial gauge pressure and 6.9 bar g)",
     "above the back pressure and below the initial pressure",
     "pressure whose time is reported, and the sizing's target"},
    {"target-time", "s", "900", "greater than 0 and at most 1e+09",
     "time within which the sizing reaches its target pressure"},
}};

namespace {

std::string num(double x) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, x);
    return std::string(buf, r.ptr);
}

std::string trimmed(std::string_view s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos)
        return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(b, e - b + 1));
}

// A whole text as a number with the decimal point, whatever the locale; nullopt otherwise.
std::optional<double> readNumber(std::string_view text) {
    std::string s = trimmed(text);
    if (!s.empty() && s[0] == '+')
        s.erase(0, 1);
    double x = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), x);
    if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(x))
        return std::nullopt;
    return x;
}

std::string gasNameList() {
    std::string s;
    for (const auto& n : gasNames())
        s += (s.empty() ? "" : ", ") + n;
    return s;
}

} // namespace

std::vector<Component> parseGas(std::string_view text, std::string* message) {
    const auto fail = [&](const std::string& m) {
        if (message)
            *message = m;
        return std::vector<Component>{};
    };
    const std::string all = trimmed(text);
    if (all.empty())
        return fail("the gas (gas) is empty; the names are " + gasNameList());
    std::vector<Component> out;
    std::size_t pos = 0;
    const bool single = all.find_first_of(":,") == std::string::npos;
    while (pos <= all.size()) {
        const std::size_t comma = std::min(all.find(',', pos), all.size());
        const std::string part = trimmed(std::string_view(all).substr(pos, comma - pos));
        const std::size_t colon = part.find(':');
        const std::string name = trimmed(part.substr(0, colon));
        if (name != "air" && !findComponent(name))
            return fail(
                "the gas (gas) " +
                (name.empty() ? std::string("has an empty name") : name + " is not in the table") +
                "; the names are " + gasNameList());
        double fraction = 1;
        if (colon != std::string::npos) {
            const auto f = readNumber(part.substr(colon + 1));
            const std::string typed = trimmed(part.substr(colon + 1));
            if (!f || !(*f > 0 && *f <= 1))
                return fail("the mole fraction of " + name +
                            " (gas) must be a number greater than 0 and at most 1; it is " +
                            (typed.empty() ? std::string("empty") : typed));
            fraction = *f;
        } else if (!single) {
            return fail("the gas (gas) " + name + " has no mole fraction: write name:fraction");
        }
        for (const Component& c : out)
            if (c.name == name)
                return fail("the gas (gas) names " + name + " twice");
        out.push_back({name, fraction});
        pos = comma + 1;
    }
    double sum = 0;
    for (const Component& c : out)
        sum += c.moleFraction;
    if (!(std::fabs(sum - 1) <= limits::FRACTION_SUM))
        return fail("the mole fractions (gas) must add up to 1 within 1e-06; they add up to " +
                    num(sum));
    return out;
}

CaseFromTexts caseFromTexts(const VesselCase& base, const OptionTexts& texts) {
    CaseFromTexts out;
    VesselCase c = base;
    std::vector<FieldError> errors;
    const auto text = [&](const char* name) -> std::string {
        const auto it = texts.find(name);
        return it == texts.end() ? std::string() : trimmed(it->second);
    };
    const auto err = [&](const char* name, const std::string& m) { errors.push_back({name, m}); };
    for (const auto& [name, value] : texts) {
        bool known = false;
        for (const VesselOption& o : VESSEL_OPTIONS)
            known = known || name == o.name;
        if (!known)
            err("", "there is no option " + name + " of the vessel model");
    }
    // A number of its option's range, in the option's unit; nullopt for an empty text (the
    // default) or a refused one (an error recorded).
    const auto number = [&](const char* name, const char* what,
                            const limits::Range& r) -> std::optional<double> {
        const std::string t = text(name);
        if (t.empty())
            return std::nullopt;
        const VesselOption* o = nullptr;
        for (const VesselOption& x : VESSEL_OPTIONS)
            if (std::string_view(x.name) == name)
                o = &x;
        const std::string unit = *o->unit ? std::string(" ") + o->unit : std::string();
        const std::string range = (r.loOpen ? "greater than " : "at least ") + num(r.lo) + unit +
                                  " and at most " + num(r.hi) + unit;
        const auto x = readNumber(t);
        if (!x) {
            err(name,
                std::string(what) + " (" + name + ") must be a number " + range + "; it is " + t);
            return std::nullopt;
        }
        if (!limits::inside(r, *x)) {
            err(name,
                std::string(what) + " (" + name + ") must be " + range + "; it is " + t + unit);
            return std::nullopt;
        }
        return x;
    };
    const auto choice = [&](const char* name, std::initializer_list<const char*> words) -> int {
        const std::string t = text(name);
        if (t.empty())
            return 0;
        int i = 0;
        std::string list;
        for (const char* w : words) {
            if (t == w)
                return i;
            list += (list.empty() ? "" : ", ") + std::string(w);
            ++i;
        }
        err(name,
            std::string("the ") + name + " (" + name + ") must be one of " + list + "; it is " + t);
        return -1;
    };

    if (const std::string g = text("gas"); !g.empty()) {
        std::string m;
        std::vector<Component> comp = parseGas(g, &m);
        if (comp.empty()) {
            err("gas", m);
        } else {
            c.gasModel = GasModel::PengRobinson;
            c.components = comp;
        }
    }
    if (const auto d = number("inside-diameter", "the inside diameter", limits::INSIDE_DIAMETER))
        c.insideDiameter = *d;
    if (const auto r = number("length-to-diameter", "the length-to-diameter ratio",
                              limits::LENGTH_TO_DIAMETER))
        c.lengthToDiameter = *r;
    if (const int h = choice("heads", {"flat", "elliptical"}); h >= 0)
        c.heads = h == 1 ? Heads::Elliptical : Heads::Flat;
    if (const int o = choice("orientation", {"vertical", "horizontal"}); o >= 0)
        c.orientation = o == 1 ? Orientation::Horizontal : Orientation::Vertical;
    if (const auto t = number("wall-thickness", "the wall thickness", limits::WALL_THICKNESS))
        c.wallThickness = *t / 1000;
    const int material = choice("wall-material", {"carbon-steel", "stainless-steel", "aluminium"});
    if (material >= 0)
        c.wallMaterial = material == 0   ? WallMaterial::CarbonSteel
                         : material == 1 ? WallMaterial::StainlessSteel
                                         : WallMaterial::Aluminium;
    const auto rho = number("wall-density", "the wall's density", limits::WALL_DENSITY);
    const auto cw =
        number("wall-heat-capacity", "the wall's heat capacity", limits::WALL_HEAT_CAPACITY);
    const bool typedRho = !text("wall-density").empty(),
               typedCw = !text("wall-heat-capacity").empty();
    if (typedRho != typedCw) {
        err(typedRho ? "wall-heat-capacity" : "wall-density",
            "the wall's density (wall-density) and heat capacity (wall-heat-capacity) go "
            "together: give both, or a material (wall-material)");
    } else if (typedRho && !text("wall-material").empty()) {
        err("wall-material", "the wall's material (wall-material) or its density and heat "
                             "capacity (wall-density, wall-heat-capacity): give one of the two");
    } else if (rho && cw) {
        c.wallMaterial = WallMaterial::Typed;
        c.wallDensity = *rho;
        c.wallHeatCapacity = *cw;
    }
    if (const auto h = number("outside-coefficient", "the outside heat transfer coefficient",
                              limits::COEFFICIENT))
        c.outsideCoefficient = *h;
    if (const auto h = number("inside-coefficient", "the inside heat transfer coefficient",
                              limits::COEFFICIENT))
        c.insideCoefficient = *h;
    if (const auto t = number("ambient", "the ambient temperature", limits::AMBIENT))
        c.ambientTemperature = *t + 273.15;
    if (const auto p = number("back-pressure", "the back pressure", limits::PRESSURE))
        c.backPressure = *p * 1e5;
    if (const auto cd = number("discharge-coefficient", "the discharge coefficient",
                               limits::DISCHARGE_COEFFICIENT))
        c.dischargeCoefficient = *cd;
    if (const auto p = number("end-pressure", "the end pressure", limits::PRESSURE))
        c.endPressure = *p * 1e5;
    if (const auto t = number("end-time", "the end time", limits::TIME))
        c.endTime = *t;
    if (const auto p = number("target-pressure", "the target pressure", limits::PRESSURE)) {
        c.targetPressure = *p * 1e5;
        out.sizing.pressure = *p * 1e5;
    }
    if (const auto t = number("target-time", "the target time", limits::TIME))
        out.sizing.time = *t;

    // In the options' order.
    for (const VesselOption& o : VESSEL_OPTIONS)
        for (const FieldError& e : errors)
            if (e.option == o.name)
                out.errors.push_back(e);
    for (const FieldError& e : errors)
        if (e.option.empty())
            out.errors.push_back(e);
    if (out.errors.empty())
        out.vesselCase = c;
    return out;
}

} // namespace zephran::vessel
