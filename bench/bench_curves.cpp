// SPDX-License-Identifier: GPL-3.0-or-later
// RELEASE CURVES against its floor: a window of four chart views of 2001 points each, with a
// dotted cursor line on each. Measures, in rounds that take the two in turn:
//   - Ctrl+G to painted: from the menu command on the main window (the worked example typed)
//     until all four plots have been painted; the first opening and a reopening after CLOSE;
//     the floor's window made and shown until its four views are painted;
//   - Ctrl+G again with the window open, until the plots are painted again; the floor's four
//     views given their points and ranges again;
//   - one cursor move: the cursor set at a new time and everything painted that it changed.
// Prints each one's median and the ratio to its floor. Runs on the platform Qt is given
// (scripts/bench.sh uses offscreen, which paints into memory as a desktop would).
//
//   bench_curves [--rounds N] [--moves M]

#include "model/inputfields.h"
#include "records.h"
#include "ui/curves/releasecurveswindow.h"
#include "ui/widgets/uifonts.h"
#include "ui/windows/frmsource.h"
#include "ui/windows/navigator.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QElapsedTimer>
#include <QGraphicsLineItem>
#include <QLineSeries>
#include <QMenu>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace zephran;
using namespace zephran::ui;

namespace {

constexpr int POINTS = 2001;

// Counts the paint events of the viewports it watches.
class PaintCounter : public QObject {
public:
    void watch(QWidget* w) {
        w->installEventFilter(this);
        watched_.push_back(w);
    }
    void reset() { painted_.clear(); }
    bool allPainted() const {
        return std::all_of(watched_.begin(), watched_.end(),
                           [this](QObject* w) { return painted_.contains(w); });
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            painted_.insert(o);
        return false;
    }

private:
    std::vector<QObject*> watched_;
    QSet<QObject*> painted_;
};

void waitUntil(const std::function<bool()>& done) {
    while (!done())
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Paints what is pending, now.
void settle() {
    QApplication::sendPostedEvents();
    QApplication::processEvents();
}

// The floor: four chart views of 2001 points, antialiased, a dotted cursor line on each.
class FloorWindow : public QWidget {
public:
    FloorWindow() {
        auto* layout = new QVBoxLayout(this);
        for (int v = 0; v < 4; ++v) {
            auto* view = new QChartView(new QChart);
            view->setRenderHint(QPainter::Antialiasing);
            QChart* chart = view->chart();
            chart->legend()->hide();
            auto* series = new QLineSeries;
            QList<QPointF> line;
            for (int i = 0; i < POINTS; ++i) {
                const double t = i / double(POINTS - 1);
                line.append(QPointF(4.256 * t, 10 * std::exp(-2 * t * (v + 1))));
            }
            series->replace(line);
            series->setPen(QPen(Qt::darkBlue, 2.2));
            chart->addSeries(series);
            auto* x = new QValueAxis;
            auto* y = new QValueAxis;
            chart->addAxis(x, Qt::AlignBottom);
            chart->addAxis(y, Qt::AlignLeft);
            series->attachAxis(x);
            series->attachAxis(y);
            x->setRange(0, 5);
            y->setRange(0, 10);
            auto* cursor = new QGraphicsLineItem(chart);
            cursor->setPen(QPen(QColor(60, 60, 60), 1, Qt::DotLine));
            cursor->setZValue(20);
            layout->addWidget(view);
            views_.push_back(view);
            series_.push_back(series);
            lines_.push_back(line);
            cursors_.push_back(cursor);
        }
        resize(1120, 800);
    }
    const std::vector<QChartView*>& views() const { return views_; }
    // The points and ranges again, as a new plot would give them.
    void replot() {
        for (std::size_t i = 0; i < series_.size(); ++i) {
            series_[i]->replace(lines_[i]);
            const auto axes = series_[i]->attachedAxes();
            axes[0]->setRange(0, 5);
            axes[1]->setRange(0, 10);
        }
    }
    void cursorAt(double minutes) {
        for (std::size_t i = 0; i < views_.size(); ++i) {
            QChart* chart = views_[i]->chart();
            const QPointF top = chart->mapToPosition(QPointF(minutes, 10), series_[i]);
            const QPointF foot = chart->mapToPosition(QPointF(minutes, 0), series_[i]);
            cursors_[i]->setLine(QLineF(top, foot));
        }
    }

private:
    std::vector<QChartView*> views_;
    std::vector<QLineSeries*> series_;
    std::vector<QList<QPointF>> lines_;
    std::vector<QGraphicsLineItem*> cursors_;
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Round {
    double openFirst, openAgain, replot, move;
};

// From `start` until the four views are painted, in ms.
double untilPainted(const std::vector<QChartView*>& views, const std::function<void()>& start) {
    PaintCounter painted;
    for (QChartView* v : views)
        painted.watch(v->viewport());
    QElapsedTimer t;
    t.start();
    start();
    waitUntil([&] { return painted.allPainted(); });
    return t.nsecsElapsed() / 1e6;
}

// Ctrl+G on the main window until the four plots are painted, in ms.
double openCurves(FRMSOURCE* main, Navigator& nav) {
    QAction* curves = main->findChild<QMenu*>("MNUGRAPH")->actions().front();
    QElapsedTimer t;
    t.start();
    curves->trigger();
    ReleaseCurvesWindow* w = nav.curvesWindow();
    PaintCounter painted;
    for (QChartView* v : w->findChildren<QChartView*>())
        painted.watch(v->viewport());
    waitUntil([&] { return painted.allPainted(); });
    return t.nsecsElapsed() / 1e6;
}

// One cursor move, in ms: the mean over `moves` moves across the time axis.
template <class Move> double cursorMoves(int moves, double end, Move move) {
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < moves; ++i) {
        move(end * (i % 200) / 200.0);
        settle();
    }
    return t.nsecsElapsed() / 1e6 / moves;
}

Round zephranRound(int moves) {
    Round r{};
    Navigator nav;
    nav.start();
    nav.proceed();
    FRMSOURCE* main = nav.mainWindow();
    const TypedInputs example = test::exampleInputs("2");
    for (const InputField& f : INPUTFIELDS)
        main->setBoxText(f.box, fieldText(example, f.field));
    settle();
    r.openFirst = openCurves(main, nav);
    ReleaseCurvesWindow* w = nav.curvesWindow();
    settle();
    QAction* curves = main->findChild<QMenu*>("MNUGRAPH")->actions().front();
    const QList<QChartView*> views = w->findChildren<QChartView*>();
    r.replot = untilPainted({views.begin(), views.end()}, [curves] { curves->trigger(); });
    settle();
    r.move = cursorMoves(moves, 4.256, [w](double m) { w->showCursorAt(m); });
    w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    settle();
    r.openAgain = openCurves(main, nav);
    return r;
}

double openFloor(std::unique_ptr<FloorWindow>& w) {
    QElapsedTimer t;
    t.start();
    w = std::make_unique<FloorWindow>();
    PaintCounter painted;
    for (QChartView* v : w->views())
        painted.watch(v->viewport());
    w->show();
    waitUntil([&] { return painted.allPainted(); });
    return t.nsecsElapsed() / 1e6;
}

Round floorRound(int moves) {
    Round r{};
    std::unique_ptr<FloorWindow> w;
    r.openFirst = openFloor(w);
    settle();
    r.replot = untilPainted(w->views(), [&w] { w->replot(); });
    settle();
    r.move = cursorMoves(moves, 4.256, [&w](double m) { w->cursorAt(m); });
    w.reset();
    settle();
    r.openAgain = openFloor(w);
    return r;
}

} // namespace

int main(int argc, char** argv) {
    int rounds = 7, moves = 200;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--rounds"))
            rounds = std::max(1, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--moves"))
            moves = std::max(1, std::atoi(argv[i + 1]));
    }
    QApplication app(argc, argv);
    installFontSubstitutes();
    // A first window of each kind before the rounds, so that both start with Qt's caches warm.
    floorRound(10);
    zephranRound(10);
    std::vector<Round> z, f;
    for (int i = 0; i < rounds; ++i) {
        // The order turns each round.
        if (i % 2) {
            z.push_back(zephranRound(moves));
            f.push_back(floorRound(moves));
        } else {
            f.push_back(floorRound(moves));
            z.push_back(zephranRound(moves));
        }
    }
    const auto med = [](const std::vector<Round>& v, double Round::*m) {
        std::vector<double> x;
        for (const Round& r : v)
            x.push_back(r.*m);
        return median(x);
    };
    const struct {
        const char* what;
        double Round::*m;
    } rows[] = {{"Ctrl+G to painted, first", &Round::openFirst},
                {"Ctrl+G to painted, reopened", &Round::openAgain},
                {"Ctrl+G again, window open", &Round::replot},
                {"one cursor move", &Round::move}};
    for (const auto& row : rows)
        std::printf("   %-30s RELEASE CURVES %8.3f ms   floor %8.3f ms\n", row.what, med(z, row.m),
                    med(f, row.m));
    for (const auto& row : rows)
        std::printf("ratio %s / 4 chart views of %d points   %.2f\n", row.what, POINTS,
                    med(z, row.m) / med(f, row.m));
    return 0;
}
