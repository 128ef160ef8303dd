// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/calcstate.h"
#include "model/outcome.h"
#include "output/commands/commandwindow.h"

#include <string>

namespace zephran {

// READINPUTS and the protocol around it: done when the inputs were accepted; after a
// rejection INPUTOK is set back to -1, and the command must end with the refusal, whose
// reason is the check's warning.
Outcome inputsAccepted(CALCSTATE& s, CommandWindow& w, bool depress);

// The refusal of an elapsed time beyond the time for complete depressurisation. Done when
// ELAPSED <= TDEPRESS; otherwise shows the message (seconds form below 60 s, minutes form
// from 60 s), empties Text8 and gives it the focus, empties the result boxes, and is refused
// with the message as its reason.
Outcome elapsedCheck(const CALCSTATE& s, CommandWindow& w);

// The message of that refusal: "THE TIME FOR COMPLETE DEPRESSURISATION OF THE VESSEL IS: ...".
std::string elapsedRefusalText(const CALCSTATE& s);

// NUMSTR(TDEPRESS / 60) cut to five characters with the magnitude kept: the time box's text.
std::string depressurisationMinutesText(const CALCSTATE& s);

} // namespace zephran
