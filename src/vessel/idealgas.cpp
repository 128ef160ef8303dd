// SPDX-License-Identifier: GPL-3.0-or-later
#include "vessel/idealgas.h"
#include "vessel/gas.h"

#include <cmath>

namespace zephran::vessel {

IdealGas::IdealGas(double k, double molarMass, double rGas, double minTemperature)
    : k_(k), molarMass_(molarMass), rSpecific_(rGas / molarMass), cvIdeal_(rSpecific_ / (k - 1)),
      minTemperature_(minTemperature) {
    transport_ = GasTransport::of({&nearestComponent(molarMass)}, {1.0});
}

GasProperties IdealGas::state(double t, double v) const {
    GasProperties g;
    g.temperature = t;
    g.volume = v;
    g.density = 1 / v;
    g.pressure = rSpecific_ * t / v;
    g.cv = g.cvIdeal = cvIdeal_;
    g.cp = k_ * cvIdeal_;
    g.u = cvIdeal_ * t;
    g.h = g.cp * t;
    g.dPdT = rSpecific_ / v;
    g.dPdv = -g.pressure / v;
    g.kappa = k_;
    return g;
}

double IdealGas::pressure(double t, double v) const { return rSpecific_ * t / v; }

double IdealGas::internalEnergy(double t, double, double* cv) const {
    if (cv)
        *cv = cvIdeal_;
    return cvIdeal_ * t;
}

double IdealGas::entropy(double t, double v) const {
    return cvIdeal_ * std::log(t) + rSpecific_ * std::log(v);
}

double IdealGas::temperature(double u, double, double) const { return u / cvIdeal_; }

double IdealGas::volumeAt(double t, double p) const { return rSpecific_ * t / p; }

double IdealGas::viscosity(double t, double rho) const { return transport_.viscosity(t, rho); }

double IdealGas::conductivity(double t, double rho, double) const {
    return transport_.conductivity(t, rho);
}

} // namespace zephran::vessel
