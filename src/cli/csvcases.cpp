// SPDX-License-Identifier: GPL-3.0-or-later
#include "csvcases.h"

#include <QString>

namespace zephran::cli {

CsvReader::CsvReader(std::string_view text) : text_(text) {
    if (text_.substr(0, 3) == "\xEF\xBB\xBF")
        pos_ = 3;
}

bool CsvReader::next(CsvRecord& record) {
    record.fields.clear();
    record.error.clear();
    // Empty lines between records are skipped.
    while (pos_ < text_.size() && (text_[pos_] == '\n' || text_.substr(pos_, 2) == "\r\n")) {
        pos_ += text_[pos_] == '\n' ? 1 : 2;
        ++line_;
    }
    if (pos_ >= text_.size())
        return false;
    record.line = line_;
    std::string field;
    bool quoted = false;    // inside quotes
    bool wasQuoted = false; // the field began with a quote
    while (true) {
        if (pos_ >= text_.size()) {
            if (quoted)
                record.error = "a quoted field is not closed";
            record.fields.push_back(std::move(field));
            return true;
        }
        const char c = text_[pos_];
        if (quoted) {
            ++pos_;
            if (c == '"') {
                if (pos_ < text_.size() && text_[pos_] == '"') {
                    field += '"';
                    ++pos_;
                } else {
                    quoted = false;
                }
            } else {
                if (c == '\n')
                    ++line_;
                field += c;
            }
            continue;
        }
        const bool crlf = c == '\r' && text_.substr(pos_, 2) == "\r\n";
        if (c == ',' || c == '\n' || crlf) {
            record.fields.push_back(std::move(field));
            field.clear();
            wasQuoted = false;
            pos_ += crlf ? 2 : 1;
            if (c == ',')
                continue;
            ++line_;
            return true;
        }
        ++pos_;
        if (wasQuoted) {
            if (record.error.empty())
                record.error = "text after the closing quote of field " +
                               std::to_string(record.fields.size() + 1);
            continue;
        }
        if (c == '"' && field.empty()) {
            quoted = wasQuoted = true;
            continue;
        }
        field += c;
    }
}

namespace {

std::string trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

std::string lineText(std::int64_t line) { return "line " + std::to_string(line) + ": "; }

} // namespace

std::string validUtf8(std::string_view s) {
    bool ascii = true;
    for (char c : s)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii)
        return std::string(s);
    const QByteArray bytes = QString::fromUtf8(s.data(), qsizetype(s.size())).toUtf8();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

CaseReader::CaseReader(std::string_view text) : reader_(text) {
    CsvRecord header;
    if (!reader_.next(header)) {
        headerError_ = lineText(1) + "no header row; it must name the columns ";
        for (Field f : CSVFIELDS) {
            if (f != CSVFIELDS[0])
                headerError_ += ',';
            headerError_ += inputField(f).column;
        }
        return;
    }
    if (!header.error.empty()) {
        headerError_ = lineText(header.line) + header.error;
        return;
    }
    width_ = header.fields.size();
    std::string missing;
    for (Field field : CSVFIELDS) {
        const std::string column = inputField(field).column;
        int found = 0;
        for (std::size_t f = 0; f < header.fields.size(); ++f)
            if (trimmed(header.fields[f]) == column) {
                index_[static_cast<std::size_t>(field)] = f;
                ++found;
            }
        if (found > 1) {
            headerError_ = lineText(header.line) + "the column " + column + " stands " +
                           std::to_string(found) + " times in the header";
            return;
        }
        if (found == 0) {
            if (!missing.empty())
                missing += ", ";
            missing += column;
        }
    }
    if (!missing.empty())
        headerError_ = lineText(header.line) + "the header has no column " + missing;
}

bool CaseReader::next(CaseRow& row) {
    if (!headerError_.empty())
        return false;
    CsvRecord r;
    if (!reader_.next(r))
        return false;
    row.number = ++number_;
    row.line = r.line;
    row.error.clear();
    if (r.error.empty() && r.fields.size() != width_)
        r.error = std::to_string(r.fields.size()) + (r.fields.size() == 1 ? " field" : " fields") +
                  " where the header has " + std::to_string(width_);
    if (!r.error.empty()) {
        row.error = lineText(r.line) + r.error;
        row.inputs = {};
        return true;
    }
    for (Field f : CSVFIELDS)
        fieldText(row.inputs, f) = validUtf8(r.fields[index_[static_cast<std::size_t>(f)]]);
    return true;
}

std::string csvField(std::string_view s) {
    const bool quote = s.find_first_of(",\"\r\n") != std::string_view::npos ||
                       (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.back() == ' ' ||
                                       s.back() == '\t'));
    if (!quote)
        return std::string(s);
    std::string out = "\"";
    for (char c : s) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
    return out;
}

} // namespace zephran::cli
