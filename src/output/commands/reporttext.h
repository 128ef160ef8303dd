// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The detailed report's text: its head with the inputs as typed, one row block of the table
// for each row of the schedule, its tail with the averages, and a bound of its size known
// before a byte is written. Lines end in CR LF, and the whole text is one quoted item: the
// head opens the quote, the tail closes it. DETAILEDREPORT (report.cpp) puts the text in the
// file; nothing here touches a file or the record.

#include "model/calcstate.h"
#include "model/inputwindow.h"
#include "model/schedule.h"
#include "model/state.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace zephran {

// The head up to the column heads of the table, with the date and time `now` and the boxes'
// texts on their own lines.
std::string reportHead(const std::string& now, const InputWindow& w);

// Under the table: the notes on the step's average, the average leak rates over the elapsed
// time and over the whole release, and the closing text.
std::string reportTail(const CALCSTATE& s, const InputWindow& w);

// The most bytes one row block can take.
std::size_t reportRowRoom();

// The row block of the table at t, from the state then and the weight one step before
// (wprev), written at p without the heap: at most reportRowRoom() bytes. Returns the end.
char* writeReportRow(char* p, const GasState& now, double wprev, double t, double step);

// The most bytes the report of this schedule can take: its rows, each no wider than the
// widest number up to the larger end of its column, and the head and tail of
// headAndTailBytes. The largest std::uintmax_t when that does not fit in one.
std::uintmax_t reportBytesAtMost(const CALCSTATE& s, const Schedule& schedule,
                                 std::uintmax_t headAndTailBytes);

} // namespace zephran
