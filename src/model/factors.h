// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's factors and constants, each once with its meaning. Several are rounded
// unit factors of the program's own (not the exact physical ones); every digit the program
// shows depends on these very values, so each is written as the program has always used it.
// Exact definitions (12 in a foot, 60 s in a minute) stand where they are used.

namespace zephran {

// Discharge coefficient of the hole, in the release coefficient RELCOEF.
inline constexpr double DISCHARGECOEF = 0.72;

// Universal gas constant, ft lbf / (lbmol degR).
inline constexpr double GASCONST = 1545.0;
// Gravitational conversion constant gc, lb ft / (lbf s2).
inline constexpr double GC = 32.17;
// gc x GASCONST, lb ft2 / (s2 lbmol degR), in the sound-speed factor GASFACT.
inline constexpr double GCR = 49702.65;
static_assert(GCR == GASCONST * GC, "49702.65 is 1545 x 32.17");

// End pressure of the release, lbf/ft2 absolute: the release is over when the vessel has
// fallen to it.
inline constexpr double ENDPRES = 2328.0;

// The atmosphere that gauge pressures count from, kgf/cm2.
inline constexpr double ATMOSPHEREKGF = 1.0;
// lbf/ft2 in 1 kgf/cm2: a typed pressure in.
inline constexpr double PSFPERKGF = 2048.16;
// kgf/cm2 in 1 lbf/ft2: a pressure shown. The program's own rounding, not 1 / 2048.16.
inline constexpr double KGFPERPSF = 0.000488243;
// The atmosphere in lbf/ft2 absolute, 2048.16.
inline constexpr double ATMOSPHERE = ATMOSPHEREKGF * PSFPERKGF;
static_assert(ATMOSPHERE == 2048.16, "the atmosphere is 1 kgf/cm2");

// kg in 1 lb: every weight and rate shown.
inline constexpr double KGPERLB = 0.454;

// degR in 1 degC, and degR at 0 degC (the exact 491.67 rounded to 492).
inline constexpr double DEGRPERDEGC = 1.8;
inline constexpr double DEGRATZEROC = 492.0;

// ft3 in 1 m3.
inline constexpr double FT3PERM3 = 35.3147;

// pi as the program takes it, 22/7, and its quarter that turns a diameter squared into the
// hole's area (22/28: the quarter of a double is exact).
inline constexpr double PROGRAMPI = 22.0 / 7.0;
inline constexpr double QUARTERPI = PROGRAMPI / 4;
static_assert(QUARTERPI == 22.0 / 28.0, "pi/4 with pi taken as 22/7");

} // namespace zephran
