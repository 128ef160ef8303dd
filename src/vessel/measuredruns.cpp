// SPDX-License-Identifier: GPL-3.0-or-later
// The measured blowdowns, their fit and their criteria (measuredruns.h).

#include "vessel/measuredruns.h"
#include "vessel/vessel.h"

#include "model/siunits.h"

#include <algorithm>
#include <cmath>

namespace zephran::vessel {

namespace {

// The points of docs/validation/data/ (digitised; times in s, pressures in bar absolute,
// temperatures in K), file by file.
// nitrogen-blowdown-pressure.csv
const std::vector<MeasuredPoint> N2_PRESSURE{
    {{0.28869, 150.02}, {5.2776, 92.559}, {10.214, 65.72},  {15.131, 50.581}, {19.77, 39.226},
     {24.674, 31.656},  {29.847, 25.806}, {34.747, 20.989}, {39.644, 17.548}, {44.541, 14.108},
     {49.436, 12.043},  {54.331, 9.9785}, {59.225, 8.2581}, {64.119, 6.5376}, {69.012, 5.5054},
     {73.905, 4.4731},  {78.798, 3.7849}, {83.69, 3.0968},  {88.583, 2.4086}, {93.475, 2.0645},
     {98.367, 1.7204}}};

// nitrogen-blowdown-gas-temperature-low.csv
const std::vector<MeasuredPoint> N2_GAS_LOW{
    {{0.32393, 288.67}, {5.3957, 251.87}, {10.408, 228.21}, {15.37, 215.62},  {20.328, 203.8},
     {25.264, 196.87},  {30.191, 192},    {35.381, 189.2},  {40.292, 187.68}, {45.194, 188.22},
     {50.096, 188.76},  {55.264, 190.84}, {60.16, 192.67},  {65.054, 195.01}, {70.22, 197.61},
     {75.115, 199.7},   {80.279, 202.56}, {85.171, 205.42}, {90.06, 208.79},  {95.223, 211.91},
     {100.11, 215.28}}};

// nitrogen-blowdown-gas-temperature-high.csv
const std::vector<MeasuredPoint> N2_GAS_HIGH{
    {{0.050285, 288.93}, {5.0799, 261.4},  {10.09, 238.25},  {15.068, 222.05}, {20.011, 213.58},
     {24.94, 208.2},     {30.124, 206.68}, {35.029, 206.7},  {39.933, 206.73}, {45.109, 207.01},
     {50.004, 209.1},    {54.896, 211.96}, {60.059, 215.07}, {64.947, 218.7},  {70.106, 222.59},
     {74.997, 225.71},   {79.885, 229.34}, {85.048, 232.46}, {89.94, 235.31},  {95.102, 238.43},
     {99.994, 241.29}}};

// nitrogen-blowdown-wall-temperature-inner.csv
const std::vector<MeasuredPoint> N2_WALL_INNER{
    {{0.32276, 288.93}, {5.2378, 286.64}, {10.422, 285.12}, {15.335, 283.34}, {20.245, 282.08},
     {25.153, 281.33},  {30.333, 280.59}, {35.24, 280.1},   {40.145, 280.12}, {45.322, 280.15},
     {50.226, 280.17},  {55.131, 280.2},  {60.305, 280.74}, {65.21, 280.77},  {70.116, 280.53},
     {75.02, 280.56},   {80.196, 280.84}, {85.099, 281.12}, {90.003, 281.41}, {95.179, 281.69},
     {100.08, 281.72}}};

// nitrogen-blowdown-wall-temperature-outer.csv
const std::vector<MeasuredPoint> N2_WALL_OUTER{
    {{0.049115, 289.18}, {4.9618, 287.41}, {10.142, 286.66}, {15.05, 285.91},  {19.957, 285.42},
     {25.137, 284.94},   {30.043, 284.45}, {34.947, 284.73}, {40.125, 284.5},  {45.029, 284.52},
     {49.933, 284.81},   {55.11, 284.83},  {60.014, 284.86}, {65.191, 284.89}, {70.096, 284.91},
     {75.0, 284.94},     {80.177, 284.96}, {85.081, 285.25}, {89.984, 285.53}, {95.16, 285.81},
     {100.06, 286.09}}};

// hydrogen-run-7-pressure.csv
const std::vector<MeasuredPoint> H2_PRESSURE{{{0.116, 136.0},
                                              {3.41, 104.0},
                                              {6.71, 77.4},
                                              {9.96, 57.3},
                                              {13.3, 42.8},
                                              {16.6, 32.9},
                                              {19.8, 26.4},
                                              {23.2, 21.5},
                                              {26.4, 17.3},
                                              {29.7, 13.8}}};

// hydrogen-run-7-gas-temperature-mean.csv
const std::vector<MeasuredPoint> H2_GAS_MEAN{{{0.275, 300.0},
                                              {3.6, 275.7},
                                              {6.86, 256.3},
                                              {10.1, 241.3},
                                              {13.5, 230.6},
                                              {16.7, 225.7},
                                              {20.0, 222.5},
                                              {23.3, 222.7},
                                              {26.6, 225.9},
                                              {29.9, 233.0}}};

// hydrogen-run-7-wall-temperature-mean.csv
const std::vector<MeasuredPoint> H2_WALL_MEAN{{{0.334, 299.3},
                                               {3.56, 300.1},
                                               {6.79, 299.7},
                                               {10.0, 299.2},
                                               {13.2, 298.4},
                                               {16.5, 297.8},
                                               {19.8, 297.1},
                                               {23.0, 296.2},
                                               {26.2, 295.3},
                                               {29.4, 294.4}}};

double interpolate(const std::vector<MeasuredPoint>& pts, double t) {
    if (t <= pts.front().time)
        return pts.front().value;
    for (std::size_t i = 1; i < pts.size(); ++i)
        if (t <= pts[i].time) {
            const MeasuredPoint& a = pts[i - 1];
            const MeasuredPoint& b = pts[i];
            return a.value + (b.value - a.value) * (t - a.time) / (b.time - a.time);
        }
    return pts.back().value;
}

// The mean of the inner and outer wall readings, at the inner readings' times.
std::vector<MeasuredPoint> meanWall(const std::vector<MeasuredPoint>& inner,
                                    const std::vector<MeasuredPoint>& outer) {
    std::vector<MeasuredPoint> out;
    for (const MeasuredPoint& p : inner)
        out.push_back({p.time, (p.value + interpolate(outer, p.time)) / 2});
    return out;
}

MeasuredRun nitrogenI1() {
    MeasuredRun r;
    r.name = "nitrogen I1";
    r.source = "Haque, Richardson, Saville, Chamberlain and Shirvill, \"Blowdown of pressure "
               "vessels. II. Experimental validation of computer model and case studies\", Trans "
               "IChemE, Process Safety and Environmental Protection 70 B (1992) 10-17";
    r.conditions = "nitrogen, 150 bar abs, 288 K; vertical cylinder, flat ends, 0.273 m inside, "
                   "1.524 m long, 25 mm steel; 6.35 mm orifice to 1.013 bar";
    VesselCase& c = r.vesselCase;
    c.gasModel = GasModel::PengRobinson;
    c.components = {{"nitrogen", 1}};
    c.k = 1.4;
    c.molecularWeight = 28.014;
    c.volume = 0.0892;
    c.insideDiameter = 0.273;
    c.heads = Heads::Flat;
    c.orientation = Orientation::Vertical;
    c.wallThickness = 0.025;
    c.wallMaterial = WallMaterial::Typed;
    c.wallDensity = 7800;
    c.wallHeatCapacity = 500;
    c.outsideCoefficient = 5;
    c.ambientTemperature = 288;
    c.initialPressure = 150e5;
    c.initialTemperature = 288;
    c.holeDiameter = 6.35e-3;
    c.backPressure = 1.013e5;
    r.literatureCd = 0.8;
    r.pressure = N2_PRESSURE;
    r.gasLow = N2_GAS_LOW;
    r.gasHigh = N2_GAS_HIGH;
    r.gasBand = true;
    r.wall = meanWall(N2_WALL_INNER, N2_WALL_OUTER);
    r.wallInner = N2_WALL_INNER;
    r.wallOuter = N2_WALL_OUTER;
    return r;
}

MeasuredRun hydrogen7() {
    MeasuredRun r;
    r.name = "hydrogen 7";
    r.source = "Byrnes, Reid and Ruccia, \"Rapid depressurization of gas storage cylinder\", "
               "Industrial & Engineering Chemistry Process Design and Development 3 (1964) "
               "206-209";
    r.conditions = "hydrogen, 2000 psia, 299 K; upright K cylinder, 0.0499 m3, 0.2174 m inside, "
                   "7.2 mm steel, insulated; valve as a 2.7 mm opening to 1 bar";
    VesselCase& c = r.vesselCase;
    c.gasModel = GasModel::PengRobinson;
    c.components = {{"hydrogen", 1}};
    c.k = 1.41;
    c.molecularWeight = 2.016;
    c.volume = 0.0499;
    c.insideDiameter = 0.2174;
    c.heads = Heads::Flat;
    c.orientation = Orientation::Vertical;
    c.wallThickness = 0.0072;
    c.wallMaterial = WallMaterial::Typed;
    c.wallDensity = 7800;
    c.wallHeatCapacity = 500;
    c.outsideCoefficient = 0;
    c.ambientTemperature = 299;
    c.initialPressure = 2000 * 6894.757293168361; // psia, exactly
    c.initialTemperature = 299;
    c.holeDiameter = 2.7e-3;
    c.backPressure = 1.01325e5;
    r.literatureCd = 0.84;
    r.pressure = H2_PRESSURE;
    r.gasLow = H2_GAS_MEAN;
    r.gasHigh = H2_GAS_MEAN;
    r.gasBand = false;
    r.wall = H2_WALL_MEAN;
    return r;
}

double lastTime(const MeasuredRun& r) {
    double t = 0;
    for (const auto* s : {&r.pressure, &r.gasLow, &r.gasHigh, &r.wall, &r.wallInner, &r.wallOuter})
        for (const MeasuredPoint& p : *s)
            t = std::max(t, p.time);
    return t;
}

const Sample* sampleAt(const VesselResult& r, double t) {
    const auto it = std::lower_bound(r.series.begin(), r.series.end(), t,
                                     [](const Sample& s, double x) { return s.time < x; });
    return it != r.series.end() && it->time == t ? &*it : nullptr;
}

// Sum of the squared differences of ln P over the points above 2 bar abs; +inf when the model
// does not reach a point.
double misfit(const MeasuredRun& run, const VesselResult& r) {
    if (r.status != VesselStatus::Ok)
        return INFINITY;
    double s = 0;
    for (const MeasuredPoint& p : run.pressure) {
        if (!(units::paFromBar(p.value) > FIT_MIN_PRESSURE))
            continue;
        const Sample* x = sampleAt(r, p.time);
        if (!x)
            return INFINITY;
        const double d = std::log(units::barFromPa(x->pressure)) - std::log(p.value);
        s += d * d;
    }
    return s;
}

} // namespace

const std::vector<MeasuredRun>& measuredRuns() {
    static const std::vector<MeasuredRun> runs{nitrogenI1(), hydrogen7()};
    return runs;
}

VesselCase measuredRunCase(const MeasuredRun& run, double cd) {
    VesselCase c = run.vesselCase;
    c.dischargeCoefficient = cd;
    c.endTime = lastTime(run) * (1 + 1e-9);
    for (const auto* s :
         {&run.pressure, &run.gasLow, &run.gasHigh, &run.wall, &run.wallInner, &run.wallOuter})
        for (const MeasuredPoint& p : *s)
            c.sampleTimes.push_back(p.time);
    return c;
}

RunAgreement agreementWith(const MeasuredRun& run) {
    RunAgreement a;
    // Golden-section search of the misfit over the coefficient's range, to 1e-6.
    const double g = (std::sqrt(5.0) - 1) / 2;
    double lo = FIT_CD_LOW, hi = FIT_CD_HIGH;
    const auto f = [&](double cd) {
        ++a.fitRuns;
        return misfit(run, runVessel(measuredRunCase(run, cd)));
    };
    double x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
    double f1 = f(x1), f2 = f(x2);
    while (hi - lo > 1e-6) {
        if (f1 <= f2) {
            hi = x2, x2 = x1, f2 = f1;
            x1 = hi - g * (hi - lo);
            f1 = f(x1);
        } else {
            lo = x1, x1 = x2, f1 = f2;
            x2 = lo + g * (hi - lo);
            f2 = f(x2);
        }
    }
    a.fittedCd = (lo + hi) / 2;
    a.result = runVessel(measuredRunCase(run, a.fittedCd));
    if (a.result.status != VesselStatus::Ok || !std::isfinite(f1)) {
        a.status = a.result.status == VesselStatus::Ok ? VesselStatus::Failed : a.result.status;
        a.message = a.result.message.empty() ? "the model does not reach the measured points"
                                             : a.result.message;
        return a;
    }
    const auto model = [&](double t, int what) {
        const Sample* s = sampleAt(a.result, t);
        return what == 0   ? units::barFromPa(s->pressure)
               : what == 1 ? s->gasTemperature
               : what == 2 ? s->wallTemperature
               : what == 3 ? s->wallInnerTemperature
                           : s->wallOuterTemperature;
    };
    a.pressureOk = a.gasOk = a.wallOk = true;
    for (const MeasuredPoint& p : run.pressure) {
        if (!(units::paFromBar(p.value) > FIT_MIN_PRESSURE))
            continue;
        PointAgreement x{p.time, p.value, 0, model(p.time, 0), 0, false};
        x.deviation = x.model / x.measured - 1;
        x.within = std::fabs(x.deviation) <= PRESSURE_LIMIT;
        a.worstPressure = std::max(a.worstPressure, std::fabs(x.deviation));
        a.pressureOk = a.pressureOk && x.within;
        a.pressure.push_back(x);
    }
    for (const MeasuredPoint& p : run.gasLow) {
        PointAgreement x{p.time,           p.value, interpolate(run.gasHigh, p.time),
                         model(p.time, 1), 0,       false};
        if (run.gasBand) {
            const double lowT = std::min(x.measured, x.high), highT = std::max(x.measured, x.high);
            x.deviation = x.model < lowT ? x.model - lowT : x.model > highT ? x.model - highT : 0;
            x.within = std::fabs(x.deviation) <= GAS_BAND_WIDENING;
        } else {
            x.deviation = x.model - x.measured;
            x.within = std::fabs(x.deviation) <= GAS_MEAN_LIMIT;
        }
        a.worstGas = std::max(a.worstGas, std::fabs(x.deviation));
        a.gasOk = a.gasOk && x.within;
        a.gas.push_back(x);
    }
    for (const MeasuredPoint& p : run.wall) {
        PointAgreement x{p.time, p.value, 0, model(p.time, 2), 0, false};
        x.deviation = x.model - x.measured;
        x.within = std::fabs(x.deviation) <= WALL_LIMIT;
        a.worstWall = std::max(a.worstWall, std::fabs(x.deviation));
        a.wallOk = a.wallOk && x.within;
        a.wall.push_back(x);
    }
    const auto surface = [&](const std::vector<MeasuredPoint>& pts, int what,
                             std::vector<PointAgreement>& out, double& worst, bool& ok) {
        for (const MeasuredPoint& p : pts) {
            PointAgreement x{p.time, p.value, 0, model(p.time, what), 0, false};
            x.deviation = x.model - x.measured;
            x.within = std::fabs(x.deviation) <= WALL_LIMIT;
            worst = std::max(worst, std::fabs(x.deviation));
            ok = ok && x.within;
            out.push_back(x);
        }
    };
    surface(run.wallInner, 3, a.wallInner, a.worstWallInner, a.wallInnerOk);
    surface(run.wallOuter, 4, a.wallOuter, a.worstWallOuter, a.wallOuterOk);
    return a;
}

} // namespace zephran::vessel
