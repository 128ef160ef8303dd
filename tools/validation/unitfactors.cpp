// SPDX-License-Identifier: GPL-3.0-or-later
#include "unitfactors.h"

#include "model/state.h"

#include <cmath>
#include <string>

namespace zephran::validation {

Factors programFactors() {
    return {FT3PERM3,  PSFPERKGF, KGFPERPSF, ATMOSPHEREKGF, DEGRATZEROC, KGPERLB,
            PROGRAMPI, GASCONST,  GC,        true};
}

Factors exactFactors() {
    return {exactFt3PerM3(),
            exactPsfPerKgfcm2(),
            1 / exactPsfPerKgfcm2(),
            ATM_PA / KGFCM2_PA,
            491.67,
            LB_KG,
            PI,
            exactGasConstFps(),
            exactGc(),
            false};
}

Typed typedOf(const Case& c) {
    const TypedInputs& t = c.typed;
    return {std::stod(t.k),        std::stod(t.diameter),    std::stod(t.volume),
            std::stod(t.pressure), std::stod(t.temperature), std::stod(t.molwt)};
}

ModelOut closedForm(const Typed& in, const Factors& f, double t) {
    const double k = in.k;
    double dft = in.diameterIn / 12;
    if (f.singleDiameter)
        dft = static_cast<float>(static_cast<float>(in.diameterIn) / 12.0f);
    const double area = (f.pi / 4) * dft * dft;
    const double volume = in.volumeM3 * f.ft3PerM3;
    const double p0 = (in.gaugeKgfcm2 + f.atmKgfcm2) * f.psfPerKgfcm2;
    const double t0 = in.tempC * DEGRPERDEGC + f.degR0;
    const double m0 = p0 * volume * in.molwt / (f.r * t0);
    const double n = -(k - 1) / (2 * k);
    const double expt = (k - 1) / k;
    const double c = DISCHARGECOEF * (area / volume) * std::sqrt(f.gc * f.r / in.molwt) *
                     ((k - 1) / (2 * k)) * std::pow(k, 1.5) *
                     std::pow(2 / (k + 1), (k + 1) / (2 * (k - 1))) *
                     std::sqrt(t0 / std::pow(p0, expt));
    ModelOut o{};
    o.wt0Kg = m0 * f.kgPerLb;
    // m = m0 (P/P0)^(1/k) and P^n = P0^n + c t give dm/dt(0) = m0 c / (n k P0^n).
    o.rate0Kgs = (2 * m0 * c / ((k - 1) * std::pow(p0, n))) * f.kgPerLb;
    o.tdepress = (std::pow(ENDPRES, n) - std::pow(p0, n)) / c;
    o.presPsf = std::pow(std::pow(p0, n) + c * t, 1 / n);
    o.tempR = t0 * std::pow(o.presPsf / p0, expt);
    const double wt = o.presPsf * volume * in.molwt / (f.r * o.tempR);
    o.presShown = o.presPsf * f.kgfcm2PerPsf - f.atmKgfcm2;
    o.tempShown = (o.tempR - f.degR0) / DEGRPERDEGC;
    o.wtKg = wt * f.kgPerLb;
    return o;
}

// The textbook choked mass flow of an ideal gas through a hole (e.g. Crowl and Louvar,

} // namespace zephran::validation
