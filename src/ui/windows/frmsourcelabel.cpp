// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/frmsourcelabel.h"

#include <QFontMetrics>
#include <QPainter>

namespace zephran::ui {

namespace {

bool isBlank(QChar c) { return c == QLatin1Char(' '); }

void wrapParagraph(const QString& text, const QFontMetrics& fm, int width, QStringList& lines) {
    const qsizetype n = text.size();
    qsizetype i = 0;
    bool firstLine = true;
    while (i < n) {
        if (!firstLine) {
            while (i < n && isBlank(text[i]))
                ++i;
            if (i >= n)
                break;
        }
        // The farthest word end whose line, blanks in front included, still fits.
        qsizetype end = -1;
        for (qsizetype j = i;;) {
            qsizetype k = j;
            while (k < n && isBlank(text[k]))
                ++k;
            while (k < n && !isBlank(text[k]))
                ++k;
            if (k == j || fm.horizontalAdvance(text.mid(i, k - i)) > width)
                break;
            end = k;
            j = k;
        }
        if (end < 0) {
            // Not even the first word fits: it is cut where it reaches the edge.
            end = i + 1;
            while (end < n && !isBlank(text[end]) &&
                   fm.horizontalAdvance(text.mid(i, end + 1 - i)) <= width)
                ++end;
        }
        QString line = text.mid(i, end - i);
        while (!line.isEmpty() && isBlank(line.back()))
            line.chop(1);
        lines << line;
        i = end;
        firstLine = false;
    }
}

} // namespace

QStringList wrapAtBlanks(const QString& caption, const QFontMetrics& metrics, int width) {
    QStringList lines;
    for (const QString& paragraph : caption.split(QLatin1Char('\n')))
        wrapParagraph(paragraph, metrics, width, lines);
    return lines;
}

QRect FrmsourceLabel::textArea() const { return contentsRect().adjusted(PADDING, 0, -PADDING, 0); }

QStringList FrmsourceLabel::shownLines() const {
    if (!wordWrap())
        return text().split(QLatin1Char('\n'));
    return wrapAtBlanks(text(), fontMetrics(), textArea().width());
}

void FrmsourceLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    drawFrame(&p);
    const QRect area = textArea();
    p.setClipRect(contentsRect());
    p.setFont(font());
    p.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    const Qt::Alignment horizontal = alignment() & Qt::AlignHorizontal_Mask;
    const int lineHeight = fontMetrics().lineSpacing();
    int top = area.top();
    for (const QString& line : shownLines()) {
        if (top > area.bottom())
            break;
        p.drawText(QRect(area.left(), top, area.width(), lineHeight),
                   int(horizontal | Qt::AlignTop | Qt::TextSingleLine), line);
        top += lineHeight;
    }
}

} // namespace zephran::ui
