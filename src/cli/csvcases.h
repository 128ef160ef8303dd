// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Cases from CSV text: a header row naming the seven input columns, then one case a row.

#include "inputfields.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zephran::cli {

// The seven inputs in the order of the CSV columns and of the options: the screen's order
// (temperature above molecular weight), each column named by INPUTFIELDS.
inline constexpr const std::array<Field, FIELDCOUNT>& CSVFIELDS = SCREENORDER;

// One record: fields as CSV quoting has them ("" inside quotes is one quote), ended by LF
// or CR LF outside quotes. A UTF-8 byte-order mark at the start is dropped, empty lines
// are skipped. `line` is the line the record starts on; `error` says what is malformed.
struct CsvRecord {
    std::int64_t line = 0;
    std::vector<std::string> fields;
    std::string error;
};

class CsvReader {
public:
    explicit CsvReader(std::string_view text);
    bool next(CsvRecord& record); // false when the text is used up
    std::int64_t line() const { return line_; }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
    std::int64_t line_ = 1;
};

// One case: its number among the data rows (from 1), its line, the seven texts.
struct CaseRow {
    std::int64_t number = 0;
    std::int64_t line = 0;
    TypedInputs inputs;
    std::string error; // "line N: ..." for a malformed row
};

// Reads the header on construction; the columns are found by name in any order, others
// are ignored. Texts that are not valid UTF-8 get the replacement character, as a text box
// would hold them.
class CaseReader {
public:
    explicit CaseReader(std::string_view text);
    // Empty when the header names every input column; otherwise the error, with its line.
    const std::string& headerError() const { return headerError_; }
    bool next(CaseRow& row);

private:
    CsvReader reader_;
    std::array<std::size_t, FIELDCOUNT> index_{}; // by Field: where its column stands
    std::size_t width_ = 0;
    std::int64_t number_ = 0;
    std::string headerError_;
};

// A field as CSV writes it: quoted when it holds a comma, a quote, a line end, or blanks at
// either end (which readers would otherwise drop).
std::string csvField(std::string_view s);

// The text with every invalid UTF-8 sequence replaced by U+FFFD.
std::string validUtf8(std::string_view s);

} // namespace zephran::cli
