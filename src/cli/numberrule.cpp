// SPDX-License-Identifier: GPL-3.0-or-later
#include "numberrule.h"

#include "inputfields.h"
#include "numval.h"

namespace zephran::cli {

namespace {

// A text below the box's lower bound: a k not above 1, a pressure not above vacuum, a
// temperature not above absolute zero, a volume, weight or time not above 0, and a hole of no
// area (the diameter is squared, so it must be 0).
const char* refusedText(Field f) { return f == Field::Diameter ? "0" : "-1e9"; }

} // namespace

const char* decimalSeparatorOf(DecimalMark mark) { return mark == DecimalMark::Comma ? "," : "."; }

bool textsForTheChecks(TypedInputs& in, DecimalMark mark) {
    in.decimalSeparator = decimalSeparatorOf(mark);
    bool replaced = false;
    for (const InputField& f : INPUTFIELDS) {
        std::string& text = in.*f.text;
        if (numberCutShort(text, in.decimalSeparator)) {
            text = refusedText(f.field);
            replaced = true;
        }
    }
    return replaced;
}

} // namespace zephran::cli
