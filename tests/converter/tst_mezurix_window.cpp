// The converter window as a user drives it: values typed into the real window, the
// converted values read back from its table, the inline messages and the copy commands.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <memory>

#include "converterwindow.h"

using mezurix::ConverterWindow;

// Shown values keyed by unit symbol.
using Values = QMap<QString, QString>;

namespace {

// The rows' texts keyed by unit symbol: "psi" -> "21,75566066".
Values shownValues(const QTableWidget* table)
{
    Values out;
    for (int row = 0; row < table->rowCount(); ++row)
        out.insert(table->item(row, 1)->text(), table->item(row, 0)->text());
    return out;
}

int rowOf(const QTableWidget* table, const QString& symbol)
{
    for (int row = 0; row < table->rowCount(); ++row)
        if (table->item(row, 1)->text() == symbol)
            return row;
    return -1;
}

} // namespace

class TestMezurixWindow : public QObject {
    Q_OBJECT

private slots:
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
};

void TestMezurixWindow::init() { QApplication::clipboard()->clear(); }

void TestMezurixWindow::cleanup() { window_.reset(); }

void TestMezurixWindow::open(const QLocale& locale)
{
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
    QVERIFY(category_ && value_ && unit_ && table_ && message_ && copy_);
}

void TestMezurixWindow::choose(const QString& category, const QString& unit)
{
    const int c = category_->findText(category);
    QVERIFY2(c >= 0, qPrintable(category));
    category_->setCurrentIndex(c);
    const int u = unit_->findText(unit);
    QVERIFY2(u >= 0, qPrintable(unit));
    unit_->setCurrentIndex(u);
}

// Empties the value box and types `text` key by key, as a user would.
void TestMezurixWindow::typeValue(const QString& text)
{
    value_->setFocus();
    value_->selectAll();
    QTest::keyClick(value_, Qt::Key_Backspace);
    QTest::keyClicks(value_, text);
    QCOMPARE(value_->text(), text);
}

void TestMezurixWindow::typedValueInEveryUnit_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Values>("expected");

    const QLocale german(QLocale::German, QLocale::Germany);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QString pressure = QStringLiteral("Pressure (absolute and gauge)");
    const Values barAbsolute{
        {"Pa", "150000"},          {"bar", "1,5"},       {"psi", "21,75566066"},
        {"kgf/cm²", "1,529574319"}, {"barg", "0,48675"}, {"kgf/cm² g", "0,4963468667"},
    };
    QTest::newRow("decimal comma") << german << pressure << "bar" << "1,5" << barAbsolute;
    QTest::newRow("point where comma is regional") << german << pressure << "bar" << "1.5" << barAbsolute;
    QTest::newRow("gauge in, absolute and gauge out")
        << english << pressure << "kgf/cm² g" << "3.5"
        << Values{{"bar", "4.4455775"}, {"psi", "64.47765035"}, {"psig", "49.78170157"},
                                  {"Pa", "444557.75"}, {"kgf/cm² g", "3.5"}};
    QTest::newRow("temperature offsets")
        << german << "Temperature" << "°C" << "25"
        << Values{{"K", "298,15"}, {"°C", "25"}, {"°F", "77"}, {"°R", "536,67"}};
    QTest::newRow("exponent typed, exponent shown")
        << english << "Energy" << "MJ" << "2.5e4"
        << Values{{"J", "2.5E+10"}, {"MJ", "25000"}, {"kWh", "6944.444444"}};
    QTest::newRow("volumetric flow")
        << english << "Volumetric flow" << "US gpm" << "100"
        << Values{{"m³/h", "22.7124707"}, {"L/min", "378.5411784"}};
}

void TestMezurixWindow::typedValueInEveryUnit()
{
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

void TestMezurixWindow::followsEachKeystroke()
{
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

void TestMezurixWindow::badInputShowsMessageAndNoNumber_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("messagePart");

    const QString pressure = QStringLiteral("Pressure (absolute and gauge)");
    QTest::newRow("not a number") << "Length" << "m" << "12abc" << "Not a number";
    QTest::newRow("digit grouping") << "Mass" << "kg" << "1.000,5" << "no digit grouping";
    QTest::newRow("below absolute zero in degC") << "Temperature" << "°C" << "-300" << "-273,15 °C";
    QTest::newRow("below absolute zero in degF") << "Temperature" << "°F" << "-460" << "-459,67 °F";
    QTest::newRow("below vacuum in barg") << pressure << "barg" << "-1,5" << "-1,01325 barg";
    QTest::newRow("too large") << "Energy" << "MJ" << "1e308" << "too large";
}

void TestMezurixWindow::badInputShowsMessageAndNoNumber()
{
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
void TestMezurixWindow::longTextIsNeverCut_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("pascal"); // the value shown in Pa; empty: refused
    QTest::addColumn<QString>("messagePart");
    const QString zeros(64, QLatin1Char('0'));
    QTest::newRow("70 characters of 1e-300") << "1." + zeros + "e-300" << "1E-300" << "";
    QTest::newRow("leading zeros beyond 64 characters") << zeros + "12.5" << "12.5" << "";
    QTest::newRow("100000 nines") << QString(100000, QLatin1Char('9')) << "" << "Too long";
    QTest::newRow("a number cut after 32766 characters")
        << "1." + QString(40000, QLatin1Char('0')) + "e5" << "" << "Too long";
}

void TestMezurixWindow::longTextIsNeverCut()
{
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

void TestMezurixWindow::keyboardOnly()
{
    open(QLocale(QLocale::German, QLocale::Germany));
    QCOMPARE(QApplication::focusWidget(), value_);  // typing can start at once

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

    // Esc closes the window
    QTest::keyClick(table_, Qt::Key_Escape);
    QVERIFY(!window_->isVisible());
}

void TestMezurixWindow::copyButtonAndContextCommands()
{
    open(QLocale(QLocale::English, QLocale::UnitedStates));
    choose(QStringLiteral("Mass flow"), QStringLiteral("kg/s"));
    typeValue(QStringLiteral("2"));
    QVERIFY(!copy_->isEnabled());  // nothing chosen to copy yet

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

QTEST_MAIN(TestMezurixWindow)
#include "tst_mezurix_window.moc"
