// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The output rows of zephran-cli's results: CSV (LF line ends, UTF-8) and JSON, written
// straight into a caller's buffer.

#include "cli/batchrunner.h"
#include "cli/runcase.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zephran::cli {

// Shortest text that reads back to the same number (of its own precision), '.' as the
// decimal mark; nothing for an infinity or NaN.
void appendNumber(std::string& out, double x);
void appendNumber(std::string& out, const Number& n);
std::string numberText(double x);
std::string numberText(const Number& n);

// The input's own columns, each followed by a comma: the header's names as CSV fields.
void appendInputHeader(std::string& out, const CaseSource& cases);
// A row's cells of the input's own columns, each followed by a comma: CSV fields, or
// "name":"text" pairs for a JSON object. A column the command reads is written as its box
// would hold it (valid UTF-8), any other column's bytes unchanged (as valid UTF-8 for JSON).
void appendInputCells(std::string& out, const CaseSource& cases, const RowBatch& batch,
                      const RowBatch::Row& row, bool json);

// A number for JSON: null for none, an infinity or NaN.
void appendJsonNumber(std::string& out, const std::optional<double>& x);

// The columns of results: the input's own, in their order, then status, the numbers (or the
// panel's texts), choked_at_start (not with the texts) and message.
std::string resultsCsvHeader(const CaseSource& cases, bool texts);
void appendResultsCsvRow(std::string& out, const CaseSource& cases, const RowBatch& batch,
                         const RowBatch::Row& row, const CaseResult& r, bool texts);
void appendResultsJsonObject(std::string& out, const CaseSource& cases, const RowBatch& batch,
                             const RowBatch::Row& row, const CaseResult& r, bool texts);

// A JSON string literal.
std::string jsonString(std::string_view s);
void appendJsonString(std::string& out, std::string_view s);

} // namespace zephran::cli
