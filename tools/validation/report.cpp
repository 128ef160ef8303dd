// SPDX-License-Identifier: GPL-3.0-or-later
// Number texts, tables, the constants of Section 1, and the rendering of the document.

#include "report.h"

#include "model/state.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace zephran::validation {

std::string fix(double x, int decimals) {
    char buf[96];
    const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, decimals);
    std::string s(buf, r.ptr);
    if (s.find_first_not_of("-0.") == std::string::npos && s[0] == '-')
        s.erase(0, 1); // no "-0.0"
    return s;
}

std::string sci(double x, int decimals) {
    char buf[96];
    const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, decimals);
    const std::string s(buf, r.ptr);
    // to_chars writes 1.5e-13 and 2.0e+01: the exponent without its plus sign and leading
    // zeros, and none at all for e+00.
    const auto e = s.find('e');
    const std::string mant = s.substr(0, e);
    const int exp = std::stoi(s.substr(e + 1));
    if (exp == 0)
        return mant;
    return mant + "e" + std::to_string(exp);
}

std::string sig(double x, int n) {
    if (x == 0)
        return "0";
    char buf[96];
    const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, n - 1);
    const std::string s(buf, r.ptr);
    const int exp = std::stoi(s.substr(s.find('e') + 1));
    if (exp < -4 || exp >= 7)
        return sci(x, n - 1);
    return fix(x, std::max(0, n - 1 - exp));
}

std::string plain(double x) {
    char buf[96];
    const auto r = std::to_chars(buf, buf + sizeof buf, x);
    return std::string(buf, r.ptr);
}

std::string signedText(const std::string& s) {
    return (s[0] == '-' || s == "0" || s.find_first_not_of("0.") == std::string::npos) ? s
                                                                                       : "+" + s;
}

std::string pct(double rel, int decimals) { return signedText(fix(100 * rel, decimals)) + " %"; }

std::string pctSig(double rel, int n) { return signedText(sig(100 * rel, n)) + " %"; }

std::string signedSci(double x, int decimals) {
    return x == 0 ? "0" : signedText(sci(x, decimals));
}

std::string row(const std::vector<std::string>& cells) {
    std::string s = "|";
    for (const auto& c : cells)
        s += " " + c + " |";
    return s + "\n";
}

std::string header(const std::vector<std::string>& cells, const std::string& align) {
    std::string s = row(cells) + "|";
    for (char a : align)
        s += a == 'r' ? "---:|" : a == 'c' ? ":---:|" : "---|";
    return s + "\n";
}

std::string shortName(const Case& c) {
    const std::string n = c.name;
    const auto comma = n.find(", ");
    return comma == std::string::npos ? n : n.substr(comma + 2);
}

// ---- 1. Constants and the derivation ----------------------------------------------------
void constantValues(Values& v) {
    v["cd"] = fix(DISCHARGECOEF, 2);
    v["gasconst"] = fix(GASCONST, 0);
    v["gc"] = fix(GC, 2);
    v["gcr"] = fix(GCR, 2);
    v["endpres"] = fix(ENDPRES, 0);
    v["endpres_bar"] = fix(endPresBar(), 4);
    v["tol"] = sci(ODE_TOLERANCE, 0);
    v["ode_steps"] = std::to_string(ODE_STEPS);
    v["ode_steps_tau"] = std::to_string(ODE_STEPS_PER_TAU);
    v["ode_ncases"] = std::to_string(odeCases().size());
    v["ode_nfractions"] = std::to_string(odeFractions().size());
    std::string fr;
    for (std::size_t i = 0; i < odeFractions().size(); ++i)
        fr += (i ? ", " : "") + fix(odeFractions()[i], 1);
    v["ode_fractions"] = fr;
    v["exact_r"] = fix(exactGasConstFps(), 3);
    v["r_si"] = fix(R_SI, 9);
    const Factors pf = programFactors();
    v["f_pi"] = "22/7";
    v["f_kg"] = fix(pf.kgPerLb, 3);
    v["f_degr0"] = fix(pf.degR0, 0);
    v["f_psf"] = fix(pf.psfPerKgfcm2, 2);
    v["f_kgf"] = fix(pf.kgfcm2PerPsf, 9);
    v["f_atm"] = fix(pf.atmKgfcm2, 0);
    v["f_atm_exact"] = fix(exactFactors().atmKgfcm2, 3);
}

Values allValues(const Sources& src) {
    Values v;
    constantValues(v);
    odeValues(v);
    textbookValues(v);
    literatureValues(v);
    unitFactorValues(v);
    haqueValues(src, v);
    vesselValues(v);
    return v;
}

std::string render(const std::string& templ, const Values& v) {
    std::string out;
    std::set<std::string> used;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t open = templ.find("{{", pos);
        if (open == std::string::npos) {
            out += templ.substr(pos);
            break;
        }
        const std::size_t close = templ.find("}}", open);
        if (close == std::string::npos)
            throw std::runtime_error("unclosed {{ in the template");
        out += templ.substr(pos, open - pos);
        const std::string name = templ.substr(open + 2, close - open - 2);
        const auto it = v.find(name);
        if (it == v.end())
            throw std::runtime_error("no value for {{" + name + "}}");
        used.insert(name);
        std::string value = it->second;
        if (!value.empty() && value.back() == '\n') // a table: its own lines
            value.pop_back();
        out += value;
        pos = close + 2;
    }
    for (const auto& [name, value] : v)
        if (!used.contains(name))
            throw std::runtime_error("the template has no {{" + name + "}} for its value");
    return out;
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string renderDocument(const std::string& sourceDir) {
    const Sources src{sourceDir + "/docs/validation/data"};
    return render(readText(sourceDir + "/docs/validation/validation.md.in"), allValues(src));
}

} // namespace zephran::validation
