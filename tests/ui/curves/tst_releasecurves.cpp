// SPDX-License-Identifier: GPL-3.0-or-later
// The release curves window, driven as a user drives it: GRAPH > RELEASE CURVES (Ctrl+G) on
// the main window for the worked example, the readout, the cursor, the exports and Ctrl+C,
// one window at a time, and EXIT.

#include "filesizelimit.h"
#include "modalanswerer.h"
#include "model/inputs.h"
#include "model/rate.h"
#include "model/release.h"
#include "output/commands/curvetext.h"
#include "output/commands/releasetable.h"
#include "records.h"
#include "ui/cursortip.h"
#include "ui/curves/releasecurveswindow.h"
#include "ui/darkpicture.h"
#include "ui/startednavigator.h"
#include "ui/tabwalk.h"
#include "ui/timeaxis.h"
#include "ui/wholeplots.h"
#include "ui/widgets/uifonts.h"
#include "ui/windows/frmsource.h"
#include "ui/windows/navigator.h"
#include "uiinput.h"
#include "uiwait.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QValueAxis>
#include <QXmlStreamReader>

#include <charconv>
#include <cmath>
#include <csignal>

#include <sys/resource.h>

using namespace zephran;
using namespace zephran::ui;

namespace {

// The model's own state for the worked example, apart from the window.
CALCSTATE modelState(const char* elapsed = "2", const char* pressure = "10") {
    return test::exampleState(elapsed, pressure);
}

double parse(const QByteArray& field) {
    double v = 0;
    const auto r = std::from_chars(field.constData(), field.constData() + field.size(), v);
    if (r.ec != std::errc() || r.ptr != field.constData() + field.size())
        throw std::runtime_error("not a number: " + field.toStdString());
    return v;
}

using test::FileSizeLimit;

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

// The texts an SVG draws, in order, and its description; `error` says whether it reads as XML.
struct SvgTexts {
    QStringList texts;
    QString description;
    QString error;
};

SvgTexts readSvg(const QString& path) {
    SvgTexts out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        out.error = "unreadable";
        return out;
    }
    QXmlStreamReader svg(&f);
    while (!svg.atEnd()) {
        if (svg.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (svg.name() == u"text")
            out.texts << svg.readElementText();
        else if (svg.name() == u"desc")
            out.description = svg.readElementText();
    }
    if (svg.hasError())
        out.error = svg.errorString();
    return out;
}

bool putFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Records the regions a widget is painted in and the layout requests it gets.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* w) { w->installEventFilter(this); }
    QList<QRect> painted;
    int layoutRequests = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            for (const QRect& r : static_cast<QPaintEvent*>(e)->region())
                painted << r;
        else if (e->type() == QEvent::LayoutRequest)
            ++layoutRequests;
        return false;
    }
};

} // namespace

class TestReleaseCurves : public QObject {
    Q_OBJECT
public:
    static void initMain() { qputenv("LC_ALL", "C.UTF-8"); }

private:
    std::unique_ptr<Navigator> nav;
    std::unique_ptr<ModalAnswerer> answerer;
    QStringList journal;

    FRMSOURCE* main() const { return nav->mainWindow(); }
    QLineEdit* box(Box b) const { return main()->findChild<QLineEdit*>(boxName(b)); }
    void type(Box b, const QString& text) { box(b)->setText(text); }
    void typeExample() { test::setInputs(main(), test::exampleInputs("2")); }
    void pressCtrlG() {
        main()->activateWindow();
        QVERIFY(test::waitActive(main()));
        box(Box::Text1)->setFocus();
        QTest::keyClick(box(Box::Text1), Qt::Key_G, Qt::ControlModifier);
    }
    ReleaseCurvesWindow* curves() const { return nav->curvesWindow(); }
    QString readout(const char* key) const {
        auto* l = curves()->findChild<QLabel*>(QString::fromLatin1(key));
        return l ? l->text() : QString("(no %1)").arg(key);
    }
    // Presses an export button and answers as a user would: types `name` into the file dialog
    // and saves; declines a question whether to replace a file, acknowledges a warning. Returns
    // the texts of the message boxes shown.
    QStringList exportAs(ReleaseCurvesWindow* w, const char* button, const QString& name) {
        answerer.reset(); // this test answers the file dialog itself
        QStringList shown;
        bool typed = false;
        QTimer poll;
        poll.setInterval(5);
        connect(&poll, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible())
                return;
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                shown << box->text();
                QAbstractButton* answer = box->button(QMessageBox::No); // to a question
                if (!answer)
                    answer = box->button(QMessageBox::Ok); // to a warning
                if (answer)
                    answer->click();
                else
                    box->close();
            } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                if (typed) {
                    dialog->reject(); // back in the dialog after declining
                    return;
                }
                auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
                if (!edit)
                    return;
                typed = true;
                edit->setText(name);
                QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
            }
        });
        poll.start();
        w->findChild<QPushButton*>(button)->click();
        poll.stop();
        answerer = std::make_unique<ModalAnswerer>();
        return shown;
    }

    ReleaseCurvesWindow* openExample() {
        typeExample();
        pressCtrlG();
        if (curves())
            (void)test::waitExposed(curves());
        return curves();
    }

private slots:
    void initTestCase() { installFontSubstitutes(); }
    void init() {
        answerer = std::make_unique<ModalAnswerer>();
        nav = test::startedNavigator(journal);
        QVERIFY(test::waitExposed(main()));
    }
    void cleanup() {
        answerer.reset();
        test::endNavigator(nav);
        // The navigator took every window with it.
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY2(!qobject_cast<ReleaseCurvesWindow*>(w), "a curves window was left behind");
    }

    void menuBetweenUnitsAndAbout() {
        QStringList bar;
        for (QAction* a : main()->menuBar()->actions())
            bar << a->objectName();
        QCOMPARE(bar, (QStringList{"MNUSOURCE", "MNUUNITS", "MNUGRAPH", "MNUABOUT"}));
        auto* graph = main()->findChild<QMenu*>("MNUGRAPH");
        QVERIFY(graph);
        QCOMPARE(graph->title(), QString("&GRAPH"));
        QCOMPARE(graph->actions().size(), 2); // and VESSEL MODEL... (tst_vesselwindow)
        QCOMPARE(graph->actions().front()->text(), QString("RELEASE CURVES"));
        QCOMPARE(graph->actions().front()->shortcut(), QKeySequence("Ctrl+G"));
    }

    // Ctrl+G on the worked example: one window, not modal, not owned by the main window, and
    // its peak rate is the model's.
    void opensFromCtrlG() {
        ReleaseCurvesWindow* w = openExample();
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QCOMPARE(w->windowTitle(), QString("ZEPHRAN - RELEASE CURVES"));
        QCOMPARE(w->windowModality(), Qt::NonModal);
        QVERIFY(!w->parentWidget());
        QCOMPARE(answerer->texts(), QStringList());
        QCOMPARE(box(Box::Text13)->text(), QString(" 4.25"));

        const CALCSTATE s = modelState();
        const double peak = releaseRateAt(s, 0) * 0.454;
        QCOMPARE(readout("peakRate"), QString::fromStdString(significantDigits(peak, 4)) + " kg/s");
        QCOMPARE(readout("peakRate"), QString("0.8991 kg/s"));
        QCOMPARE(readout("averageAtElapsed"), QString("0.5624 kg/s")); // RESULTS: 0.5623611
        QCOMPARE(readout("rateAtElapsed"),
                 QString::fromStdString(significantDigits(releaseRateAt(s, 120) * 0.454, 4)) +
                     " kg/s");
        QCOMPARE(readout("tdepress"), QString("4.256 min"));
        // Every figure is reachable from the keyboard and named for a screen reader.
        for (const char* key : {"peakRate", "rateAtElapsed", "averageAtElapsed", "tdepress",
                                "chokedEnd", "initialGas", "gasLeftAtEnd"}) {
            auto* l = w->findChild<QLabel*>(key);
            QVERIFY2(l, key);
            QVERIFY(l->focusPolicy() & Qt::TabFocus);
            QVERIFY(!l->accessibleName().isEmpty());
        }
        QCOMPARE(w->plottedState().PRES0, s.PRES0);
        QCOMPARE(journal, (QStringList{"+FRMSTART", "+FRMSOURCE", "+ReleaseCurvesWindow"}));
    }

    // A second Ctrl+G brings the same window to the front with the current inputs.
    void secondCtrlGRedraws() {
        ReleaseCurvesWindow* first = openExample();
        QVERIFY(first);
        type(Box::Text4, "20");
        type(Box::Text8, "");
        pressCtrlG();
        QCOMPARE(curves(), first);
        const CALCSTATE s = modelState("", "20");
        QCOMPARE(readout("peakRate"),
                 QString::fromStdString(significantDigits(releaseRateAt(s, 0) * 0.454, 4)) +
                     " kg/s");
        QVERIFY(!curves()->findChild<QLabel*>("rateAtElapsed")); // no elapsed time typed
        QCOMPARE(journal.count("+ReleaseCurvesWindow"), 1);
    }

    // The same inputs draw the same picture, whatever the open window drew before: the axes
    // take their ranges and ticks from the inputs alone.
    // clang-format off
    void sameInputsSamePicture_data() {
        QTest::addColumn<QString>("elapsed");
        QTest::addColumn<QString>("pressure");
        QTest::newRow("a longer release between") << "7" << "40";
        QTest::newRow("a shorter release between") << "0.5" << "3";
        QTest::newRow("no elapsed time between") << "" << "25";
    }
    // clang-format on
    void sameInputsSamePicture() {
        QFETCH(QString, elapsed);
        QFETCH(QString, pressure);
        const auto axes = [this] {
            QStringList a;
            for (QChartView* v : curves()->findChildren<QChartView*>())
                for (QAbstractAxis* axis : v->chart()->axes())
                    if (auto* value = qobject_cast<QValueAxis*>(axis))
                        a << QString("%1 %2..%3, %4 ticks")
                                 .arg(v->objectName())
                                 .arg(value->min())
                                 .arg(value->max())
                                 .arg(value->tickCount());
            return a;
        };
        QVERIFY(openExample());
        const QStringList first = axes();
        const QImage picture = curves()->pictureImage();
        test::setInputs(main(), test::exampleInputs(elapsed.toStdString(), pressure.toStdString()));
        pressCtrlG();
        QVERIFY(axes() != first);
        typeExample();
        pressCtrlG();
        QCOMPARE(axes(), first);
        QCoreApplication::processEvents(); // the readout's new figures laid out
        QVERIFY(curves()->pictureImage() == picture);
    }

    // The time axis of every plot ends where the curves end, not at the next round number
    // past it, and labels round ticks inside: releases that end just past, well past and well
    // short of a round number of minutes.
    // clang-format off
    void timeAxisEndsWithTheData_data() {
        QTest::addColumn<QString>("pressure");
        QTest::newRow("the worked example") << "10";
        QTest::newRow("20 kgf/cm2 g") << "20";
        QTest::newRow("3 kgf/cm2 g") << "3";
        QTest::newRow("40 kgf/cm2 g") << "40";
    }
    // clang-format on
    void timeAxisEndsWithTheData() {
        QFETCH(QString, pressure);
        test::setInputs(main(), test::exampleInputs("", pressure.toStdString()));
        pressCtrlG();
        ReleaseCurvesWindow* w = curves();
        QVERIFY2(w, qPrintable(answerer->texts().join(" | ")));
        QVERIFY(test::waitExposed(w));
        const double end = w->points().back().minutes;
        QCOMPARE(end, w->plottedState().TDEPRESS / 60);
        const auto plots = w->findChildren<QChartView*>();
        QCOMPARE(plots.size(), 4);
        for (QChartView* plot : plots)
            QVERIFY2(test::timeAxisWrong(plot, end).isEmpty(),
                     qPrintable(plot->objectName() + ": " + test::timeAxisWrong(plot, end)));
    }

    // A window as small as it goes keeps each plot at the size it needs, its axis labels and
    // titles whole, and scrolls the picture instead; at its first size it shows the whole
    // picture without a scroll bar.
    void smallWindowScrollsThePicture() {
        ReleaseCurvesWindow* w = openExample();
        QVERIFY(w);
        QCOMPARE(test::plotNotWhole(w), QString());
        auto* area = w->findChild<QScrollArea*>("pictureArea");
        QVERIFY(area);
        QVERIFY(!area->verticalScrollBar()->isVisible());
        QVERIFY(!area->horizontalScrollBar()->isVisible());
        w->resize(w->minimumSize());
        QVERIFY(QTest::qWaitFor([w] { return w->size() == w->minimumSize(); }));
        QCOMPARE(test::plotNotWhole(w), QString());
        QVERIFY(area->verticalScrollBar()->isVisible());
    }

    // Tab stops at what the window holds, never at the areas that scroll it.
    void tabSkipsTheScrollAreas() {
        ReleaseCurvesWindow* w = openExample();
        QVERIFY(w);
        QCOMPARE(test::scrollAreaTabStop(w), QString());
    }

    // Inputs refused as by the commands: the message, and no window.
    void refusedInputsOpenNothing() {
        typeExample();
        type(Box::Text1, "1");
        pressCtrlG();
        QCOMPARE(answerer->texts(), QStringList{"ENTER CORRECT VALUE FOR K OF THE GAS"});
        QCOMPARE(box(Box::Text1)->text(), QString());
        QVERIFY(!curves());
    }

    // The CSV parses back to the model's values, row for row.
    void csvExportParsesBack() {
        ReleaseCurvesWindow* w = openExample();
        QVERIFY(w);
        QTemporaryDir dir;
        const QString path = dir.filePath("curves.csv");
        QVERIFY(w->exportCsv(path));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray all = f.readAll();
        QVERIFY(!all.contains('\r')); // LF line ends, as zephran-cli's table
        const QList<QByteArray> lines = all.split('\n');
        QCOMPARE(lines.front(), QByteArray("time_s,time_min,pressure_kgf_cm2_g,temperature_c,"
                                           "weight_left_kg,rate_kg_s,step_average_rate_kg_s,"
                                           "choked"));
        const std::vector<CurvePoint> model =
            sampleCurves(modelState(), ReleaseCurvesWindow::INTERVALS, true);
        QVERIFY(model.size() > 1000);
        std::size_t row = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            if (line.isEmpty())
                continue;
            QVERIFY(row < model.size());
            const QList<QByteArray> fields = line.split(',');
            QCOMPARE(fields.size(), 8);
            const CurvePoint& p = model[row++];
            QCOMPARE(parse(fields[0]), p.seconds);
            QCOMPARE(parse(fields[1]), p.minutes);
            QCOMPARE(parse(fields[2]), p.pressure);
            QCOMPARE(parse(fields[3]), p.temperature);
            QCOMPARE(parse(fields[4]), p.gasLeft);
            QCOMPARE(parse(fields[5]), p.rate);
            QCOMPARE(fields[6].isEmpty(), row == 1);
            QCOMPARE(fields[7], QByteArray(chokedAt(modelState(), p.seconds) ? "1" : "0"));
        }
        QCOMPARE(row, model.size());
        QCOMPARE(parse(lines[1].trimmed().split(',')[5]), releaseRateAt(modelState(), 0) * 0.454);
    }

    // The PNG is the picture as it stands in the window: as wide as the window, as tall as the
    // window less its button row, and not blank.
    void pngExport() {
        ReleaseCurvesWindow* w = openExample();
        QVERIFY(w);
        QTemporaryDir dir;
        const QString path = dir.filePath("curves.png");
        QVERIFY(w->exportPng(path));
        QImage image(path);
        QVERIFY(!image.isNull());
        const qreal dpr = w->devicePixelRatioF();
        QCOMPARE(image.size(), w->picture()->size() * dpr);
        QCOMPARE(w->picture()->width(), w->width());
        QVERIFY(w->picture()->height() > w->height() * 8 / 10);
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); y += 3)
            for (int x = 0; x < image.width(); x += 3)
                colours.insert(image.pixel(x, y));
        QVERIFY2(colours.size() > 20, qPrintable(QString::number(colours.size())));
        QVERIFY(!w->exportPng(dir.filePath("no/such/folder/curves.png")));
    }

    // The exports and the copy at each size the window offers: the PNG that size, and at the
    // report's width 160 mm at 300 dpi as its resolution says; the SVG as large on paper. Both
    // without the cursor and its values, which are the screen's: the same with the cursor at
    // a time as without it and its hint. The window stays as it was.
    // clang-format off
    void exportsAtTheChosenSize_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("width");  // pixels; 0: the picture's in the window
        QTest::addColumn<int>("height"); // pixels; 0: as the picture in the window for its width
        QTest::addColumn<int>("dpi");    // 0: none set
        QTest::addColumn<double>("svgMm"); // the drawing's width on paper; 0: not asked
        QTest::newRow("as in the window") << 0 << 0 << 0 << 0 << 0.0;
        QTest::newRow("1600 x 1200 pixels") << 1 << 1600 << 1200 << 0 << 0.0;
        QTest::newRow("160 mm at 300 dpi") << 2 << 1890 << 0 << 300 << 160.0;
    }
    // clang-format on
    void exportsAtTheChosenSize() {
        QFETCH(int, size);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, dpi);
        QFETCH(double, svgMm);
        ReleaseCurvesWindow* w = openExample();
        QVERIFY(w);
        auto* choice = w->findChild<QComboBox*>("exportSize");
        QVERIFY(choice);
        QCOMPARE(choice->count(), 3);
        QCOMPARE(choice->currentIndex(), 0);
        QTemporaryDir dir;
        // The text of a drawing at any size is as large against the drawing as in the window.
        const auto fontSizes = [](const QByteArray& svg) {
            QSet<QByteArray> sizes;
            static const QRegularExpression size("font-size=\"([0-9.]+)\"");
            for (auto m = size.globalMatch(QString::fromUtf8(svg)); m.hasNext();)
                sizes.insert(m.next().captured(1).toUtf8());
            return sizes;
        };
        QVERIFY(w->exportSvg(dir.filePath("window.svg")));
        const QSet<QByteArray> windowFonts = fontSizes(contents(dir.filePath("window.svg")));
        QVERIFY(windowFonts.size() >= 3);
        choice->setCurrentIndex(size);
        QCoreApplication::processEvents();
        const QSize picture = w->picture()->size();
        const QImage screen = w->pictureImage();
        w->showCursorAt(2);
        QVERIFY(w->exportPng(dir.filePath("cursor.png")));
        QVERIFY(w->exportSvg(dir.filePath("cursor.svg")));
        const QImage copied = [w] {
            w->copyPicture();
            return QApplication::clipboard()->image();
        }();
        pressCtrlG(); // drawn again: no cursor, and the readout's hint
        QCOMPARE(curves(), w);
        QCoreApplication::processEvents(); // the readout's new figures shown
        QVERIFY(w->exportPng(dir.filePath("hint.png")));
        QVERIFY(w->exportSvg(dir.filePath("hint.svg")));

        const QImage png(dir.filePath("cursor.png"));
        QVERIFY(!png.isNull());
        const qreal dpr = w->devicePixelRatioF();
        const QSize expected =
            width == 0 ? picture * dpr
            : height == 0
                ? QSize(width, int(std::lround(double(width) * picture.height() / picture.width())))
                : QSize(width, height);
        if (height == 0 && width != 0) {
            // As tall as the picture is for its width, or taller where it needs the room.
            QCOMPARE(png.width(), expected.width());
            QVERIFY2(png.height() >= expected.height() - 1,
                     qPrintable(QString("%1 x %2").arg(png.width()).arg(png.height())));
        } else {
            QCOMPARE(png.size(), expected);
        }
        QCOMPARE(copied.size(), png.size());
        if (dpi > 0)
            QCOMPARE(png.dotsPerMeterX(), int(std::lround(dpi / 0.0254)));
        QCOMPARE(png.convertToFormat(QImage::Format_RGB32),
                 QImage(dir.filePath("hint.png")).convertToFormat(QImage::Format_RGB32));
        QCOMPARE(copied.convertToFormat(QImage::Format_RGB32),
                 png.convertToFormat(QImage::Format_RGB32));

        for (const char* name : {"cursor.svg", "hint.svg"}) {
            const SvgTexts svg = readSvg(dir.filePath(name));
            QVERIFY2(svg.error.isEmpty(), qPrintable(svg.error));
            const QString drawn = svg.texts.join(' ');
            QVERIFY2(drawn.contains("THE RELEASE IN FIGURES"), qPrintable(drawn));
            for (const char* hint : {"AT THE CURSOR", "Move the mouse", "at 2 min:"})
                QVERIFY2(!drawn.contains(hint), qPrintable(hint + (": " + drawn)));
            for (const QString& text : svg.texts)
                QVERIFY2(!text.endsWith("..."), qPrintable("cut: " + text));
            const QByteArray bytes = contents(dir.filePath(name));
            QCOMPARE(fontSizes(bytes), windowFonts);
            if (svgMm > 0) {
                static const QRegularExpression width("<svg width=\"([0-9.]+)mm\"");
                const QRegularExpressionMatch m = width.match(QString::fromUtf8(bytes));
                QVERIFY(m.hasMatch());
                QVERIFY2(std::abs(m.captured(1).toDouble() - svgMm) < 0.2,
                         qPrintable(m.captured(1)));
            }
        }
        // The window as it was.
        QCOMPARE(w->picture()->size(), picture);
        QCoreApplication::processEvents();
        QVERIFY(w->pictureImage() == screen);
        QVERIFY(w->findChild<QLabel*>("cursorValues")->isVisible());
    }

    void svgExport() {
        ReleaseCurvesWindow* w = openExample();
        QVERIFY(w);
        QTemporaryDir dir;
        const QString path = dir.filePath("curves.svg");
        QVERIFY(w->exportSvg(path));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray svg = f.readAll();
        QVERIFY(svg.contains("<svg"));
        QVERIFY(svg.contains("ZEPHRAN - RELEASE CURVES"));
        QVERIFY(svg.contains("<path") || svg.contains("<polyline"));
    }

    // Every input in its place in the heading, the window's and the exported picture's: a
    // case whose seven inputs all differ, so that no two can change places unseen.
    void headingNamesEveryInput() {
        test::setInputs(main(), TypedInputs{"1.3", "0.75", "12", "8", "44", "25", "1.5", "."});
        pressCtrlG();
        ReleaseCurvesWindow* w = curves();
        QVERIFY2(w, qPrintable(answerer->texts().join(" | ")));
        const QString heading =
            "Release from a vessel of 12 m3 at 8 kgf/cm2 g and 25 degC through a hole of 0.75 in";
        const QString gas = "Gas of molecular weight 44, k = 1.3. ";
        QCOMPARE(w->findChild<QLabel*>("heading")->text(), heading);
        const QString subheading = w->findChild<QLabel*>("subheading")->text();
        QVERIFY2(subheading.startsWith(gas), qPrintable(subheading));
        QVERIFY2(subheading.endsWith(" the elapsed time, 1.5 min."), qPrintable(subheading));

        QTemporaryDir dir;
        const QString path = dir.filePath("curves.svg");
        QVERIFY(w->exportSvg(path));
        const SvgTexts svg = readSvg(path);
        QVERIFY2(svg.error.isEmpty(), qPrintable(svg.error));
        QCOMPARE(svg.description, heading);
        // The subheading is wrapped into lines of its own.
        const QString drawn = svg.texts.join(' ');
        QVERIFY2(drawn.contains(heading), qPrintable(drawn));
        QVERIFY2(drawn.contains(gas.trimmed()), qPrintable(drawn));
    }

    // A plot keeps its value axis, every label its own, and its title at the numeric edges:
    // a release rate far below 1E-12 kg/s, a temperature that falls by 1E-8 degC. The title
    // says the scale.
    // clang-format off
    void axesAtTheNumericEdges_data() {
        QTest::addColumn<QString>("k");
        QTest::addColumn<QString>("hole");
        QTest::addColumn<QString>("plot");
        QTest::addColumn<QString>("title");
        QTest::newRow("release rate of 1E-15 kg/s") << "1.4" << "1e-7" << "plotRelease"
                                                    << "Release rate\n(1E-15 kg/s)";
        QTest::newRow("temperature at k near 1") << "1.0000000001" << "1" << "plotTemperature"
                                                 << "Temperature - 30\n(1E-8 degC)";
        QTest::newRow("the worked example") << "1.4" << "1" << "plotTemperature"
                                            << "Temperature\n(degC)";
    }
    // clang-format on
    void axesAtTheNumericEdges() {
        QFETCH(QString, k);
        QFETCH(QString, hole);
        QFETCH(QString, plot);
        QFETCH(QString, title);
        TypedInputs in = test::exampleInputs("");
        in.k = k.toStdString();
        in.diameter = hole.toStdString();
        test::setInputs(main(), in);
        pressCtrlG();
        ReleaseCurvesWindow* w = curves();
        QVERIFY2(w, qPrintable(answerer->texts().join(" | ")));
        QVERIFY(test::waitExposed(w));
        auto* view = w->findChild<QChartView*>(plot);
        QVERIFY(view);
        QCoreApplication::processEvents();
        // What the chart draws left of its plot area: the value axis's labels and title.
        const qreal left =
            view->chart()->mapToScene(view->chart()->plotArea()).boundingRect().left();
        QStringList labels, titles;
        for (QGraphicsItem* item : view->scene()->items()) {
            auto* text = dynamic_cast<QGraphicsTextItem*>(item);
            if (!text || !text->isVisible() || text->sceneBoundingRect().right() > left + 1)
                continue;
            const QString t = text->toPlainText();
            if (t.isEmpty())
                continue;
            (t.contains(QRegularExpression("[A-Za-z]{3}")) ? titles : labels) << t;
        }
        QCOMPARE(titles, QStringList{title});
        QVERIFY2(labels.size() >= 3, qPrintable(labels.join(" | ")));
        QStringList distinct = labels;
        distinct.removeDuplicates();
        QVERIFY2(distinct.size() == labels.size(), qPrintable(labels.join(" | ")));
    }

    // An export that the file system refuses part-way says so with the system's reason, and
    // the file that was there stays as it was, with nothing left beside it.
    // clang-format off
    void failedExportKeepsTheOldFile_data() {
        QTest::addColumn<QString>("suffix");
        QTest::newRow("PNG") << "png";
        QTest::newRow("SVG") << "svg";
        QTest::newRow("CSV") << "csv";
    }
    // clang-format on
    void failedExportKeepsTheOldFile() {
        QFETCH(QString, suffix);
        ReleaseCurvesWindow* w = openExample();
        QVERIFY(w);
        QTemporaryDir dir;
        const QString path = dir.filePath("keep." + suffix);
        const QByteArray old = "the file that was there\n";
        QVERIFY(putFile(path, old));
        const auto write = [&] {
            if (suffix == "png")
                return w->exportPng(path);
            return suffix == "svg" ? w->exportSvg(path) : w->exportCsv(path);
        };
        Outcome written;
        {
            FileSizeLimit limit(4096);
            QVERIFY(limit.ok());
            written = write();
        }
        QVERIFY(!written.ok());
        QCOMPARE(QString::fromStdString(written.reason()), QString("File too large"));
        QCOMPARE(contents(path), old);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"keep." + suffix});
        // And with room, the export replaces it.
        QVERIFY(write());
        QVERIFY(contents(path).size() > 4096);
    }

    // Through the dialog: the warning names the file and the reason.
    void failedExportWarnsWithTheReason() {
        ReleaseCurvesWindow* w = openExample();
        QVERIFY(w);
        QTemporaryDir dir;
        w->setExportDirectory(dir.path());
        QStringList shown;
        {
            FileSizeLimit limit(4096);
            QVERIFY(limit.ok());
            shown = exportAs(w, "exportPng", "curves.png");
        }
        QCOMPARE(shown, QStringList{"The file could not be written:\n" +
                                    QDir::toNativeSeparators(dir.filePath("curves.png")) +
                                    "\n\nFile too large"});
        QVERIFY(!QFile::exists(dir.filePath("curves.png")));
    }

    // A name typed without its suffix is the file with it, and the dialog asks before it
    // replaces that file; declined, the file stays.
    // clang-format off
    void typedNameWithoutSuffixAsksBeforeReplacing_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("PNG") << "exportPng" << "png";
        QTest::newRow("SVG") << "exportSvg" << "svg";
        QTest::newRow("CSV") << "exportCsv" << "csv";
    }
    // clang-format on
    void typedNameWithoutSuffixAsksBeforeReplacing() {
        QFETCH(QString, button);
        QFETCH(QString, suffix);
        ReleaseCurvesWindow* w = openExample();
        QVERIFY(w);
        QTemporaryDir dir;
        w->setExportDirectory(dir.path());
        const QString existing = dir.filePath("existing." + suffix);
        const QByteArray old = "the file that was there\n";
        QVERIFY(putFile(existing, old));
        const QStringList shown = exportAs(w, qPrintable(button), "existing");
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().contains("existing." + suffix) &&
                     shown.first().contains("already exists"),
                 qPrintable(shown.first()));
        QCOMPARE(contents(existing), old);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"existing." + suffix});

        // A new name gets its suffix and is written at once.
        QCOMPARE(exportAs(w, qPrintable(button), "fresh"), QStringList());
        QVERIFY(contents(dir.filePath("fresh." + suffix)).size() > 1000);
    }

    // Typed text is shown as typed, never read as markup: the heading stays one line of plain
    // text, and the SVG still reads as XML and draws the text as it was typed.
    void typedMarkupStaysText() {
        ReleaseCurvesWindow* w = openExample();
        QVERIFY(w);
        auto* heading = w->findChild<QLabel*>("heading");
        const int plainHeight = heading->sizeHint().height();
        type(Box::Text3, "10<h1>HUGE</h1>&");
        pressCtrlG();
        QCOMPARE(curves(), w);
        const QString typed = "Release from a vessel of 10<h1>HUGE</h1>& m3 at";
        QVERIFY2(heading->text().startsWith(typed), qPrintable(heading->text()));
        QCOMPARE(heading->sizeHint().height(), plainHeight);

        QTemporaryDir dir;
        const QString path = dir.filePath("curves.svg");
        QVERIFY(w->exportSvg(path));
        const SvgTexts svg = readSvg(path);
        QVERIFY2(svg.error.isEmpty(), qPrintable(svg.error));
        QCOMPARE(svg.description, heading->text());
        QVERIFY2(svg.texts.join(' ').contains(typed), qPrintable(svg.texts.join(' ')));
    }

    // Each figure of the readout is read once, with its caption: the value is the label's
    // name, and its caption the label tied to it.
    void readoutFiguresReadOnceWithTheirCaptions() {
        ReleaseCurvesWindow* w = openExample();
        QVERIFY(w);
        const std::vector<ReadoutLine> lines =
            curveReadout(summariseCurves(modelState(), true), ".");
        QVERIFY(lines.size() >= 7);
        for (const ReadoutLine& line : lines) {
            const QString key = QString::fromStdString(line.key);
            auto* value = w->findChild<QLabel*>(key);
            QVERIFY2(value, qPrintable(key));
            QAccessibleInterface* read = QAccessible::queryAccessibleInterface(value);
            QVERIFY(read);
            QCOMPARE(read->text(QAccessible::Name), QString::fromStdString(line.value));
            QVERIFY2(!read->text(QAccessible::Description).contains(value->text()),
                     qPrintable(read->text(QAccessible::Description)));
            const auto labels = read->relations(QAccessible::Label);
            QCOMPARE(labels.size(), 1);
            QCOMPARE(labels.first().first->text(QAccessible::Name),
                     QString::fromStdString(line.caption));
        }
        // The values at the cursor too, under their title.
        w->showCursorAt(2);
        auto* cursor = w->findChild<QLabel*>("cursorValues");
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(cursor);
        QCOMPARE(read->text(QAccessible::Name), w->cursorText());
        const auto labels = read->relations(QAccessible::Label);
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.first().first->text(QAccessible::Name), QString("AT THE CURSOR"));
    }

    // Esc closes the window, wherever its focus is, and it is unloaded; the main window stays.
    // clang-format off
    void escapeClosesIt_data() {
        QTest::addColumn<QString>("focus");
        QTest::newRow("a plot") << "plotPressure";
        QTest::newRow("a figure of the readout") << "peakRate";
        QTest::newRow("a button") << "exportCsv";
    }
    // clang-format on
    void escapeClosesIt() {
        QFETCH(QString, focus);
        ReleaseCurvesWindow* w = openExample();
        QVERIFY(w);
        w->activateWindow();
        QVERIFY(test::waitActive(w));
        auto* target = w->findChild<QWidget*>(focus);
        QVERIFY(target);
        target->setFocus(Qt::TabFocusReason);
        QTest::keyClick(target, Qt::Key_Escape);
        QVERIFY(!curves());
        QCOMPARE(journal.count("-ReleaseCurvesWindow"), 1);
        QVERIFY(main()->isVisible());
    }

    void ctrlCCopiesThePicture() {
        ReleaseCurvesWindow* w = openExample();
        QVERIFY(w);
        QApplication::clipboard()->setText("before");
        w->activateWindow();
        QVERIFY(test::waitActive(w));
        QTest::keyClick(w, Qt::Key_C, Qt::ControlModifier);
        const QImage copied = QApplication::clipboard()->image();
        QCOMPARE(copied.size(), w->picture()->size() * w->devicePixelRatioF());
    }

    // The cursor shows the model's four values at its time, from the mouse and the keys.
    void cursorAlongTheTimeAxis() {
        ReleaseCurvesWindow* w = openExample();
        QVERIFY(w);
        const CALCSTATE s = modelState();
        w->showCursorAt(2);
        QCOMPARE(w->cursorText(),
                 QString::fromStdString(curvePointText(curvePointAt(s, 120), ".")));
        w->showCursorAt(99);
        QCOMPARE(w->cursorText(),
                 QString::fromStdString(curvePointText(curvePointAt(s, s.TDEPRESS), ".")));

        auto* plot = w->findChild<QChartView*>("plotRelease");
        QVERIFY(plot);
        w->showCursorAt(0);
        const QPoint centre = plot->viewport()->rect().center();
        QMouseEvent move(QEvent::MouseMove, centre, plot->viewport()->mapToGlobal(centre),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(plot->viewport(), &move);
        QTRY_VERIFY2_WITH_TIMEOUT(
            w->cursorText() != QString::fromStdString(curvePointText(curvePointAt(s, 0), ".")),
            qPrintable(w->cursorText()), test::WINDOW_WAIT_MS);
        const QString hovered = w->cursorText();
        QVERIFY(hovered !=
                QString::fromStdString(curvePointText(curvePointAt(s, s.TDEPRESS), ".")));

        plot->setFocus();
        QTest::keyClick(plot, Qt::Key_Home);
        QCOMPARE(w->cursorText(), QString::fromStdString(curvePointText(curvePointAt(s, 0), ".")));
        QTest::keyClick(plot, Qt::Key_Right);
        const CurvePoint& next = w->points()[ReleaseCurvesWindow::INTERVALS / 100];
        QCOMPARE(w->cursorText(), QString::fromStdString(curvePointText(next, ".")));
    }

    // Over a plot next to the readout no tip covers the readout: the values at the cursor are
    // in its own AT THE CURSOR, which stays in sight here even in a window as small as it goes
    // (the vessel model's window, whose readout is longer, shows the tip where it is not).
    // clang-format off
    void cursorTipKeepsClearOfTheReadout_data() {
        QTest::addColumn<bool>("small");
        QTest::newRow("at the window's first size") << false;
        QTest::newRow("as small as it goes, scrolled to the end") << true;
    }
    // clang-format on
    void cursorTipKeepsClearOfTheReadout() {
        QFETCH(bool, small);
        ReleaseCurvesWindow* w = openExample();
        QVERIFY(w);
        if (small) {
            w->resize(w->minimumSize());
            QVERIFY(QTest::qWaitFor([w] { return w->size() == w->minimumSize(); }));
            QCoreApplication::processEvents();
            QScrollBar* bar = w->findChild<QScrollArea*>("pictureArea")->verticalScrollBar();
            bar->setValue(bar->maximum());
            QCoreApplication::processEvents();
        }
        auto* readout = w->findChild<QWidget*>("readout");
        auto* values = w->findChild<QLabel*>("cursorValues");
        QVERIFY(readout && values);
        int hovered = 0;
        for (QChartView* plot : w->findChildren<QChartView*>()) {
            const std::optional<test::TipSeen> seen =
                test::hoverNextToTheReadout(plot, readout, values);
            if (!seen)
                continue; // scrolled out of sight
            ++hovered;
            QVERIFY2(seen->covers.isEmpty(), qPrintable(plot->objectName() + ": " + seen->covers));
            QVERIFY(seen->valuesInSight);
            QVERIFY2(!seen->shown, qPrintable(seen->text));
        }
        QVERIFY(hovered >= 2);
    }

    // On a dark desktop the picture is dark: on the palette's base, its text, axes, grid and
    // every curve in colours that read there, whether the palette is set before the window
    // opens or while it is open, and back on white with the light palette again. Its exports
    // stay on white, as printed.
    // clang-format off
    void followsADarkPalette_data() {
        QTest::addColumn<bool>("whileOpen");
        QTest::newRow("set before it opens") << false;
        QTest::newRow("set while it is open") << true;
    }
    // clang-format on
    void followsADarkPalette() {
        QFETCH(bool, whileOpen);
        const test::PaletteKept kept;
        const QPalette light = QApplication::palette();
        const QPalette dark = test::darkPalette();
        if (!whileOpen)
            QApplication::setPalette(dark);
        ReleaseCurvesWindow* w = openExample();
        QVERIFY(w);
        if (whileOpen)
            QApplication::setPalette(dark);
        QCOMPARE(test::pictureUnreadable(w, dark.color(QPalette::Base)), QString());
        const QImage exported = w->exportImage();
        QCOMPARE(exported.pixelColor(2, 2), QColor(Qt::white));
        QCOMPARE(test::pictureUnreadable(w, dark.color(QPalette::Base)), QString());
        QApplication::setPalette(light);
        QCOMPARE(test::pictureUnreadable(w, Qt::white), QString());
        QCOMPARE(w->exportImage(), exported);
    }

    // A cursor move repaints the strips where the cursor was and is, and the readout's text,
    // nothing else: the plots are not redrawn and the readout is not laid out again. What the
    // screen shows then is the picture as the window draws it whole, for the first curves and
    // for new ones.
    void cursorMoveRepaintsOnlyTheCursor() {
        ReleaseCurvesWindow* w = openExample();
        QVERIFY(w);
        auto* plot = w->findChild<QChartView*>("plotGas");
        QVERIFY(plot);
        const auto settle = [] {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        };
        for (int round = 0; round < 2; ++round) {
            // The first move after a change draws the chart once into the plot's cache.
            for (double m : {0.5, 0.7}) {
                w->showCursorAt(m);
                settle();
            }
            PaintWatch onPlot(plot->viewport());
            PaintWatch onReadout(w->findChild<QWidget*>("readout"));
            QSignalSpy chartChanged(plot->scene(), &QGraphicsScene::changed);
            for (double m : {1.0, 1.5, 3.5, 2.2}) {
                w->showCursorAt(m);
                settle();
            }
            QVERIFY(!onPlot.painted.isEmpty());
            for (const QRect& r : onPlot.painted)
                QVERIFY2(r.width() <= 16 && r.width() < plot->viewport()->width() / 10,
                         qPrintable(QString("%1 px of %2").arg(r.width()).arg(plot->width())));
            QCOMPARE(chartChanged.count(), 0);
            QCOMPARE(onReadout.layoutRequests, 0);
            // (Repaints of a part at a fractional scale fall on pixels a whole picture
            // rounds otherwise; there the two are not compared.)
            const qreal ratio = w->devicePixelRatioF();
            if (QGuiApplication::platformName() == "offscreen" && ratio == std::round(ratio)) {
                // Both in device pixels, from the window's top left corner.
                const QImage screen = w->screen()->grabWindow(w->winId()).toImage();
                const QImage whole = w->pictureImage();
                const QRect common = QRect(QPoint(0, 0), screen.size())
                                         .intersected(QRect(QPoint(0, 0), whole.size()));
                QCOMPARE(screen.copy(common).convertToFormat(QImage::Format_RGB32),
                         whole.copy(common).convertToFormat(QImage::Format_RGB32));
            }
            // New curves for the second round.
            type(Box::Text4, "20");
            pressCtrlG();
            QCOMPARE(curves(), w);
            settle();
        }
    }

    // Below the end pressure there is nothing to release: the window still opens, says so,
    // and draws the one state there is.
    void nothingToRelease() {
        typeExample();
        type(Box::Text4, "0.1");
        type(Box::Text8, "");
        pressCtrlG();
        QVERIFY2(curves(), qPrintable(answerer->texts().join(" | ")));
        QCOMPARE(curves()->points().size(), std::size_t(1));
        QVERIFY2(readout("tdepress").startsWith("none: "), qPrintable(readout("tdepress")));
        curves()->showCursorAt(1);
        QVERIFY(curves()->cursorText().startsWith("at 0 min: "));
        QVERIFY(!curves()->pictureImage().isNull());
    }

    // The main window stays usable beside it; EXIT unloads it before the main window.
    void exitUnloadsIt() {
        QVERIFY(openExample());
        QPointer<ReleaseCurvesWindow> w = curves();
        nav->exitToEnd();
        QVERIFY(w.isNull());
        QVERIFY(!curves());
        const qsizetype gone = journal.indexOf("-ReleaseCurvesWindow");
        QVERIFY(gone > 0);
        QVERIFY(gone < journal.indexOf("-FRMSOURCE"));
    }

    void closedByTheUserIsUnloaded() {
        QVERIFY(openExample());
        QPointer<ReleaseCurvesWindow> w = curves();
        w->close();
        QVERIFY(!curves());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(w.isNull());
        // And Ctrl+G opens a fresh one.
        pressCtrlG();
        QVERIFY(curves());
        QCOMPARE(journal.count("+ReleaseCurvesWindow"), 2);
    }
};

QTEST_MAIN(TestReleaseCurves)
#include "tst_releasecurves.moc"
