// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The exact conversions between SI and the units of the vessel model's texts (degC, bar abs,
// mm, in), in one place for the model's text layer, its window and the command line. Each is
// the one arithmetic operation the texts have always been converted with (a division by 1e5,
// not a multiplication by 1e-5), so that a value converted here keeps every digit it had.

namespace zephran::units {

inline constexpr double ZERO_CELSIUS = 273.15; // K at 0 degC
inline constexpr double PA_PER_BAR = 1e5;
inline constexpr double MM_PER_M = 1000;
inline constexpr double M_PER_IN = 0.0254; // the international inch (1959)
// Pa in 1 kgf/cm2: the standard acceleration of gravity 9.80665 m/s2 (3rd CGPM, 1901) on a
// kilogram, over 1e-4 m2.
inline constexpr double PA_PER_KGF_CM2 = 98066.5;

constexpr double kelvinFromCelsius(double c) { return c + ZERO_CELSIUS; }
constexpr double celsiusFromKelvin(double k) { return k - ZERO_CELSIUS; }
constexpr double paFromBar(double bar) { return bar * PA_PER_BAR; }
constexpr double barFromPa(double pa) { return pa / PA_PER_BAR; }
constexpr double mFromMm(double mm) { return mm / MM_PER_M; }
constexpr double mmFromM(double m) { return m * MM_PER_M; }
constexpr double mFromIn(double in) { return in * M_PER_IN; }
constexpr double inFromM(double m) { return m / M_PER_IN; }
// A pressure in kgf/cm2, gauge over an atmosphere of `atmosphere` kgf/cm2, in Pa absolute.
constexpr double paFromKgfCm2Gauge(double gauge, double atmosphere) {
    return (gauge + atmosphere) * PA_PER_KGF_CM2;
}

} // namespace zephran::units
