// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the time axis of a curves window's plot shows: where it ends and the ticks it labels.

#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QRegularExpression>
#include <QString>
#include <QValueAxis>

#include <cmath>
#include <vector>

namespace zephran::test {

// The time axis of a plot: the chart's horizontal value axis.
inline QValueAxis* timeAxis(QChartView* plot) {
    const auto axes = plot->chart()->axes(Qt::Horizontal);
    return axes.isEmpty() ? nullptr : qobject_cast<QValueAxis*>(axes.front());
}

// The numbers the chart writes under its plot area, left to right (in the "C" locale).
inline std::vector<double> timeLabels(QChartView* plot) {
    QCoreApplication::processEvents();
    QChart* chart = plot->chart();
    const QRectF area = chart->mapToScene(chart->plotArea()).boundingRect();
    std::vector<std::pair<double, double>> found; // (x, value)
    for (QGraphicsItem* item : plot->scene()->items()) {
        auto* text = dynamic_cast<QGraphicsTextItem*>(item);
        if (!text || !text->isVisible() || text->sceneBoundingRect().top() < area.bottom())
            continue;
        bool ok = false;
        const double v = text->toPlainText().toDouble(&ok);
        if (ok)
            found.emplace_back(text->sceneBoundingRect().center().x(), v);
    }
    std::sort(found.begin(), found.end());
    std::vector<double> values;
    for (const auto& f : found)
        values.push_back(f.second);
    return values;
}

// Empty when the time axis runs from 0 to `end` (a relative 1E-12) and labels at least three
// ticks from 0 at one round step (1, 2 or 5 times a power of ten), none past its end; else
// what is wrong.
inline QString timeAxisWrong(QChartView* plot, double end) {
    QValueAxis* x = timeAxis(plot);
    if (!x)
        return "no time axis";
    if (x->min() != 0 || std::abs(x->max() - end) > std::abs(end) * 1e-12)
        return QString("the axis runs from %1 to %2 for data to %3")
            .arg(x->min(), 0, 'g', 17)
            .arg(x->max(), 0, 'g', 17)
            .arg(end, 0, 'g', 17);
    const std::vector<double> labels = timeLabels(plot);
    QStringList shown;
    for (double v : labels)
        shown << QString::number(v);
    if (labels.size() < 3 || labels.front() != 0)
        return "labels " + shown.join(' ');
    const double step = labels[1] - labels[0];
    const double decade = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    const double m = step / decade;
    if (std::abs(m - 1) > 1e-6 && std::abs(m - 2) > 1e-6 && std::abs(m - 5) > 1e-6)
        return "a step that is not round: " + shown.join(' ');
    for (std::size_t i = 1; i < labels.size(); ++i)
        if (std::abs(labels[i] - labels[i - 1] - step) > step * 1e-3 ||
            labels[i] > end * (1 + 1e-12))
            return "labels " + shown.join(' ');
    return {};
}

} // namespace zephran::test
