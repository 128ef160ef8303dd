// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/commands/commandprotocol.h"

#include "model/inputs.h"
#include "output/forms/numforms.h"

namespace zephran {

Outcome inputsAccepted(CALCSTATE& s, CommandWindow& w, bool depress) {
    Outcome read = READINPUTS(s, w, depress);
    if (s.INPUTOK == TRUEFLAG)
        return read;
    // Refused by a check, or a record whose flag was never set to -1: either way the command
    // ends, and the flag is ready for the next one.
    s.INPUTOK = TRUEFLAG;
    return read ? Outcome::refused("INPUTOK was not -1 before the inputs were read") : read;
}

std::string depressurisationMinutesText(const CALCSTATE& s) {
    return cutKeepingMagnitude(NUMSTR(s.TDEPRESS / 60), 5);
}

std::string elapsedRefusalText(const CALCSTATE& s) {
    // NUMSTR's sign position makes the two blanks after "IS:".
    std::string text = "THE TIME FOR COMPLETE DEPRESSURISATION OF THE VESSEL IS: ";
    if (s.TDEPRESS < 60)
        text += NUMSTR(s.TDEPRESS) + " Secs. ONLY. TIME ELAPSED SHOULD BE LESS THAN THIS";
    else
        text += cutKeepingMagnitude(NUMSTR(s.TDEPRESS / 60), 4) +
                " Mins. ONLY. TIME ELAPSED SHOULD BE LESS THAN THIS";
    return text;
}

Outcome elapsedCheck(const CALCSTATE& s, CommandWindow& w) {
    if (!(s.ELAPSED > s.TDEPRESS))
        return Outcome::done();
    const std::string text = elapsedRefusalText(s);
    w.messageBox(text, APPTITLE, MsgIcon::None);
    w.setBoxText(Box::Text8, "");
    w.focusBox(Box::Text8);
    for (Box b : {Box::Text7, Box::Text9, Box::Text10, Box::Text11, Box::Text12})
        w.setBoxText(b, "");
    return Outcome::refused(text);
}

} // namespace zephran
