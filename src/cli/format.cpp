// SPDX-License-Identifier: GPL-3.0-or-later
#include "format.h"

#include "csvcases.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace zephran::cli {

std::string numberText(double x) {
    if (!std::isfinite(x))
        return {};
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, x);
    return std::string(buf, r.ptr);
}

std::string numberText(const Number& n) {
    if (!n.single)
        return numberText(n.value);
    const auto f = static_cast<float>(n.value);
    if (!std::isfinite(f))
        return {};
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, f);
    return std::string(buf, r.ptr);
}

namespace {

std::string optionalText(const std::optional<Number>& n) {
    return n ? numberText(*n) : std::string();
}

} // namespace

std::string resultsCsvHeader(bool texts) {
    std::string h;
    for (const char* c : COLUMNS)
        h += std::string(c) + ",";
    h += "status";
    if (texts)
        for (Box b : TEXTBOXES)
            h += std::string(",") + boxName(b);
    else
        for (const char* c : RESULTCOLUMNS)
            h += std::string(",") + c;
    return h + "\n";
}

std::string resultsCsvRow(const Inputs& inputs, const CaseResult& r, bool texts) {
    std::string row;
    for (const auto& in : inputs)
        row += csvField(in) + ",";
    row += csvField(r.status);
    if (texts)
        for (const auto& t : r.texts)
            row += "," + csvField(t);
    else
        for (const auto& n : r.numbers)
            row += "," + optionalText(n);
    return row + "\n";
}

std::string jsonString(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", u);
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string resultsJsonObject(const Inputs& inputs, const CaseResult& r, bool texts) {
    std::string o = "{";
    for (std::size_t i = 0; i < inputs.size(); ++i)
        o += jsonString(COLUMNS[i]) + ":" + jsonString(inputs[i]) + ",";
    o += "\"status\":" + jsonString(r.status);
    if (texts) {
        for (std::size_t i = 0; i < r.texts.size(); ++i)
            o += "," + jsonString(boxName(TEXTBOXES[i])) + ":" + jsonString(r.texts[i]);
    } else {
        for (std::size_t i = 0; i < r.numbers.size(); ++i) {
            const std::string v = optionalText(r.numbers[i]);
            o += "," + jsonString(RESULTCOLUMNS[i]) + ":" + (v.empty() ? "null" : v);
        }
    }
    return o + "}";
}

std::string tableCsvHeader(bool caseColumn) {
    return std::string(caseColumn ? "case," : "") +
           "time_s,time_min,pressure_kgf_cm2_g,temperature_c,weight_left_kg,rate_kg_s,"
           "step_average_rate_kg_s\n";
}

void appendTableCsvRow(std::string& out, const TableRow& row, std::int64_t caseNumber) {
    if (caseNumber > 0)
        out += std::to_string(caseNumber) + ",";
    for (double x :
         {row.timeS, row.timeS / 60, row.pressure, row.temperature, row.weightLeft, row.rate})
        out += numberText(x) + ",";
    out += numberText(row.stepAverage) + "\n";
}

} // namespace zephran::cli
