// SPDX-License-Identifier: GPL-3.0-or-later
#include "records.h"

#include "model/release.h"

namespace zephran::test {

TypedInputs exampleInputs(std::string elapsedMinutes, std::string pressure) {
    return {.k = "1.4",
            .diameter = "1",
            .volume = "10",
            .pressure = std::move(pressure),
            .molwt = "28",
            .temperature = "30",
            .elapsed = std::move(elapsedMinutes)};
}

CALCSTATE acceptedRecord() {
    CALCSTATE s;
    s.INPUTOK = TRUEFLAG;
    return s;
}

CALCSTATE stateOf(const TypedInputs& in) {
    CALCSTATE s = acceptedRecord();
    convertInputs(s, in);
    CALFUN(s);
    return s;
}

} // namespace zephran::test
