// SPDX-License-Identifier: GPL-3.0-or-later
// The curves' trace against the chart's own line series: the same points over the same chart
// come out as the same pixels, also where the curve leaves the plot area, after the plot area
// or the axes change, dashed, faded, and on a screen of two device pixels to a pixel.

#include "ui/curves/charttrace.h"
#include "ui/curves/timeplot.h"
#include "ui/widgets/uifonts.h"

#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QPainter>
#include <QValueAxis>
#include <QtTest>

#include <cmath>
#include <memory>

using namespace zephran::ui;

namespace {

// A plot of `points` in [0, xMax] x [0, yMax], the curve drawn by a line series of the chart
// or, with `traced`, by a trace over an empty hidden one. The rest is the same: a second
// series below the curve, the axes and their titles.
struct Plot {
    std::unique_ptr<QChartView> view;
    QValueAxis* x = nullptr;
    QValueAxis* y = nullptr;
    QLineSeries* curve = nullptr;
    ChartTrace* trace = nullptr;

    Plot(bool traced, const QList<QPointF>& points, const QPen& pen, double xMax, double yMax,
         QSize size, qreal opacity = 1)
        : view(std::make_unique<QChartView>(new QChart)) {
        setUpPlotView(view.get(), 10);
        QChart* chart = view->chart();
        setUpPlotChart(chart, QMargins(3, 4, 8, 0));
        chart->legend()->hide();
        auto* under = new QLineSeries;
        under->append({QPointF(0, yMax / 2), QPointF(xMax, yMax / 3)});
        under->setPen(QPen(Qt::darkRed, 1.4, Qt::DashLine));
        curve = new QLineSeries;
        curve->setPen(pen);
        chart->addSeries(under);
        chart->addSeries(curve);
        x = new QValueAxis;
        y = new QValueAxis;
        setUpPlotAxes(x, y);
        x->setTitleText("Time (min)");
        y->setTitleText("Pressure<br>(kgf/cm2 g)");
        chart->addAxis(x, Qt::AlignBottom);
        chart->addAxis(y, Qt::AlignLeft);
        for (QLineSeries* s : {under, curve}) {
            s->attachAxis(x);
            s->attachAxis(y);
        }
        x->setRange(0, xMax);
        y->setRange(0, yMax);
        if (traced) {
            trace = new ChartTrace(chart, x, y, pen);
            curve->hide();
            trace->setPoints(points);
            trace->setOpacity(opacity);
        } else {
            curve->replace(points);
            curve->setOpacity(opacity);
        }
        view->resize(size);
        view->show();
    }

    QImage picture(qreal ratio) const {
        QImage image(view->size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::white);
        static_cast<QWidget*>(view.get())->render(&image); // the widget, not the scene
        return image;
    }
};

QList<QPointF> falling(int n, double xMax, double yMax, double rise = 0) {
    QList<QPointF> pts;
    for (int i = 0; i < n; ++i) {
        const double t = xMax * i / (n - 1);
        pts.append(QPointF(t, yMax * std::exp(-1.7 * t / xMax) + rise * t));
    }
    return pts;
}

} // namespace

class TestChartTrace : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { installFontSubstitutes(); }

    // clang-format off
    void samePixelsAsTheChartsSeries_data() {
        QTest::addColumn<QList<QPointF>>("points");
        QTest::addColumn<QPen>("pen");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<qreal>("opacity");
        const QPen curve(QColor(31, 78, 121), 2.2);
        QTest::newRow("a falling curve of 2001 points")
            << falling(2001, 4.256, 10) << curve << QSize(760, 190) << 1.0 << 1.0;
        QTest::newRow("at two device pixels to a pixel")
            << falling(2001, 4.256, 10) << curve << QSize(760, 190) << 2.0 << 1.0;
        QTest::newRow("an odd size")
            << falling(2001, 4.256, 10) << curve << QSize(577, 163) << 1.0 << 1.0;
        QTest::newRow("out of the plot area and back")
            << falling(400, 4.256, 13, -2.5) << curve << QSize(640, 220) << 1.0 << 1.0;
        QTest::newRow("along the plot area's edges")
            << QList<QPointF>{{0, 0}, {0, 10}, {5, 10}, {5, 0}, {0, 0}} << curve
            << QSize(500, 200) << 1.0 << 1.0;
        QTest::newRow("a dashed pen")
            << falling(250, 4.256, 10) << QPen(Qt::darkMagenta, 1.6, Qt::DashLine)
            << QSize(620, 210) << 1.0 << 1.0;
        QTest::newRow("faded, as an out-of-date curve is")
            << falling(250, 4.256, 10) << curve << QSize(620, 210) << 1.0 << 0.35;
        QTest::newRow("two points, a thick pen")
            << QList<QPointF>{{0.3, 9.1}, {4.9, 0.4}} << QPen(Qt::darkGreen, 6.5)
            << QSize(480, 240) << 1.0 << 1.0;
    }
    // clang-format on
    void samePixelsAsTheChartsSeries() {
        QFETCH(QList<QPointF>, points);
        QFETCH(QPen, pen);
        QFETCH(QSize, size);
        QFETCH(qreal, ratio);
        QFETCH(qreal, opacity);
        Plot series(false, points, pen, 5, 10, size, opacity);
        Plot traced(true, points, pen, 5, 10, size, opacity);
        QVERIFY(QTest::qWaitForWindowExposed(series.view.get()));
        QVERIFY(QTest::qWaitForWindowExposed(traced.view.get()));
        QVERIFY(traced.picture(ratio) == series.picture(ratio));
        // The ranges change under the curve, then the plot area: it follows them.
        for (Plot* p : {&series, &traced})
            p->x->setRange(0.5, 4);
        QCoreApplication::processEvents();
        QVERIFY(traced.picture(ratio) == series.picture(ratio));
        for (Plot* p : {&series, &traced}) {
            p->y->setRange(-2, 12.5);
            p->view->resize(size + QSize(37, 29));
        }
        QTRY_COMPARE(traced.view->size(), series.view->size());
        QCoreApplication::processEvents();
        QVERIFY(traced.picture(ratio) == series.picture(ratio));
    }

    // No points, or an axis of no span, draws nothing, as the chart's own series does.
    void drawsNothingWithoutACurve() {
        const QPen pen(Qt::black, 2);
        Plot none(true, {}, pen, 5, 10, QSize(400, 200));
        Plot series(false, {}, pen, 5, 10, QSize(400, 200));
        QVERIFY(QTest::qWaitForWindowExposed(none.view.get()));
        QVERIFY(QTest::qWaitForWindowExposed(series.view.get()));
        QVERIFY(none.picture(1) == series.picture(1));
        none.trace->setPoints(falling(50, 5, 10));
        none.y->setRange(3, 3);
        series.y->setRange(3, 3);
        QCoreApplication::processEvents();
        QVERIFY(none.picture(1) == series.picture(1));
    }
};

QTEST_MAIN(TestChartTrace)
#include "tst_charttrace.moc"
