// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/csvcases.h"

#include <QString>

namespace zephran::cli {

bool isAscii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

std::string validUtf8(std::string_view s) {
    if (isAscii(s))
        return std::string(s);
    const QByteArray bytes = QString::fromUtf8(s.data(), qsizetype(s.size())).toUtf8();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

void appendCsvField(std::string& out, std::string_view s) {
    bool quote = !s.empty() &&
                 (s.front() == ' ' || s.front() == '\t' || s.back() == ' ' || s.back() == '\t');
    for (std::size_t i = 0; i < s.size() && !quote; ++i) {
        const char c = s[i];
        quote = c == ',' || c == '"' || c == '\r' || c == '\n';
    }
    if (!quote) {
        out.append(s);
        return;
    }
    out += '"';
    for (char c : s) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

std::string csvField(std::string_view s) {
    std::string out;
    appendCsvField(out, s);
    return out;
}

} // namespace zephran::cli
