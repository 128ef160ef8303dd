// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one shape of the vessel model's errors at its boundary: the option the error is about,
// the message, and the allowed range as the message states it. The checks of a case, the
// geometry, the gas, the text layer (caseFromTexts) and a refused run (VesselResult) all
// speak it. Also here: the texts of numbers and ranges the messages are made of, so that a
// range reads the same wherever it is given.

#include "vessel/inputlimits.h"

#include <string>
#include <string_view>
#include <utility>

namespace zephran::vessel {

struct FieldError {
    FieldError() = default;
    FieldError(std::string option_, std::string message_, std::string range_ = {})
        : option(std::move(option_)), message(std::move(message_)), range(std::move(range_)) {}

    std::string option;  // the option's name ("" for an option that does not exist)
    std::string message; // names the input and its allowed range
    std::string range;   // the allowed range as the message states it; "" when it states none
};

// A number as the messages give a typed value or a limit: the shortest text that reads back
// to it ("0.01", "1e+09").
std::string numberText(double x);
// A computed value in a message: 4 significant digits.
std::string fourDigits(double x);

// A range as the messages state it, the unit after each number: "greater than 0 mm and at
// most 500 mm", "at least 0.01 m and at most 50 m".
std::string rangeText(const limits::Range& r, std::string_view unit);
// A range as the option table lists it, without the unit: "greater than 0 and at most 500",
// "0.01 to 50".
std::string optionRangeText(const limits::Range& r);

// The error "<what> (<option>) must be <range>; it is <value><unit>" of a value outside its
// range.
FieldError rangeError(const char* option, const char* what, const limits::Range& r,
                      std::string_view unit, std::string_view valueText);

} // namespace zephran::vessel
