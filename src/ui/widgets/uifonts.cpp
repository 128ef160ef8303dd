// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/uifonts.h"

#include <QStringList>

namespace zephran::ui {

void installFontSubstitutes() {
    QFont::insertSubstitutions("MS Sans Serif",
                               {"Microsoft Sans Serif", "Liberation Sans", "Arial", "DejaVu Sans"});
}

QFont msSansSerif(double pointSize, bool bold, bool italic, bool underline) {
    QFont f("MS Sans Serif");
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    f.setStyleHint(QFont::SansSerif);
    return f;
}

QFont narrowSansSerif(double pointSize) {
    QFont f = msSansSerif(pointSize);
    f.setFamilies(
        {"Arial Narrow", "Liberation Sans Narrow", "Nimbus Sans Narrow", "MS Sans Serif"});
    return f;
}

} // namespace zephran::ui
