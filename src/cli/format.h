// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The output rows of zephran-cli: CSV (LF line ends, UTF-8) and JSON.

#include "inputs.h"
#include "outcome.h"
#include "runcase.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zephran::cli {

// Shortest text that reads back to the same number (of its own precision), '.' as the
// decimal mark; empty for an infinity or NaN.
std::string numberText(double x);
std::string numberText(const Number& n);

// The status column: "ok", or the message that refused the case.
std::string statusText(const Outcome& outcome);

std::string resultsCsvHeader(bool texts);
std::string resultsCsvRow(const TypedInputs& inputs, const CaseResult& r, bool texts);
std::string resultsJsonObject(const TypedInputs& inputs, const CaseResult& r, bool texts);

// The time table; `caseColumn` puts the case number in front of every row.
std::string tableCsvHeader(bool caseColumn);
void appendTableCsvRow(std::string& out, const TableRow& row, std::int64_t caseNumber);

// A JSON string literal.
std::string jsonString(std::string_view s);

} // namespace zephran::cli
