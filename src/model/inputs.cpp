// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/inputs.h"

#include "model/evaluation.h"
#include "model/factors.h"
#include "model/inputfields.h"
#include "model/numval.h"
#include "model/release.h"
#include "model/state.h"

#include <array>
#include <cmath>

namespace zephran {

namespace {

// A typed input's check: its warning, shown when the value is refused.
struct Check {
    Field field;
    const char* message;
};

// The checks in screen order, the order READINPUTS makes them in.
constexpr std::array<Check, FIELDCOUNT> CHECKS{{
    {Field::K, "ENTER CORRECT VALUE FOR K OF THE GAS"},
    {Field::Diameter, "ENTER CORRECT VALUE FOR AREA OF THE LEAK SOURCE"},
    {Field::Volume, "ENTER CORRECT VALUE FOR VOLUME OF THE VESSEL"},
    {Field::Pressure, "ENTER CORRECT VALUE FOR PRESSURE IN THE VESSEL"},
    {Field::Temperature, "ENTER CORRECT VALUE FOR TEMPERATURE OF THE GAS IN THE VESSEL"},
    {Field::MolWt, "ENTER CORRECT VALUE FOR MOLECULAR WEIGHT OF THE GAS"},
    {Field::Elapsed,
     "ENTER CORRECT VALUE FOR CORRECT TIME AFTER WHICH YOU WANT TO FIND OUT THE VALUES"},
}};

constexpr bool checksInScreenOrder() {
    for (int i = 0; i < FIELDCOUNT; ++i)
        if (CHECKS[i].field != SCREENORDER[i])
            return false;
    return true;
}
static_assert(checksInScreenOrder(), "CHECKS follows SCREENORDER");

// Where each input's converted value is held in the record, in the order of Field.
constexpr std::array<double CALCSTATE::*, FIELDCOUNT> VALUES{
    &CALCSTATE::KRATIO, &CALCSTATE::HOLEAREA, &CALCSTATE::VOLUME, &CALCSTATE::PRES0,
    &CALCSTATE::MOLWT,  &CALCSTATE::TEMP0,    &CALCSTATE::ELAPSED};

double& valueOf(CALCSTATE& s, Field f) { return s.*VALUES[static_cast<int>(f)]; }

bool finite(double x) { return std::isfinite(x); }

// Whether the case stays within the arithmetic (evaluation.h), for the commands that use the
// elapsed time with it.
bool calculable(const CALCSTATE& s, bool withElapsed, CaseEvaluation& e) {
    evaluateCase(e, s, withElapsed);
    return evaluationFinite(e);
}

// The box whose input takes the calculation out of the number range: the inputs are put
// back, in screen order, to those of an ordinary vessel (the elapsed time to 0) until the
// calculation holds; the last one put back is the cause.
const Check& culprit(CALCSTATE s, bool withElapsed) {
    CALCSTATE ordinary;
    convertInputs(ordinary, {.k = "1.4",
                             .diameter = "1",
                             .volume = "10",
                             .pressure = "10",
                             .molwt = "28",
                             .temperature = "30",
                             .elapsed = "0"});
    CaseEvaluation e;
    for (const Check& c : CHECKS) {
        valueOf(s, c.field) = valueOf(ordinary, c.field);
        if (calculable(s, withElapsed, e))
            return c;
    }
    return CHECKS.back();
}

// Whether a converted value passes its check. An input too large for the arithmetic fails
// its own check like an out-of-range one, and so does a text the reader would cut short at a
// mark of the other convention ("10,5" read as 10 where the point is the decimal mark); the
// elapsed time must be typed, and is not looked at while the depressurisation display runs.
bool accepted(const CALCSTATE& s, Field f, const TypedInputs& typed, bool depress) {
    if (f == Field::Elapsed && depress)
        return true;
    if (numberCutShort(fieldText(typed, f), typed.decimalSeparator))
        return false;
    const double v = s.*VALUES[static_cast<int>(f)];
    switch (f) {
    case Field::K: return v > 1 && finite(v);
    case Field::Elapsed: return !typed.elapsed.empty() && v >= 0 && finite(v);
    default: return v > 0 && finite(v);
    }
}

const Check& checkOf(Field f) {
    for (const Check& c : CHECKS)
        if (c.field == f)
            return c;
    return CHECKS.back();
}

} // namespace

void convertInputs(CALCSTATE& s, const TypedInputs& in) {
    const std::string& sep = in.decimalSeparator;
    s.KRATIO = NUMVAL(in.k, sep);
    // The diameter is held in single precision, in inches and again in feet; the square of
    // the single is exact in double.
    const float d = static_cast<float>(NUMVAL(in.diameter, sep));
    const float f = d / 12.0f;
    s.HOLEAREA = (static_cast<double>(f) * static_cast<double>(f)) * QUARTERPI;
    s.VOLUME = NUMVAL(in.volume, sep) * FT3PERM3;                     // m3 -> ft3
    s.PRES0 = (NUMVAL(in.pressure, sep) + ATMOSPHEREKGF) * PSFPERKGF; // kgf/cm2 g -> lbf/ft2 abs
    s.MOLWT = NUMVAL(in.molwt, sep);
    s.TEMP0 = NUMVAL(in.temperature, sep) * DEGRPERDEGC + DEGRATZEROC; // degC -> degR
    s.ELAPSED = NUMVAL(in.elapsed, sep) * 60;                          // min -> s
}

Outcome checkInputs(CALCSTATE& s, const TypedInputs& typed, bool depress, Field* refused,
                    CaseEvaluation* evaluation) {
    convertInputs(s, typed);
    const auto refuse = [&](const Check& c) {
        if (refused)
            *refused = c.field;
        return Outcome::refused(c.message);
    };
    for (const Check& c : CHECKS)
        if (!accepted(s, c.field, typed, depress))
            return refuse(c);
    CaseEvaluation own;
    if (!calculable(s, !depress, evaluation ? *evaluation : own))
        return refuse(culprit(s, !depress));
    return Outcome::done();
}

Outcome READINPUTS(CALCSTATE& s, InputWindow& w, bool depress) {
    TypedInputs typed;
    for (const InputField& f : INPUTFIELDS)
        typed.*f.text = w.boxText(f.box);
    typed.decimalSeparator = w.decimalSeparator();
    Field field = Field::K;
    Outcome checked = checkInputs(s, typed, depress, &field);
    if (checked)
        return checked;
    const Box box = inputField(field).box;
    w.messageBox(checkOf(field).message, APPTITLE, MsgIcon::Exclamation);
    w.setBoxText(box, "");
    w.focusBox(box);
    s.INPUTOK = FALSEFLAG;
    return checked;
}

} // namespace zephran
