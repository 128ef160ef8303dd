// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/linetext.h"

namespace zephran::ui {

namespace {

bool isLineBreak(QChar c) {
    return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

bool isControl(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; }

} // namespace

QValidator::State LineText::validate(QString& input, int& pos) const {
    bool clean = true;
    for (QChar c : std::as_const(input))
        clean = clean && !isControl(c) && !isLineBreak(c);
    if (clean)
        return Acceptable;
    // The box never holds a line break, so one before the cursor came with what was just
    // put in, which ends at the cursor.
    QString out;
    out.reserve(input.size());
    int newPos = -1;
    for (int i = 0; i < input.size();) {
        if (i == pos)
            newPos = int(out.size());
        const QChar c = input[i];
        if (isLineBreak(c) && i < pos) {
            i = pos;
            continue;
        }
        if (!isControl(c) && !isLineBreak(c))
            out += c;
        ++i;
    }
    pos = newPos < 0 ? int(out.size()) : newPos;
    input = out;
    return Acceptable;
}

} // namespace zephran::ui
