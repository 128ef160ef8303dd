// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/release.h"
#include "model/state.h"
#include "output/commands/commandprotocol.h"
#include "output/commands/commands.h"
#include "output/forms/numforms.h"

namespace zephran {

Outcome RESULTS(CALCSTATE& s, CommandWindow& w) {
    if (Outcome read = inputsAccepted(s, w, false); !read)
        return read;
    CALFUN(s);
    w.setBoxText(Box::Text13, depressurisationMinutesText(s));
    if (Outcome elapsed = elapsedCheck(s, w); !elapsed)
        return elapsed;
    ELAPSEDTIMECAL(s);
    w.setBoxText(Box::Text12, NUMSTR(WTKG(static_cast<double>(s.WT0S))));
    w.setBoxText(Box::Text9, NUMSTR(PRESKGF(s.PRES)));
    w.setBoxText(Box::Text11, NUMSTR(TEMPDEGC(s.TEMP)));
    w.setBoxText(Box::Text7, NUMSTR(WTKG(s.WT)));
    if (s.ELAPSED > 0) {
        w.setLabel10Caption(withoutControls(w.boxText(Box::Text8)) +
                            " Min AVERAGE LEAK RATE. Kg/Sec.");
        w.setBoxText(Box::Text10, NUMPLAIN(s.AVGRATE, w.decimalSeparator()));
    } else {
        w.setBoxText(Box::Text10, "LEAK TO START");
    }
    return Outcome::done();
}

} // namespace zephran
