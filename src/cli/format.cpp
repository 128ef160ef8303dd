// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/format.h"

#include "cli/csvcases.h"
#include "output/commands/releasetable.h"

#include <charconv>
#include <cmath>

namespace zephran::cli {

void appendNumber(std::string& out, double x) { appendShortest(out, x); }

void appendNumber(std::string& out, const Number& n) {
    if (!n.single) {
        appendNumber(out, n.value);
        return;
    }
    const auto f = static_cast<float>(n.value);
    if (!std::isfinite(f))
        return;
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, f);
    out.append(buf, r.ptr);
}

std::string numberText(double x) {
    std::string s;
    appendNumber(s, x);
    return s;
}

std::string numberText(const Number& n) {
    std::string s;
    appendNumber(s, n);
    return s;
}

namespace {

const char* boolText(const std::optional<bool>& b) { return !b ? "" : *b ? "true" : "false"; }

// A field of the input as it is passed through: an input's text as its box would hold it
// (valid UTF-8), any other column's bytes unchanged, or as valid UTF-8 for JSON.
void appendInputField(std::string& out, const CaseSource& cases, std::size_t column,
                      std::string_view text, bool json) {
    const bool asText = json || cases.columnKnown(column).has_value();
    if (asText && !isAscii(text)) {
        const std::string valid = validUtf8(text);
        json ? appendJsonString(out, valid) : appendCsvField(out, valid);
    } else {
        json ? appendJsonString(out, text) : appendCsvField(out, text);
    }
}

} // namespace

void appendInputHeader(std::string& out, const CaseSource& cases) {
    for (std::size_t i = 0; i < cases.width(); ++i) {
        appendCsvField(out, cases.columnName(i));
        out += ',';
    }
}

void appendInputCells(std::string& out, const CaseSource& cases, const RowBatch& batch,
                      const RowBatch::Row& row, bool json) {
    for (std::size_t i = 0; i < cases.width(); ++i) {
        if (json) {
            appendInputField(out, cases, i, cases.columnName(i), true);
            out += ':';
        }
        appendInputField(out, cases, i, batch.field(row, i), json);
        out += ',';
    }
}

void appendJsonNumber(std::string& out, const std::optional<double>& x) {
    const std::size_t at = out.size();
    if (x)
        appendNumber(out, *x);
    if (out.size() == at)
        out += "null";
}

std::string resultsCsvHeader(const CaseSource& cases, bool texts) {
    std::string h;
    appendInputHeader(h, cases);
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
        h += ",choked_at_start";
    }
    h += ",message\n";
    return h;
}

void appendResultsCsvRow(std::string& out, const CaseSource& cases, const RowBatch& batch,
                         const RowBatch::Row& row, const CaseResult& r, bool texts) {
    appendInputCells(out, cases, batch, row, false);
    out += statusName(r.status);
    if (texts) {
        for (const TextColumn& c : TEXTCOLUMNS) {
            out += ',';
            appendCsvField(out, r.texts.*c.text);
        }
    } else {
        for (const ResultColumn& c : RESULTCOLUMNS) {
            out += ',';
            if (const auto& n = r.*c.number)
                appendNumber(out, *n);
        }
        out += ',';
        out += boolText(r.chokedAtStart);
    }
    out += ',';
    appendCsvField(out, r.message);
    out += '\n';
}

void appendJsonString(std::string& out, std::string_view s) {
    out += '"';
    for (char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            static const char hex[] = "0123456789abcdef";
            out += "\\u00";
            out += hex[u >> 4];
            out += hex[u & 15];
        } else {
            out += c;
        }
    }
    out += '"';
}

std::string jsonString(std::string_view s) {
    std::string out;
    appendJsonString(out, s);
    return out;
}

namespace {

// ,"name":
void appendName(std::string& o, std::string_view name) {
    o += ',';
    appendJsonString(o, name);
    o += ':';
}

} // namespace

void appendResultsJsonObject(std::string& out, const CaseSource& cases, const RowBatch& batch,
                             const RowBatch::Row& row, const CaseResult& r, bool texts) {
    out += '{';
    appendInputCells(out, cases, batch, row, true);
    out += "\"status\":";
    appendJsonString(out, statusName(r.status));
    if (texts) {
        for (const TextColumn& c : TEXTCOLUMNS) {
            appendName(out, boxName(c.box));
            appendJsonString(out, r.texts.*c.text);
        }
    } else {
        for (const ResultColumn& c : RESULTCOLUMNS) {
            appendName(out, c.name);
            const auto& n = r.*c.number;
            const std::size_t at = out.size();
            if (n)
                appendNumber(out, *n);
            if (out.size() == at)
                out += "null";
        }
        appendName(out, "choked_at_start");
        out += r.chokedAtStart ? boolText(r.chokedAtStart) : "null";
    }
    appendName(out, "message");
    if (r.message.empty())
        out += "null";
    else
        appendJsonString(out, r.message);
    out += '}';
}

} // namespace zephran::cli
