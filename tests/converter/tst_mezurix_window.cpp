// SPDX-License-Identifier: GPL-3.0-or-later
// The converter window as a user drives it: values typed into the real window, the
// converted values read back from its table, the inline messages and the copy commands, the
// unit filter, the standard gas volumes, and what the window remembers between starts.
// The settings live in a temporary folder, never in the user's own.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "converter/converterwindow.h"
#include "converter/mezurixicon.h"
#include "converter/units.h"
#include "converter/widesttext.h"

using mezurix::ConverterWindow;

// Shown values keyed by unit symbol.
using Values = QMap<QString, QString>;

namespace {

// The rows' texts keyed by unit symbol: "psi" -> "21,75566066".
Values shownValues(const QTableWidget* table) {
    Values out;
    for (int row = 0; row < table->rowCount(); ++row)
        out.insert(table->item(row, 1)->text(), table->item(row, 0)->text());
    return out;
}

int rowOf(const QTableWidget* table, const QString& symbol) {
    for (int row = 0; row < table->rowCount(); ++row)
        if (table->item(row, 1)->text() == symbol)
            return row;
    return -1;
}

// A dark colour scheme as a desktop gives it: light text on dark ground.
QPalette darkPalette() {
    QPalette p;
    const QColor window(0x2d, 0x2d, 0x30), base(0x1e, 0x1e, 0x1e), text(0xee, 0xee, 0xee);
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Window, window);
        p.setColor(group, QPalette::WindowText, text);
        p.setColor(group, QPalette::Base, base);
        p.setColor(group, QPalette::AlternateBase, window);
        p.setColor(group, QPalette::Text, text);
        p.setColor(group, QPalette::Button, window);
        p.setColor(group, QPalette::ButtonText, text);
        p.setColor(group, QPalette::PlaceholderText, QColor(0x99, 0x99, 0x99));
        p.setColor(group, QPalette::Highlight, QColor(0x3d, 0x8e, 0xe0));
        p.setColor(group, QPalette::HighlightedText, Qt::white);
        p.setColor(group, QPalette::ToolTipBase, window);
        p.setColor(group, QPalette::ToolTipText, text);
    }
    return p;
}

// The contrast ratio of two colours as readability guidelines define it, 1 to 21.
double contrast(QColor a, QColor b) {
    const auto luminance = [](QColor c) {
        const auto channel = [](double v) {
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// In a picture of a strip's text: the ground (its most frequent colour) and the glyph colour
// that stands out most from it.
std::pair<QColor, QColor> groundAndInk(const QImage& picture) {
    QMap<QRgb, int> count;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ++count[picture.pixel(x, y)];
    QRgb ground = 0;
    for (auto it = count.cbegin(); it != count.cend(); ++it)
        if (it.value() > count.value(ground))
            ground = it.key();
    QColor ink = QColor(ground);
    for (auto it = count.cbegin(); it != count.cend(); ++it)
        if (contrast(QColor(it.key()), QColor(ground)) > contrast(ink, QColor(ground)))
            ink = QColor(it.key());
    return {QColor(ground), ink};
}

// Opens the FIFO for writing whenever a reader waits on it, after a grace time, until stopped:
// a program that opened it to read would otherwise hang for ever. Says whether it had to.
class FifoRelease {
public:
    explicit FifoRelease(QByteArray path) : path_(std::move(path)) {
        thread_ = std::thread([this] {
            std::unique_lock lock(mutex_);
            if (stopped_.wait_for(lock, std::chrono::seconds(3), [this] { return stop_; }))
                return;
            while (!stop_) {
                const int fd = ::open(path_.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) { // a reader was waiting: it now reads the end of the file
                    released_ = true;
                    ::close(fd);
                }
                stopped_.wait_for(lock, std::chrono::milliseconds(50), [this] { return stop_; });
            }
        });
    }
    ~FifoRelease() {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        stopped_.notify_all();
        thread_.join();
    }
    bool released() const { return released_; }

private:
    QByteArray path_;
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool stop_ = false;
    std::atomic<bool> released_ = false;
    std::thread thread_;
};

} // namespace

class TestMezurixWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void typedValueInEveryUnit_data();
    void typedValueInEveryUnit();
    void followsEachKeystroke();
    void badInputShowsMessageAndNoNumber_data();
    void badInputShowsMessageAndNoNumber();
    void longTextIsNeverCut_data();
    void longTextIsNeverCut();
    void keyboardOnly();
    void copyButtonAndContextCommands();
    void escapeClearsThenCloses();
    void clearButtons();
    void windowIconIsTheDrawing();
    void widestTextAsEachLaidOut_data();
    void widestTextAsEachLaidOut();
    void widestTextNotTheWidestSum();
    void filterFindsUnits_data();
    void filterFindsUnits();
    void filterFromTheKeyboard();
    void gaugeNote();
    void standardGasVolumes();
    void molecularWeightMessages_data();
    void molecularWeightMessages();
    void significantDigits();
    void remembersBetweenStarts();
    void forgetsWhatItCannotUse();
    void settingsFromARegularFileOnly_data();
    void settingsFromARegularFileOnly();
    void saysWhenSettingsCannotBeSaved();
    void stripsReadable_data();
    void stripsReadable();

private:
    void open(const QLocale& locale);
    void choose(const QString& category, const QString& unit);
    void typeValue(const QString& text);

    std::unique_ptr<ConverterWindow> window_;
    QComboBox* category_ = nullptr;
    QLineEdit* value_ = nullptr;
    QComboBox* unit_ = nullptr;
    QTableWidget* table_ = nullptr;
    QLabel* message_ = nullptr;
    QPushButton* copy_ = nullptr;
    QLineEdit* filter_ = nullptr;
    QLineEdit* weight_ = nullptr;
    QSpinBox* digits_ = nullptr;
    QLabel* note_ = nullptr;
    QLabel* settingsMessage_ = nullptr;
    QTemporaryDir settingsDir_;
    QString settingsFile_;
};

void TestMezurixWindow::initTestCase() {
    // Nothing of the user's own configuration is read or written.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(settingsDir_.isValid());
    // The user's configuration folder is the test's: the window's and the test's own settings
    // both go to <folder>/ZEPHRAN/MEZURIX.conf.
    QStandardPaths::setTestModeEnabled(false);
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settingsDir_.path()));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir_.path());
    settingsFile_ = settingsDir_.filePath(QStringLiteral("ZEPHRAN/MEZURIX.conf"));
    QCOMPARE(QSettings(QStringLiteral("ZEPHRAN"), QStringLiteral("MEZURIX")).fileName(),
             settingsFile_);
}

void TestMezurixWindow::init() {
    QApplication::clipboard()->clear();
    QSettings(QStringLiteral("ZEPHRAN"), QStringLiteral("MEZURIX")).clear();
}

void TestMezurixWindow::cleanup() { window_.reset(); }

void TestMezurixWindow::open(const QLocale& locale) {
    window_ = std::make_unique<ConverterWindow>(locale);
    window_->show();
    QApplication::setActiveWindow(window_.get());
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    category_ = window_->findChild<QComboBox*>(QStringLiteral("category"));
    value_ = window_->findChild<QLineEdit*>(QStringLiteral("value"));
    unit_ = window_->findChild<QComboBox*>(QStringLiteral("unit"));
    table_ = window_->findChild<QTableWidget*>(QStringLiteral("results"));
    message_ = window_->findChild<QLabel*>(QStringLiteral("message"));
    copy_ = window_->findChild<QPushButton*>(QStringLiteral("copy"));
    filter_ = window_->findChild<QLineEdit*>(QStringLiteral("filter"));
    weight_ = window_->findChild<QLineEdit*>(QStringLiteral("molecularWeight"));
    digits_ = window_->findChild<QSpinBox*>(QStringLiteral("digits"));
    note_ = window_->findChild<QLabel*>(QStringLiteral("note"));
    settingsMessage_ = window_->findChild<QLabel*>(QStringLiteral("settingsMessage"));
    QVERIFY(category_ && value_ && unit_ && table_ && message_ && copy_ && filter_ && weight_ &&
            digits_ && note_);
}

void TestMezurixWindow::choose(const QString& category, const QString& unit) {
    const int c = category_->findText(category);
    QVERIFY2(c >= 0, qPrintable(category));
    category_->setCurrentIndex(c);
    const int u = unit_->findText(unit);
    QVERIFY2(u >= 0, qPrintable(unit));
    unit_->setCurrentIndex(u);
}

// Empties the value box and types `text` key by key, as a user would.
void TestMezurixWindow::typeValue(const QString& text) {
    value_->setFocus();
    value_->selectAll();
    QTest::keyClick(value_, Qt::Key_Backspace);
    QTest::keyClicks(value_, text);
    QCOMPARE(value_->text(), text);
}

void TestMezurixWindow::typedValueInEveryUnit_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Values>("expected");

    const QLocale german(QLocale::German, QLocale::Germany);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QString pressure = QStringLiteral("Pressure (absolute and gauge)");
    const Values barAbsolute{
        {"Pa", "150000"},           {"bar", "1,5"},      {"psi", "21,75566066"},
        {"kgf/cm²", "1,529574319"}, {"barg", "0,48675"}, {"kgf/cm² g", "0,4963468667"},
    };
    QTest::newRow("decimal comma") << german << pressure << "bar"
                                   << "1,5" << barAbsolute;
    QTest::newRow("point where comma is regional") << german << pressure << "bar"
                                                   << "1.5" << barAbsolute;
    QTest::newRow("gauge in, absolute and gauge out") << english << pressure << "kgf/cm² g"
                                                      << "3.5"
                                                      << Values{{"bar", "4.4455775"},
                                                                {"psi", "64.47765035"},
                                                                {"psig", "49.78170157"},
                                                                {"Pa", "444557.75"},
                                                                {"kgf/cm² g", "3.5"}};
    QTest::newRow("temperature offsets")
        << german << "Temperature"
        << "°C"
        << "25" << Values{{"K", "298,15"}, {"°C", "25"}, {"°F", "77"}, {"°R", "536,67"}};
    QTest::newRow("exponent typed, exponent shown")
        << english << "Energy"
        << "MJ"
        << "2.5e4" << Values{{"J", "2.5E+10"}, {"MJ", "25000"}, {"kWh", "6944.444444"}};
    QTest::newRow("volumetric flow")
        << english << "Volumetric flow"
        << "US gpm"
        << "100" << Values{{"m³/h", "22.7124707"}, {"L/min", "378.5411784"}};
}

void TestMezurixWindow::typedValueInEveryUnit() {
    QFETCH(QLocale, locale);
    QFETCH(QString, category);
    QFETCH(QString, unit);
    QFETCH(QString, typed);
    QFETCH(Values, expected);
    open(locale);
    choose(category, unit);
    typeValue(typed);

    const Values shown = shownValues(table_);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(shown.value(it.key()), it.value());
    for (const QString& v : shown)
        QVERIFY2(!v.isEmpty(), "every unit of the category shows a value");
    QVERIFY(message_->isHidden() || message_->text().isEmpty());
}

void TestMezurixWindow::followsEachKeystroke() {
    open(QLocale(QLocale::English, QLocale::UnitedStates));
    choose(QStringLiteral("Length"), QStringLiteral("ft"));
    typeValue(QStringLiteral("1"));
    QCOMPARE(shownValues(table_).value("in"), QStringLiteral("12"));
    QTest::keyClick(value_, Qt::Key_0);
    QCOMPARE(shownValues(table_).value("in"), QStringLiteral("120"));
    QTest::keyClick(value_, Qt::Key_Period);
    QTest::keyClick(value_, Qt::Key_5);
    QCOMPARE(shownValues(table_).value("m"), QStringLiteral("3.2004"));
    QTest::keyClick(value_, Qt::Key_Backspace);
    QTest::keyClick(value_, Qt::Key_Backspace);
    QCOMPARE(shownValues(table_).value("mm"), QStringLiteral("3048"));

    // another unit re-reads the same typed text in it
    unit_->setCurrentIndex(unit_->findText(QStringLiteral("in")));
    QCOMPARE(shownValues(table_).value("cm"), QStringLiteral("25.4"));

    // emptied: blank rows, no message
    typeValue(QString());
    for (const QString& v : shownValues(table_))
        QVERIFY(v.isEmpty());
    QVERIFY(message_->text().isEmpty());
}

void TestMezurixWindow::badInputShowsMessageAndNoNumber_data() {
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("messagePart");

    const QString pressure = QStringLiteral("Pressure (absolute and gauge)");
    QTest::newRow("not a number") << "Length"
                                  << "m"
                                  << "12abc"
                                  << "Not a number";
    QTest::newRow("digit grouping") << "Mass"
                                    << "kg"
                                    << "1.000,5"
                                    << "no digit grouping";
    QTest::newRow("below absolute zero in degC") << "Temperature"
                                                 << "°C"
                                                 << "-300"
                                                 << "-273,15 °C";
    QTest::newRow("below absolute zero in degF") << "Temperature"
                                                 << "°F"
                                                 << "-460"
                                                 << "-459,67 °F";
    QTest::newRow("below vacuum in barg") << pressure << "barg"
                                          << "-1,5"
                                          << "-1,01325 barg";
    QTest::newRow("too large") << "Energy"
                               << "MJ"
                               << "1e308"
                               << "too large";
}

void TestMezurixWindow::badInputShowsMessageAndNoNumber() {
    QFETCH(QString, category);
    QFETCH(QString, unit);
    QFETCH(QString, typed);
    QFETCH(QString, messagePart);
    open(QLocale(QLocale::German, QLocale::Germany));
    choose(category, unit);
    typeValue(typed);

    QVERIFY(message_->isVisible());
    QVERIFY2(message_->text().contains(messagePart), qPrintable(message_->text()));
    for (const QString& v : shownValues(table_))
        QVERIFY2(v.isEmpty(), "no number is shown for a bad input");
    table_->setCurrentCell(0, 0);
    QVERIFY(!copy_->isEnabled());

    // mended: the message goes, the values come back
    typeValue(QStringLiteral("1"));
    QVERIFY(!message_->isVisible());
    QVERIFY(!shownValues(table_).value(unit).isEmpty());
    QVERIFY(copy_->isEnabled());
}

// Category, value and unit chosen from the keyboard alone, a row copied with Ctrl+C.
void TestMezurixWindow::longTextIsNeverCut_data() {
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("pascal"); // the value shown in Pa; empty: refused
    QTest::addColumn<QString>("messagePart");
    const QString zeros(64, QLatin1Char('0'));
    QTest::newRow("70 characters of 1e-300") << "1." + zeros + "e-300"
                                             << "1E-300"
                                             << "";
    QTest::newRow("leading zeros beyond 64 characters") << zeros + "12.5"
                                                        << "12.5"
                                                        << "";
    QTest::newRow("100000 nines") << QString(100000, QLatin1Char('9')) << ""
                                  << "Too long";
    QTest::newRow("a number cut after 32766 characters")
        << "1." + QString(40000, QLatin1Char('0')) + "e5"
        << ""
        << "Too long";
}

void TestMezurixWindow::longTextIsNeverCut() {
    QFETCH(QString, pasted);
    QFETCH(QString, pascal);
    QFETCH(QString, messagePart);
    open(QLocale(QLocale::English, QLocale::UnitedStates));
    choose(QStringLiteral("Pressure (absolute and gauge)"), QStringLiteral("Pa"));
    // Pasted over the whole box, as from another program.
    QApplication::clipboard()->setText(pasted);
    value_->setFocus();
    value_->selectAll();
    QTest::keyClick(value_, Qt::Key_V, Qt::ControlModifier);
    QVERIFY(!value_->text().isEmpty());

    QCOMPARE(shownValues(table_).value(QStringLiteral("Pa")), pascal);
    if (pascal.isEmpty()) {
        for (const QString& v : shownValues(table_))
            QVERIFY(v.isEmpty());
        QVERIFY2(message_->text().contains(messagePart), qPrintable(message_->text()));
        QVERIFY(message_->isVisibleTo(window_.get()));
    } else {
        QCOMPARE(value_->text(), pasted);
        QVERIFY(message_->text().isEmpty());
    }
}

void TestMezurixWindow::keyboardOnly() {
    open(QLocale(QLocale::German, QLocale::Germany));
    QCOMPARE(QApplication::focusWidget(), value_); // typing can start at once

    QTest::keyClick(window_.get(), Qt::Key_C, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), category_);
    QTest::keyClicks(category_, QStringLiteral("Te"));
    QCOMPARE(category_->currentText(), QStringLiteral("Temperature"));

    QTest::keyClick(window_.get(), Qt::Key_U, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), unit_);
    QTest::keyClick(unit_, Qt::Key_Down);
    QCOMPARE(unit_->currentText(), QStringLiteral("°C"));

    QTest::keyClick(window_.get(), Qt::Key_V, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), value_);
    value_->selectAll();
    QTest::keyClicks(value_, QStringLiteral("100"));
    QCOMPARE(shownValues(table_).value("K"), QStringLiteral("373,15"));

    // Tab from the unit chooser into the table, Down to the kelvin row, Ctrl+C
    QTest::keyClick(value_, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), unit_);
    QTest::keyClick(unit_, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), table_);
    const int kelvin = rowOf(table_, QStringLiteral("K"));
    table_->setCurrentCell(-1, -1);
    QTest::keyClick(table_, Qt::Key_Home);
    for (int row = 0; row < kelvin; ++row)
        QTest::keyClick(table_, Qt::Key_Down);
    QCOMPARE(table_->currentRow(), kelvin);
    // with the unit column current the row's value is copied all the same
    QTest::keyClick(table_, Qt::Key_Right);
    QTest::keyClick(table_, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("373,15"));

    // Ctrl+Shift+C: the value with its unit
    QTest::keyClick(table_, Qt::Key_Down);
    QTest::keyClick(table_, Qt::Key_Down);
    QTest::keyClick(table_, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("212 °F"));

    // Esc empties the value, a second Esc closes the window
    QTest::keyClick(table_, Qt::Key_Escape);
    QVERIFY(window_->isVisible());
    QCOMPARE(value_->text(), QString());
    QTest::keyClick(value_, Qt::Key_Escape);
    QVERIFY(!window_->isVisible());
}

void TestMezurixWindow::copyButtonAndContextCommands() {
    open(QLocale(QLocale::English, QLocale::UnitedStates));
    choose(QStringLiteral("Mass flow"), QStringLiteral("kg/s"));
    typeValue(QStringLiteral("2"));
    QVERIFY(!copy_->isEnabled()); // nothing chosen to copy yet

    table_->setCurrentCell(rowOf(table_, QStringLiteral("lb/h")), 2);
    QVERIFY(copy_->isEnabled());
    QTest::mouseClick(copy_, Qt::LeftButton);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("15873.28288"));

    const QList<QAction*> actions = table_->actions();
    QCOMPARE(actions.size(), 2);
    actions.at(1)->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("15873.28288 lb/h"));

    // another category leaves nothing chosen
    choose(QStringLiteral("Time"), QStringLiteral("h"));
    QVERIFY(!copy_->isEnabled());
}

void TestMezurixWindow::escapeClearsThenCloses() {
    open(QLocale(QLocale::English, QLocale::UnitedStates));
    typeValue(QStringLiteral("25"));
    table_->setFocus();
    QTest::keyClick(table_, Qt::Key_Escape);
    QVERIFY(window_->isVisible());
    QCOMPARE(value_->text(), QString());
    QCOMPARE(QApplication::focusWidget(), value_); // ready for the next number
    for (const QString& v : shownValues(table_))
        QVERIFY(v.isEmpty());
    QTest::keyClick(value_, Qt::Key_Escape);
    QVERIFY(!window_->isVisible());
}

// Each text box has a clear button while it holds text; the button empties it and leaves the
// focus in it.
void TestMezurixWindow::clearButtons() {
    open(QLocale(QLocale::English, QLocale::UnitedStates));
    const auto clearOf = [](QLineEdit* edit) {
        return edit->findChild<QAction*>(QStringLiteral("clear"));
    };
    QAction* clearValue = clearOf(value_);
    QAction* clearFilter = clearOf(filter_);
    QVERIFY(clearValue && clearFilter);
    QVERIFY(!clearValue->icon().isNull());
    QVERIFY(clearValue->isVisible()); // "1" from the start
    QVERIFY(!clearFilter->isVisible());

    QTest::keyClicks(filter_, QStringLiteral("psi"));
    QVERIFY(clearFilter->isVisible());
    table_->setFocus();
    clearValue->trigger();
    QCOMPARE(value_->text(), QString());
    QVERIFY(!clearValue->isVisible());
    QCOMPARE(QApplication::focusWidget(), value_);
    for (const QString& v : shownValues(table_))
        QVERIFY(v.isEmpty());
    clearFilter->trigger();
    QCOMPARE(filter_->text(), QString());
    QVERIFY(!clearFilter->isVisible());
}

// The window icon the program keeps, drawn at build time, is the icon's drawing at every size.
void TestMezurixWindow::windowIconIsTheDrawing() {
    open(QLocale(QLocale::English, QLocale::UnitedStates));
    const QIcon icon = window_->windowIcon();
    QCOMPARE(icon.availableSizes().size(), qsizetype(mezurix::kMezurixIconSizes.size()));
    for (int size : mezurix::kMezurixIconSizes) {
        const QImage shown = icon.pixmap(QSize(size, size))
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage drawn = mezurix::drawMezurixTile(size);
        QCOMPARE(shown.size(), QSize(size, size));
        QVERIFY2(shown == drawn, qPrintable(QString::number(size)));
    }
}

// The widest of the unit names, as the table's width is worked out from it, is the widest of
// each name laid out in full, in the fonts of the table and in others, with kerned pairs and
// ligatures in the texts.
void TestMezurixWindow::widestTextAsEachLaidOut_data() {
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QStringList>("texts");
    QStringList names;
    for (const mezurix::Unit& u : mezurix::allUnits())
        names << QString::fromUtf8(u.name.data(), static_cast<qsizetype>(u.name.size()));
    QFont bold = QApplication::font();
    bold.setBold(true);
    QFont serif(QStringLiteral("Liberation Serif"), 15);
    serif.setItalic(true);
    const QStringList kerned{"AVAVAVAVAV",   "WAWAWAWAWAW",     "Wo Wo Wo To Ta",
                             "office fifty", "iiiiiiiiiiiiiii", "MMMMMMMM"};
    QTest::newRow("unit names, the table's bold") << bold << names;
    QTest::newRow("unit names, the window's font") << QApplication::font() << names;
    QTest::newRow("unit names, serif italic") << serif << names;
    QTest::newRow("kerned pairs and ligatures, serif") << serif << kerned;
    QTest::newRow("kerned pairs and ligatures, bold") << bold << kerned;
    QTest::newRow("none") << bold << QStringList{};
}

void TestMezurixWindow::widestTextAsEachLaidOut() {
    QFETCH(QFont, font);
    QFETCH(QStringList, texts);
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString& t : texts)
        widest = std::max(widest, metrics.horizontalAdvance(t));
    QCOMPARE(mezurix::widestText(font, texts), widest);
}

// A text that its kerning makes narrower than the sum of its characters loses to one that the
// sum puts just below it.
void TestMezurixWindow::widestTextNotTheWidestSum() {
    const QFont font(QStringLiteral("Liberation Serif"), 15);
    const QFontMetrics metrics(font);
    const QFontMetricsF charMetrics(font);
    const QString kerned = QStringLiteral("AVAVAVAVAVAVAVAVAVAV");
    qreal sum = 0;
    for (const QChar c : kerned)
        sum += charMetrics.horizontalAdvance(QString(c));
    const int laidOut = metrics.horizontalAdvance(kerned);
    if (sum - laidOut < 8)
        QSKIP("the font kerns A and V too little here");
    // Laid out wider than the kerned text, its characters' widths adding up to less.
    QString plain;
    while (metrics.horizontalAdvance(plain) <= laidOut + 2)
        plain += 'i';
    QVERIFY(charMetrics.horizontalAdvance('i') * plain.size() < sum);
    QCOMPARE(mezurix::widestText(font, {kerned, plain}), metrics.horizontalAdvance(plain));
}

// Typed into the filter, the unit list holds the matching units of every category, the best
// first and current; its category is shown.
void TestMezurixWindow::filterFindsUnits_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QStringList>("units"); // the list, best first

    const QString temperature = QStringLiteral("Temperature");
    const QString pressure = QStringLiteral("Pressure (absolute and gauge)");
    QTest::newRow("F reaches degF first") << "F" << temperature << QStringList{"°F"};
    QTest::newRow("kgf reaches both kgf/cm2 forms")
        << "kgf" << pressure << QStringList{"kgf/cm²", "kgf/cm² g"};
    QTest::newRow("psig reaches the gauge psi") << "psig" << pressure << QStringList{"psig"};
    QTest::newRow("typed without superscript") << "m3/h"
                                               << "Volumetric flow" << QStringList{"m³/h"};
    QTest::newRow("any case") << "mmscfd"
                              << "Gas flow (standard volume and mass)" << QStringList{"MMSCFD"};
    QTest::newRow("by name") << "Fahrenheit" << temperature << QStringList{"°F"};
    // the spellings of ZEPHRAN's own windows and report
    QTest::newRow("ZEPHRAN's Kg/Sec") << "Kg/Sec"
                                      << "Mass flow" << QStringList{"kg/s"};
    QTest::newRow("ZEPHRAN's Kg/Sec. with its point") << "Kg/Sec."
                                                      << "Mass flow" << QStringList{"kg/s"};
    QTest::newRow("ZEPHRAN's MT3") << "MT3"
                                   << "Volume" << QStringList{"m³"};
    QTest::newRow("ZEPHRAN's kgf/cm2 g") << "kgf/cm2 g" << pressure << QStringList{"kgf/cm² g"};
    QTest::newRow("ZEPHRAN's Kgf/Cm2 g") << "Kgf/Cm2 g" << pressure << QStringList{"kgf/cm² g"};
    QTest::newRow("ZEPHRAN's degC") << "degC" << temperature << QStringList{"°C"};
    QTest::newRow("ZEPHRAN's DegC") << "DegC" << temperature << QStringList{"°C"};
    QTest::newRow("ZEPHRAN's in") << "in"
                                  << "Length" << QStringList{"in"};
    QTest::newRow("ZEPHRAN's Mins") << "Mins"
                                    << "Time" << QStringList{"min"};
    QTest::newRow("ZEPHRAN's Secs") << "Secs"
                                    << "Time" << QStringList{"s"};
}

void TestMezurixWindow::filterFindsUnits() {
    QFETCH(QString, typed);
    QFETCH(QString, category);
    QFETCH(QStringList, units);
    open(QLocale(QLocale::English, QLocale::UnitedStates));
    filter_->setFocus();
    QTest::keyClicks(filter_, typed);

    QCOMPARE(category_->currentText(), category);
    QStringList listed;
    for (int i = 0; i < unit_->count(); ++i)
        listed << unit_->itemText(i).section(QStringLiteral(" — "), 0, 0);
    QCOMPARE(listed.mid(0, units.size()), units);
    QCOMPARE(unit_->currentIndex(), 0);
    // the table shows the found unit's category, its row bold
    QVERIFY(rowOf(table_, units.first()) >= 0);
    QVERIFY(table_->item(rowOf(table_, units.first()), 0)->font().bold());
    QVERIFY(message_->text().isEmpty());

    // emptied, the list is the category's again, the unit stays
    filter_->clear();
    QCOMPARE(unit_->currentText(), units.first());
    QCOMPARE(unit_->count(), table_->rowCount());
}

void TestMezurixWindow::filterFromTheKeyboard() {
    open(QLocale(QLocale::English, QLocale::UnitedStates));
    QTest::keyClick(window_.get(), Qt::Key_F, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), filter_);
    QTest::keyClicks(filter_, QStringLiteral("kgf"));
    QCOMPARE(unit_->currentText().section(QStringLiteral(" — "), 0, 0), QStringLiteral("kgf/cm²"));
    QTest::keyClick(filter_, Qt::Key_Down); // the next match, the focus stays
    QCOMPARE(QApplication::focusWidget(), filter_);
    QCOMPARE(unit_->currentText().section(QStringLiteral(" — "), 0, 0),
             QStringLiteral("kgf/cm² g"));
    QTest::keyClick(filter_, Qt::Key_Enter);
    QCOMPARE(QApplication::focusWidget(), value_);
    QTest::keyClicks(value_, QStringLiteral("1"));
    QCOMPARE(shownValues(table_).value("Pa"), QStringLiteral("199391.5"));

    // nothing matches: said so, and the unit stays
    filter_->setText(QStringLiteral("furlong"));
    QVERIFY2(message_->text().contains(QStringLiteral("No unit matches “furlong”")),
             qPrintable(message_->text()));
    QCOMPARE(unit_->currentText(), QStringLiteral("kgf/cm² g"));
    QCOMPARE(shownValues(table_).value("Pa"), QStringLiteral("199391.5"));

    // a category chosen by hand ends the search
    filter_->setText(QStringLiteral("psi"));
    category_->setCurrentIndex(category_->findText(QStringLiteral("Length")));
    QCOMPARE(filter_->text(), QString());
    QCOMPARE(unit_->currentText(), QStringLiteral("m"));
}

void TestMezurixWindow::gaugeNote() {
    open(QLocale(QLocale::English, QLocale::UnitedStates));
    choose(QStringLiteral("Pressure (absolute and gauge)"), QStringLiteral("barg"));
    QCOMPARE(note_->text(),
             QStringLiteral("Gauge units here count from the standard atmosphere, 101.325 kPa; "
                            "ZEPHRAN's gauge pressure counts from 1 kgf/cm², 98.0665 kPa."));
    QVERIFY(note_->isVisible());
}

void TestMezurixWindow::standardGasVolumes() {
    open(QLocale(QLocale::German, QLocale::Germany));
    QVERIFY(!weight_->isVisible()); // pressure: no molecular weight
    choose(QStringLiteral("Gas amount (standard volume and mass)"), QStringLiteral("Nm³"));
    QVERIFY(weight_->isVisible());
    QVERIFY(note_->text().contains(QStringLiteral("R = 8,314462618 J/(mol K)")));
    typeValue(QStringLiteral("1"));

    // without the molecular weight the volumes convert, the masses are blank
    Values shown = shownValues(table_);
    QCOMPARE(shown.value("scf"), QStringLiteral("37,32566333"));
    QCOMPARE(shown.value("kmol"), QStringLiteral("0,04461503341"));
    QCOMPARE(shown.value("kg"), QString());
    QVERIFY(message_->text().isEmpty());

    weight_->setText(QStringLiteral("28"));
    shown = shownValues(table_);
    QCOMPARE(shown.value("kg"), QStringLiteral("1,249220935"));
    QCOMPARE(shown.value("scf"), QStringLiteral("37,32566333"));

    // a flow, mass in: 1 MMSCFD of methane in kg/h, and back
    choose(QStringLiteral("Gas flow (standard volume and mass)"), QStringLiteral("MMSCFD"));
    weight_->setText(QStringLiteral("16,043"));
    QCOMPARE(shownValues(table_).value("kg/h"), QStringLiteral("799,0023007"));
    unit_->setCurrentIndex(unit_->findText(QStringLiteral("kg/h")));
    typeValue(QStringLiteral("799,0023007"));
    QCOMPARE(shownValues(table_).value("MMSCFD"), QStringLiteral("1"));

    // other categories hide the field again
    choose(QStringLiteral("Mass"), QStringLiteral("kg"));
    QVERIFY(!weight_->isVisible());
    QCOMPARE(shownValues(table_).value("lb"), QStringLiteral("1761,498547"));
}

void TestMezurixWindow::molecularWeightMessages_data() {
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("weight");
    QTest::addColumn<QString>("messagePart");
    QTest::addColumn<bool>("volumesShown");
    QTest::newRow("mass typed, no molecular weight") << "kg"
                                                     << ""
                                                     << "Type the molecular weight" << false;
    QTest::newRow("mass typed, weight not a number") << "kg"
                                                     << "abc"
                                                     << "not a number above 0" << false;
    QTest::newRow("mass typed, weight 0") << "kg"
                                          << "0"
                                          << "not a number above 0" << false;
    QTest::newRow("volume typed, weight negative") << "Sm³"
                                                   << "-16"
                                                   << "not a number above 0" << true;
}

void TestMezurixWindow::molecularWeightMessages() {
    QFETCH(QString, unit);
    QFETCH(QString, weight);
    QFETCH(QString, messagePart);
    QFETCH(bool, volumesShown);
    open(QLocale(QLocale::English, QLocale::UnitedStates));
    choose(QStringLiteral("Gas amount (standard volume and mass)"), unit);
    typeValue(QStringLiteral("10"));
    weight_->setText(weight);
    QVERIFY2(message_->text().contains(messagePart), qPrintable(message_->text()));
    QVERIFY(message_->isVisible());
    const Values shown = shownValues(table_);
    QCOMPARE(shown.value("t"), QString()); // no mass without a molecular weight
    QCOMPARE(!shown.value("Nm³").isEmpty(), volumesShown);

    weight_->setText(QStringLiteral("28"));
    QVERIFY(message_->text().isEmpty());
    QVERIFY(!shownValues(table_).value("t").isEmpty());
}

void TestMezurixWindow::significantDigits() {
    open(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(digits_->value(), 10);
    QCOMPARE(digits_->minimum(), 3);
    QCOMPARE(digits_->maximum(), 15);
    choose(QStringLiteral("Pressure (absolute and gauge)"), QStringLiteral("psi"));
    typeValue(QStringLiteral("1"));
    QCOMPARE(shownValues(table_).value("Pa"), QStringLiteral("6894.757293"));
    digits_->setValue(15);
    QCOMPARE(shownValues(table_).value("Pa"), QStringLiteral("6894.75729316836"));
    digits_->setValue(3);
    QCOMPARE(shownValues(table_).value("Pa"), QStringLiteral("6.89E+03"));
    choose(QStringLiteral("Length"), QStringLiteral("m"));
    QVERIFY(note_->text().contains(QStringLiteral("3 significant digits")));
    // the longest number text at 15 digits fits its column
    digits_->setValue(15);
    typeValue(QStringLiteral("-1.23456789012345e-100"));
    const QString longest = shownValues(table_).value("m");
    QCOMPARE(longest, QStringLiteral("-1.23456789012345E-100"));
    QVERIFY(table_->fontMetrics().horizontalAdvance(longest) < table_->columnWidth(0));
}

// Closed and opened again, the window comes back as it was left.
void TestMezurixWindow::remembersBetweenStarts() {
    open(QLocale(QLocale::German, QLocale::Germany));
    choose(QStringLiteral("Gas flow (standard volume and mass)"), QStringLiteral("MMSCFD"));
    typeValue(QStringLiteral("2,5"));
    weight_->setText(QStringLiteral("16,043"));
    digits_->setValue(6);
    window_->close();
    window_.reset();

    // the settings went to the test's folder
    QVERIFY(QFileInfo::exists(settingsDir_.filePath(QStringLiteral("ZEPHRAN/MEZURIX.conf"))));

    open(QLocale(QLocale::German, QLocale::Germany));
    QCOMPARE(category_->currentText(), QStringLiteral("Gas flow (standard volume and mass)"));
    QCOMPARE(unit_->currentText(), QStringLiteral("MMSCFD"));
    QCOMPARE(value_->text(), QStringLiteral("2,5"));
    QCOMPARE(weight_->text(), QStringLiteral("16,043"));
    QCOMPARE(digits_->value(), 6);
    QCOMPARE(shownValues(table_).value("kg/h"), QStringLiteral("1997,51"));
    QCOMPARE(QApplication::focusWidget(), value_);
}

void TestMezurixWindow::forgetsWhatItCannotUse() {
    {
        QSettings s(QStringLiteral("ZEPHRAN"), QStringLiteral("MEZURIX"));
        s.setValue(QStringLiteral("unit"), QStringLiteral("furlong"));
        s.setValue(QStringLiteral("digits"), 99);
    }
    open(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(category_->currentIndex(), 0);
    QCOMPARE(unit_->currentIndex(), 0);
    QCOMPARE(digits_->value(), 10);
    QCOMPARE(value_->text(), QStringLiteral("1"));
}

// The settings are read only from a regular file: anything else in its place (a FIFO would
// hang the start for ever, a folder cannot be read) gives the defaults, is left as it is, and
// the window says that nothing is saved.
void TestMezurixWindow::settingsFromARegularFileOnly_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("folder") << "folder";
}

void TestMezurixWindow::settingsFromARegularFileOnly() {
    QFETCH(QString, kind);
    QVERIFY(QDir().mkpath(QFileInfo(settingsFile_).path()));
    QFile::remove(settingsFile_);
    const QByteArray path = QFile::encodeName(settingsFile_);
    std::unique_ptr<FifoRelease> release;
    if (kind == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(path.constData(), 0600), 0);
        release = std::make_unique<FifoRelease>(path);
    } else {
        QVERIFY(QDir().mkdir(settingsFile_));
    }
    const auto removeIt = qScopeGuard([&] {
        release.reset();
        QDir(settingsFile_).removeRecursively();
        QFile::remove(settingsFile_);
    });

    open(QLocale(QLocale::English, QLocale::UnitedStates));
    QVERIFY2(!release || !release->released(), "the start waited on the FIFO");
    QVERIFY(settingsMessage_);
    QCOMPARE(category_->currentIndex(), 0);
    QCOMPARE(value_->text(), QStringLiteral("1"));
    QVERIFY(settingsMessage_->isVisible());
    QVERIFY2(settingsMessage_->text().contains(settingsFile_) &&
                 settingsMessage_->text().contains(QStringLiteral("not a regular file")) &&
                 settingsMessage_->text().contains(QStringLiteral("nothing is saved")),
             qPrintable(settingsMessage_->text()));

    typeValue(QStringLiteral("25"));
    choose(QStringLiteral("Length"), QStringLiteral("ft"));
    window_->close();
    window_.reset();
    QVERIFY2(!release || !release->released(), "the window waited on the FIFO");
    const QFileInfo after(settingsFile_);
    QVERIFY(!after.isFile()); // left as it was, not replaced
    QCOMPARE(after.isDir(), kind == QLatin1String("folder"));
}

// Where the settings folder cannot be made (a file stands in its place), the window says so
// instead of silently not saving; the conversions go on.
void TestMezurixWindow::saysWhenSettingsCannotBeSaved() {
    const QString folder = QFileInfo(settingsFile_).path();
    QVERIFY(QDir(folder).removeRecursively());
    {
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    const auto removeIt = qScopeGuard([&] { QFile::remove(folder); });

    open(QLocale(QLocale::English, QLocale::UnitedStates));
    QVERIFY(settingsMessage_);
    QVERIFY(!settingsMessage_->isVisible()); // nothing tried yet
    typeValue(QStringLiteral("2"));
    QVERIFY(settingsMessage_->isVisible());
    QVERIFY2(settingsMessage_->text().contains(folder) &&
                 settingsMessage_->text().contains(QStringLiteral("cannot be saved")),
             qPrintable(settingsMessage_->text()));
    QCOMPARE(shownValues(table_).value("kPa"), QStringLiteral("0.002"));
}

// The note and the message strips are readable in a light and in a dark colour scheme: their
// text stands out from their ground as much as readable text must (a contrast of 4.5).
void TestMezurixWindow::stripsReadable_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("typed"); // a number shows the note, a word the message
    QTest::addColumn<QString>("strip");
    QTest::newRow("note, light scheme") << false << "1"
                                        << "note";
    QTest::newRow("note, dark scheme") << true << "1"
                                       << "note";
    QTest::newRow("message, light scheme") << false << "abc"
                                           << "message";
    QTest::newRow("message, dark scheme") << true << "abc"
                                          << "message";
}

void TestMezurixWindow::stripsReadable() {
    QFETCH(bool, dark);
    QFETCH(QString, typed);
    QFETCH(QString, strip);
    const QPalette before = QApplication::palette();
    const auto restore = qScopeGuard([&] { QApplication::setPalette(before); });
    if (dark)
        QApplication::setPalette(darkPalette());
    open(QLocale(QLocale::English, QLocale::UnitedStates));
    typeValue(typed);
    auto* text = window_->findChild<QLabel*>(strip);
    QVERIFY(text && text->isVisible() && !text->text().isEmpty());

    const QImage picture =
        text->parentWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const auto [ground, ink] = groundAndInk(picture.copy(text->geometry()));
    QVERIFY2(contrast(ground, ink) >= 4.5, qPrintable(QStringLiteral("text %1 on %2: %3")
                                                          .arg(ink.name(), ground.name())
                                                          .arg(contrast(ground, ink))));
    // the strip stands apart from the window around it
    const QColor window = window_->palette().color(QPalette::Window);
    QVERIFY2(ground != window, qPrintable(ground.name()));
}

QTEST_MAIN(TestMezurixWindow)
#include "tst_mezurix_window.moc"
