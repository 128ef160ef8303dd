// SPDX-License-Identifier: GPL-3.0-or-later
#include "blowdown.h"

#include "model/state.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <locale>
#include <sstream>
#include <stdexcept>

namespace zephran::validation {

namespace {

std::string fixedText(double x, int decimals) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, decimals);
    std::string s(buf, r.ptr);
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0')
            s.pop_back();
        if (s.back() == '.')
            s.pop_back();
    }
    return s;
}

} // namespace

TypedInputs haqueTyped(const Haque& h) {
    TypedInputs t;
    t.k = fixedText(h.k, 3);
    t.diameter = fixedText(h.holeMm / 25.4, 4);
    t.volume = fixedText(h.volumeM3, 4);
    t.pressure = fixedText(h.p0Bar * BAR_PA / KGFCM2_PA - 1, 3);
    t.temperature = fixedText(h.t0K - KELVIN0, 2);
    t.molwt = fixedText(h.molwt, 3);
    return t;
}

CALCSTATE haqueState(const Haque& h) { return programState({"nitrogen", haqueTyped(h)}); }

double shownBarAbs(double presPsf) { return (PRESKGF(presPsf) + 1) * KGFCM2_PA / BAR_PA; }

double shownKelvin(double tempR) { return TEMPDEGC(tempR) + KELVIN0; }

std::vector<Point> readCsv(const std::string& path) {
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::vector<Point> pts;
    std::string line;
    std::getline(in, line); // header
    while (std::getline(in, line)) {
        if (line.empty() || line == "\r")
            continue;
        std::istringstream ls(line);
        ls.imbue(std::locale::classic());
        Point p{};
        char comma = 0;
        if (!(ls >> p.t >> comma >> p.value) || comma != ',')
            throw std::runtime_error("bad line in " + path + ": " + line);
        pts.push_back(p);
    }
    return pts;
}

double interpolate(const std::vector<Point>& pts, double t) {
    if (t <= pts.front().t)
        return pts.front().value;
    for (std::size_t i = 1; i < pts.size(); ++i)
        if (t <= pts[i].t) {
            const Point& a = pts[i - 1];
            const Point& b = pts[i];
            return a.value + (b.value - a.value) * (t - a.t) / (b.t - a.t);
        }
    return pts.back().value;
}

HaqueSeries haqueData(const Sources& src) {
    return {readCsv(src.dataDir + "/nitrogen-blowdown-pressure.csv"),
            readCsv(src.dataDir + "/nitrogen-blowdown-gas-temperature-low.csv")};
}

double pengRobinsonZ(double tK, double pPa, double tc, double pc, double omega) {
    const double kappa = 0.37464 + 1.54226 * omega - 0.26992 * omega * omega;
    const double alpha = std::pow(1 + kappa * (1 - std::sqrt(tK / tc)), 2);
    const double a = 0.45724 * R_SI * R_SI * tc * tc / pc * alpha;
    const double b = 0.07780 * R_SI * tc / pc;
    const double A = a * pPa / (R_SI * R_SI * tK * tK);
    const double B = b * pPa / (R_SI * tK);
    const double c2 = -(1 - B), c1 = A - 3 * B * B - 2 * B, c0 = -(A * B - B * B - B * B * B);
    double z = 1;
    for (int i = 0; i < 100; ++i) {
        const double f = ((z + c2) * z + c1) * z + c0;
        const double df = (3 * z + 2 * c2) * z + c1;
        const double step = f / df;
        z -= step;
        if (std::fabs(step) < 1e-15)
            break;
    }
    return z;
}

} // namespace zephran::validation
