// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Cases from CSV: a header row naming the columns, the seven inputs among them, then one case
// a row (batchrunner.h reads them; csvstream.h splits the records).

#include "model/inputfields.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zephran::cli {

// The seven inputs in the order of the CSV columns and of the options: the screen's order
// (temperature above molecular weight), each column named by INPUTFIELDS.
inline constexpr const std::array<Field, FIELDCOUNT>& CSVFIELDS = SCREENORDER;

// One case: its number among the data rows (from 1), its line (0 for the case of the
// options), the seven texts. Texts that are not valid UTF-8 get the replacement character, as
// a text box would hold them.
struct CaseRow {
    std::int64_t number = 0;
    std::int64_t line = 0;
    TypedInputs inputs;
    std::string error; // "line N: ..." for a malformed row
};

// A field as CSV writes it: quoted when it holds a comma, a quote, a line end, or blanks at
// either end (which readers would otherwise drop).
std::string csvField(std::string_view s);
void appendCsvField(std::string& out, std::string_view s);

bool isAscii(std::string_view s);

// The text with every invalid UTF-8 sequence replaced by U+FFFD.
std::string validUtf8(std::string_view s);

} // namespace zephran::cli
