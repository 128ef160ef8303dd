// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/numberrule.h"

namespace zephran::cli {

const char* decimalSeparatorOf(DecimalMark mark) { return mark == DecimalMark::Comma ? "," : "."; }

} // namespace zephran::cli
