// SPDX-License-Identifier: GPL-3.0-or-later
#include "inputs.h"

#include "numval.h"
#include "release.h"
#include "state.h"

#include <array>
#include <cmath>

namespace zephran {

namespace {

struct Check {
    Box box;
    const char* message;
};

constexpr Check K_CHECK{Box::Text1, "ENTER CORRECT VALUE FOR K OF THE GAS"};
constexpr Check AREA_CHECK{Box::Text2, "ENTER CORRECT VALUE FOR AREA OF THE LEAK SOURCE"};
constexpr Check VOLUME_CHECK{Box::Text3, "ENTER CORRECT VALUE FOR VOLUME OF THE VESSEL"};
constexpr Check PRESSURE_CHECK{Box::Text4, "ENTER CORRECT VALUE FOR PRESSURE IN THE VESSEL"};
constexpr Check TEMPERATURE_CHECK{Box::Text6,
                                  "ENTER CORRECT VALUE FOR TEMPERATURE OF THE GAS IN THE VESSEL"};
constexpr Check MOLWT_CHECK{Box::Text5, "ENTER CORRECT VALUE FOR MOLECULAR WEIGHT OF THE GAS"};
constexpr Check TIME_CHECK{
    Box::Text8, "ENTER CORRECT VALUE FOR CORRECT TIME AFTER WHICH YOU WANT TO FIND OUT THE VALUES"};

bool finite(double x) { return std::isfinite(x); }

// Whether the release constants, the states at the two ends of the release and (for the
// commands that use it) the average leak rate over the elapsed time are all finite numbers.
bool calculable(CALCSTATE s, bool withElapsed) {
    CALFUN(s);
    const double consts[] = {s.WT0,      s.EXPA,    s.EXPT,      s.EXPP,     s.AREARATIO,
                             s.GASFACT,  s.KFACT,   s.CHOKEFACT, s.PRES0EXP, s.TEMPFACT,
                             s.TDEPRESS, s.TEMPEND, s.WTEND};
    for (double c : consts)
        if (!finite(c))
            return false;
    if (!std::isfinite(s.WT0S) || !(RELCOEF(s) > 0) || !finite(RELCOEF(s)))
        return false;
    const auto stateFinite = [&s](double t) {
        STATEAT(s, t);
        return finite(s.PRES) && finite(s.TEMP) && finite(s.WT) && s.TEMP > 0;
    };
    if (!stateFinite(0))
        return false;
    if (s.TDEPRESS >= 0 && !stateFinite(s.TDEPRESS))
        return false;
    if (withElapsed && s.ELAPSED <= s.TDEPRESS) {
        ELAPSEDTIMECAL(s);
        if (!std::isfinite(s.AVGRATE) || !finite(s.PRES) || !finite(s.TEMP) || !finite(s.WT))
            return false;
    }
    return true;
}

// The box whose input takes the calculation out of the number range: the inputs are put
// back, in screen order, to those of an ordinary vessel until the calculation holds; the
// last one put back is the cause.
const Check& culprit(CALCSTATE s, bool withElapsed) {
    CALCSTATE ordinary;
    convertInputs(ordinary, {"1.4", "1", "10", "10", "28", "30", "1"});
    const std::array<const Check*, 7> order{&K_CHECK,        &AREA_CHECK,        &VOLUME_CHECK,
                                            &PRESSURE_CHECK, &TEMPERATURE_CHECK, &MOLWT_CHECK,
                                            &TIME_CHECK};
    for (const Check* c : order) {
        switch (c->box) {
        case Box::Text1: s.KRATIO = ordinary.KRATIO; break;
        case Box::Text2: s.HOLEAREA = ordinary.HOLEAREA; break;
        case Box::Text3: s.VOLUME = ordinary.VOLUME; break;
        case Box::Text4: s.PRES0 = ordinary.PRES0; break;
        case Box::Text6: s.TEMP0 = ordinary.TEMP0; break;
        case Box::Text5: s.MOLWT = ordinary.MOLWT; break;
        default: s.ELAPSED = 0; break;
        }
        if (calculable(s, withElapsed))
            return *c;
    }
    return TIME_CHECK;
}

void reject(CALCSTATE& s, InputWindow& w, const Check& c) {
    w.messageBox(c.message, APPTITLE, MsgIcon::Exclamation);
    w.setBoxText(c.box, "");
    w.focusBox(c.box);
    s.INPUTOK = FALSEFLAG;
}

} // namespace

void convertInputs(CALCSTATE& s, const TypedInputs& in) {
    const std::string& sep = in.decimalSeparator;
    s.KRATIO = NUMVAL(in.k, sep);
    // The diameter is held in single precision, in inches and again in feet; the square of
    // the single is exact in double. 22/28 is pi/4 with pi taken as 22/7.
    const float d = static_cast<float>(NUMVAL(in.diameter, sep));
    const float f = d / 12.0f;
    s.HOLEAREA = (static_cast<double>(f) * static_cast<double>(f)) * (22.0 / 28.0);
    s.VOLUME = NUMVAL(in.volume, sep) * 35.3147;        // m3 -> ft3
    s.PRES0 = (NUMVAL(in.pressure, sep) + 1) * 2048.16; // kgf/cm2 g -> lbf/ft2 abs, atmosphere 1
    s.MOLWT = NUMVAL(in.molwt, sep);
    s.TEMP0 = NUMVAL(in.temperature, sep) * 1.8 + 492; // degC -> degR
    s.ELAPSED = NUMVAL(in.elapsed, sep) * 60;          // min -> s
}

void READINPUTS(CALCSTATE& s, InputWindow& w, bool depress) {
    const std::string elapsedText = w.boxText(Box::Text8);
    convertInputs(s, {w.boxText(Box::Text1), w.boxText(Box::Text2), w.boxText(Box::Text3),
                      w.boxText(Box::Text4), w.boxText(Box::Text5), w.boxText(Box::Text6),
                      elapsedText, w.decimalSeparator()});

    // An input too large for the arithmetic fails its own check like an out-of-range one.
    if (!(s.KRATIO > 1) || !finite(s.KRATIO))
        return reject(s, w, K_CHECK);
    if (!(s.HOLEAREA > 0) || !finite(s.HOLEAREA))
        return reject(s, w, AREA_CHECK);
    if (!(s.VOLUME > 0) || !finite(s.VOLUME))
        return reject(s, w, VOLUME_CHECK);
    if (!(s.PRES0 > 0) || !finite(s.PRES0))
        return reject(s, w, PRESSURE_CHECK);
    if (!(s.TEMP0 > 0) || !finite(s.TEMP0))
        return reject(s, w, TEMPERATURE_CHECK);
    if (!(s.MOLWT > 0) || !finite(s.MOLWT))
        return reject(s, w, MOLWT_CHECK);
    if ((elapsedText.empty() || s.ELAPSED < 0 || !finite(s.ELAPSED)) && !depress)
        return reject(s, w, TIME_CHECK);

    if (!calculable(s, !depress))
        return reject(s, w, culprit(s, !depress));
}

} // namespace zephran
