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

std::string statusText(const Outcome& outcome) {
    return outcome.ok() ? std::string("ok") : outcome.reason();
}

namespace {

std::string optionalText(const std::optional<Number>& n) {
    return n ? numberText(*n) : std::string();
}

} // namespace

std::string resultsCsvHeader(bool texts) {
    std::string h;
    for (Field f : CSVFIELDS) {
        h += inputField(f).column;
        h += ',';
    }
    h += "status";
    if (texts) {
        for (const TextColumn& c : TEXTCOLUMNS) {
            h += ',';
            h += boxName(c.box);
        }
    } else {
        for (const ResultColumn& c : RESULTCOLUMNS) {
            h += ',';
            h += c.name;
        }
    }
    h += '\n';
    return h;
}

std::string resultsCsvRow(const TypedInputs& inputs, const CaseResult& r, bool texts) {
    std::string row;
    for (Field f : CSVFIELDS) {
        row += csvField(fieldText(inputs, f));
        row += ',';
    }
    row += csvField(statusText(r.outcome));
    if (texts) {
        for (const TextColumn& c : TEXTCOLUMNS) {
            row += ',';
            row += csvField(r.texts.*c.text);
        }
    } else {
        for (const ResultColumn& c : RESULTCOLUMNS) {
            row += ',';
            row += optionalText(r.*c.number);
        }
    }
    row += '\n';
    return row;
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
    out += '"';
    return out;
}

namespace {

// ,"name":value
void appendMember(std::string& o, std::string_view name, std::string_view value) {
    o += ',';
    o += jsonString(name);
    o += ':';
    o += value;
}

} // namespace

std::string resultsJsonObject(const TypedInputs& inputs, const CaseResult& r, bool texts) {
    std::string o = "{";
    for (Field f : CSVFIELDS) {
        o += jsonString(inputField(f).column);
        o += ':';
        o += jsonString(fieldText(inputs, f));
        o += ',';
    }
    o += "\"status\":";
    o += jsonString(statusText(r.outcome));
    if (texts) {
        for (const TextColumn& c : TEXTCOLUMNS)
            appendMember(o, boxName(c.box), jsonString(r.texts.*c.text));
    } else {
        for (const ResultColumn& c : RESULTCOLUMNS) {
            const std::string v = optionalText(r.*c.number);
            appendMember(o, c.name, v.empty() ? "null" : v);
        }
    }
    o += '}';
    return o;
}

std::string tableCsvHeader(bool caseColumn) {
    return std::string(caseColumn ? "case," : "") +
           "time_s,time_min,pressure_kgf_cm2_g,temperature_c,weight_left_kg,rate_kg_s,"
           "step_average_rate_kg_s\n";
}

void appendTableCsvRow(std::string& out, const TableRow& row, std::int64_t caseNumber) {
    if (caseNumber > 0) {
        out += std::to_string(caseNumber);
        out += ',';
    }
    for (double x :
         {row.timeS, row.timeS / 60, row.pressure, row.temperature, row.weightLeft, row.rate}) {
        out += numberText(x);
        out += ',';
    }
    out += numberText(row.stepAverage);
    out += '\n';
}

} // namespace zephran::cli
