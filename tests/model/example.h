#pragma once

// The worked example: k 1.4, hole 1 in, 10 m3, 10 kgf/cm2 g, 30 degC, molecular weight 28.

#include "inputs.h"
#include "release.h"

namespace zephran::test {

inline CALCSTATE exampleState(const char* elapsedMinutes = "2", const char* pressure = "10") {
    CALCSTATE s;
    s.INPUTOK = TRUEFLAG;
    convertInputs(s, {"1.4", "1", "10", pressure, "28", "30", elapsedMinutes});
    CALFUN(s);
    return s;
}

} // namespace zephran::test
