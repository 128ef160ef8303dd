#pragma once

#include <QFont>

namespace zephran::ui {

// The windows ask for "MS Sans Serif"; where it is missing (every Linux desktop) a close
// sans-serif of the same metrics class stands in. Call once after QApplication exists.
void installFontSubstitutes();

QFont msSansSerif(double pointSize = 8.25, bool bold = false, bool italic = false,
                  bool underline = false);

} // namespace zephran::ui
