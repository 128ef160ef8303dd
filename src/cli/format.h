// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The output rows of zephran-cli's results: CSV (LF line ends, UTF-8) and JSON, written
// straight into a caller's buffer.

#include "cli/batchrunner.h"
#include "cli/runcase.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zephran::cli {

// Shortest text that reads back to the same number (of its own precision), '.' as the
// decimal mark; nothing for an infinity or NaN.
void appendNumber(std::string& out, double x);
void appendNumber(std::string& out, const Number& n);
std::string numberText(double x);
std::string numberText(const Number& n);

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
