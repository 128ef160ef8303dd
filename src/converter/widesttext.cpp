// SPDX-License-Identifier: GPL-3.0-or-later
#include "converter/widesttext.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>

#include <algorithm>
#include <vector>

namespace mezurix {

int widestText(const QFont& font, const QStringList& texts) {
    // The characters' own advances, unrounded: rounded, a narrow letter's would be a tenth off.
    const QFontMetricsF charMetrics(font);
    QHash<char32_t, qreal> charWidths;
    std::vector<qreal> sums;
    sums.reserve(static_cast<std::size_t>(texts.size()));
    qreal widestSum = 0;
    for (const QString& t : texts) {
        qreal sum = 0;
        for (const char32_t c : t.toUcs4()) {
            auto w = charWidths.find(c);
            if (w == charWidths.end())
                w = charWidths.insert(
                    c, c <= 0xffff ? charMetrics.horizontalAdvance(QChar(c))
                                   : charMetrics.horizontalAdvance(QString::fromUcs4(&c, 1)));
            sum += *w;
        }
        sums.push_back(sum);
        widestSum = std::max(widestSum, sum);
    }
    const QFontMetrics metrics(font);
    int widest = 0;
    for (qsizetype i = 0; i < texts.size(); ++i)
        if (5 * sums[static_cast<std::size_t>(i)] >= 4 * widestSum)
            widest = std::max(widest, metrics.horizontalAdvance(texts[i]));
    return widest;
}

} // namespace mezurix
