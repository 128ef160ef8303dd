// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The release as a table of times, written as CSV with the same columns by zephran-cli's
// table and the curves window's EXPORT CSV: LF line ends, the point as the decimal mark and
// the shortest digits that read back to the same double.
//
//   time_s                  s after the start of the leak
//   time_min                the same time in min
//   pressure_kgf_cm2_g      pressure in the vessel, kgf/cm2 gauge
//   temperature_c           temperature of the gas, degC
//   weight_left_kg          gas left in the vessel, kg
//   rate_kg_s               instantaneous release rate, kg/s (after the end of choked flow
//                           the choked-flow law carried on)
//   step_average_rate_kg_s  average rate since the row before, kg/s; empty in the first row
//   choked                  1 while the flow through the hole is choked, 0 after

#include "model/calcstate.h"
#include "model/curves.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zephran {

struct ReleaseTableRow {
    double timeS = 0, pressure = 0, temperature = 0, weightLeft = 0, rate = 0;
    std::optional<double> stepAverage; // none in the first row
    bool choked = false;
};

// x in the shortest digits that read back to the same double, the point as the decimal mark;
// nothing (an empty cell) for a value that is not finite.
void appendShortest(std::string& out, double x);

// The header row, with "case," in front when caseColumn.
std::string releaseTableHeader(bool caseColumn = false);

// One row, with its case number in front when caseNumber > 0.
void appendReleaseTableRow(std::string& out, const ReleaseTableRow& row,
                           std::int64_t caseNumber = 0);

// Whether the flow through the hole is choked t seconds after the start (CALFUN must have run).
bool chokedAt(const CALCSTATE& s, double t);

// The curves of the release curves window as that table (s: the record they were sampled
// from); the step average is taken over each interval between two points.
std::string releaseTableCsv(const CALCSTATE& s, const std::vector<CurvePoint>& points);

} // namespace zephran
