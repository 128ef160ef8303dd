// SPDX-License-Identifier: GPL-3.0-or-later
#include "commandprotocol.h"

#include "inputs.h"
#include "numforms.h"

namespace zephran {

bool inputsAccepted(CALCSTATE& s, CommandWindow& w, bool depress) {
    READINPUTS(s, w, depress);
    if (s.INPUTOK != TRUEFLAG) {
        s.INPUTOK = TRUEFLAG;
        return false;
    }
    return true;
}

std::string depressurisationMinutesText(const CALCSTATE& s) {
    return cutKeepingMagnitude(NUMSTR(s.TDEPRESS / 60), 5);
}

bool elapsedCheck(const CALCSTATE& s, CommandWindow& w) {
    if (!(s.ELAPSED > s.TDEPRESS))
        return true;
    // NUMSTR's sign position makes the two blanks after "IS:".
    std::string text = "THE TIME FOR COMPLETE DEPRESSURISATION OF THE VESSEL IS: ";
    if (s.TDEPRESS < 60)
        text += NUMSTR(s.TDEPRESS) + " Secs. ONLY. TIME ELAPSED SHOULD BE LESS THAN THIS";
    else
        text += cutKeepingMagnitude(NUMSTR(s.TDEPRESS / 60), 4) +
                " Mins. ONLY. TIME ELAPSED SHOULD BE LESS THAN THIS";
    w.messageBox(text, APPTITLE, MsgIcon::None);
    w.setBoxText(Box::Text8, "");
    w.focusBox(Box::Text8);
    for (Box b : {Box::Text7, Box::Text9, Box::Text10, Box::Text11, Box::Text12})
        w.setBoxText(b, "");
    return false;
}

} // namespace zephran
