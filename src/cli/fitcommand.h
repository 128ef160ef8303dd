// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// zephran-cli fit: the discharge coefficient of the hole fitted to the user's record of the
// vessel's pressure (--pressure-record FILE.csv, columns time_s and pressure_bar_abs), as
// validate fits it to the measured blowdowns: least squares of ln P over the points above
// 2 bar abs, the coefficient between 0.55 and 1; and the agreement of the pressure with the
// record at the fitted coefficient. The case is given by its options, as vessel takes them.

#include "cli/commandline.h"

namespace zephran::cli {

// The exit status: 0 when the fitted model keeps within 10 % of every point above 2 bar abs,
// 1 when it does not or the case or the record was refused, 2 a usage error.
int fitCommand(const CommandLine& line);

} // namespace zephran::cli
