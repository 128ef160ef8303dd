// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/commands/releasetable.h"

#include "model/rate.h"

#include <charconv>
#include <cmath>

namespace zephran {

void appendShortest(std::string& out, double x) {
    if (!std::isfinite(x))
        return;
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, x);
    out.append(buf, r.ptr);
}

std::string releaseTableHeader(bool caseColumn) {
    std::string h = caseColumn ? "case," : "";
    h += "time_s,time_min,pressure_kgf_cm2_g,temperature_c,weight_left_kg,rate_kg_s,"
         "step_average_rate_kg_s,choked\n";
    return h;
}

void appendReleaseTableRow(std::string& out, const ReleaseTableRow& row, std::int64_t caseNumber) {
    if (caseNumber > 0) {
        char buf[24];
        const auto r = std::to_chars(buf, buf + sizeof buf, caseNumber);
        out.append(buf, r.ptr);
        out += ',';
    }
    for (double x :
         {row.timeS, row.timeS / 60, row.pressure, row.temperature, row.weightLeft, row.rate}) {
        appendShortest(out, x);
        out += ',';
    }
    if (row.stepAverage)
        appendShortest(out, *row.stepAverage);
    out += row.choked ? ",1\n" : ",0\n";
}

bool chokedAt(const CALCSTATE& s, double t) {
    const ChokedFlowEnd end = chokedFlowEnd(s);
    return end.chokedAtStart && t < end.time;
}

std::string releaseTableCsv(const CALCSTATE& s, const std::vector<CurvePoint>& points) {
    const ChokedFlowEnd end = chokedFlowEnd(s);
    std::string out = releaseTableHeader();
    for (std::size_t i = 0; i < points.size(); ++i) {
        const CurvePoint& p = points[i];
        ReleaseTableRow row{p.seconds, p.pressure, p.temperature, p.gasLeft, p.rate, {}, false};
        if (i > 0)
            row.stepAverage =
                (points[i - 1].gasLeft - p.gasLeft) / (p.seconds - points[i - 1].seconds);
        row.choked = end.chokedAtStart && p.seconds < end.time;
        appendReleaseTableRow(out, row);
    }
    return out;
}

} // namespace zephran
