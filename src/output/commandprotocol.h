// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calcstate.h"
#include "commandwindow.h"

namespace zephran {

// READINPUTS and the protocol around it: true when the inputs were accepted; after a
// rejection INPUTOK is set back to -1 and the command must end.
bool inputsAccepted(CALCSTATE& s, CommandWindow& w, bool depress);

// The refusal of an elapsed time beyond the time for complete depressurisation. Returns
// true when ELAPSED <= TDEPRESS; otherwise shows the message (seconds form below 60 s,
// minutes form from 60 s), empties Text8 and gives it the focus, empties the result boxes,
// and returns false.
bool elapsedCheck(const CALCSTATE& s, CommandWindow& w);

// LEFTN(NUMSTR(TDEPRESS / 60), 5) with the magnitude kept: the time box's text.
std::string depressurisationMinutesText(const CALCSTATE& s);

} // namespace zephran
