// SPDX-License-Identifier: GPL-3.0-or-later
#include "converter/converterwindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "converter/mezurixicon.h"
#include "converter/numbertext.h"
#include "converter/shippedicons.h"
#include "converter/widesttext.h"

namespace mezurix {

namespace {

enum Column { ValueColumn, SymbolColumn, NameColumn, ColumnCount };

QString qs(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Where the window keeps what it remembers: the user's configuration folder, as QSettings
// places the file of organisation "ZEPHRAN", application "MEZURIX"
// (~/.config/ZEPHRAN/MEZURIX.conf).
QString settingsFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/ZEPHRAN/MEZURIX.conf");
}

// That one file and no other (no organisation-wide or system-wide files to fall back on).
QSettings settings() { return QSettings(settingsFile(), QSettings::IniFormat); }

// A colour `share` of the way from `from` to `to`.
QColor mix(const QColor& from, const QColor& to, double share) {
    const auto channel = [share](double a, double b) { return a + (b - a) * share; };
    return QColor::fromRgbF(static_cast<float>(channel(from.redF(), to.redF())),
                            static_cast<float>(channel(from.greenF(), to.greenF())),
                            static_cast<float>(channel(from.blueF(), to.blueF())));
}

// A strip under the value: a rounded ground, the palette's base tinted towards an accent
// colour (the palette's highlight where none is given), drawn from the palette at each paint so
// that it follows a light or a dark colour scheme. The text on it is in the palette's text
// colour, which the palette makes readable on its base.
class Strip : public QWidget {
public:
    Strip(QColor accent, double tint) : accent_(accent), tint_(tint) {}

protected:
    void paintEvent(QPaintEvent*) override {
        const QColor base = palette().color(QPalette::Base);
        const QColor accent = accent_.isValid() ? accent_ : palette().color(QPalette::Highlight);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(mix(base, accent, 3 * tint_), 1));
        p.setBrush(mix(base, accent, tint_));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    }

private:
    QColor accent_;
    double tint_;
};

// The text of a strip: wrapped, but laid out only when it is painted. The strip has a fixed
// height of two lines and takes the window's width, so the layout never needs the text's own
// size (which a wrapped label works out by laying its text out at several widths).
class StripText : public QLabel {
public:
    using QLabel::QLabel;
    bool hasHeightForWidth() const override { return false; }
    QSize sizeHint() const override { return minimumSizeHint(); }
    QSize minimumSizeHint() const override {
        const QFontMetrics metrics = fontMetrics();
        return {20 * metrics.averageCharWidth(), 2 * metrics.lineSpacing()};
    }
};

// The clear button of a text box, with the program's own icon: shown while there is text.
void addClearButton(QLineEdit* edit) {
    QAction* clear = edit->addAction(shippedIcon(ShippedIcon::Clear), QLineEdit::TrailingPosition);
    clear->setObjectName(QStringLiteral("clear"));
    clear->setText(ConverterWindow::tr("Clear"));
    clear->setToolTip(ConverterWindow::tr("Clear the text"));
    clear->setVisible(!edit->text().isEmpty());
    QObject::connect(edit, &QLineEdit::textChanged, clear,
                     [clear](const QString& text) { clear->setVisible(!text.isEmpty()); });
    QObject::connect(clear, &QAction::triggered, edit, [edit] {
        edit->clear();
        edit->setFocus(Qt::OtherFocusReason);
    });
}

// A symbol as it is typed on a plain keyboard: "°F" -> "F", "m²" -> "m2", "inH₂O" -> "inH2O".
QString typable(QString symbol) {
    symbol.remove(QChar(0x00B0));
    symbol.replace(QChar(0x00B2), QLatin1Char('2'));
    symbol.replace(QChar(0x00B3), QLatin1Char('3'));
    symbol.replace(QChar(0x2082), QLatin1Char('2'));
    return symbol;
}

// A table that asks for room to show the longest category and the longest unit name whole.
class ResultTable : public QTableWidget {
public:
    using QTableWidget::QTableWidget;

    int nameWidth = 0; // of the longest unit name, in pixels

    QSize sizeHint() const override {
        std::size_t rows = 0;
        for (Category c : categories())
            rows = std::max(rows, unitsOf(c).size());
        const int height = horizontalHeader()->sizeHint().height() +
                           static_cast<int>(rows) * verticalHeader()->defaultSectionSize() +
                           2 * frameWidth();
        const int width = columnWidth(ValueColumn) + columnWidth(SymbolColumn) + nameWidth +
                          verticalScrollBar()->sizeHint().width() + 2 * frameWidth();
        return {width, height};
    }
};

} // namespace

ConverterWindow::ConverterWindow(const QLocale& locale, QWidget* parent)
    : QWidget(parent), locale_(locale), separator_(locale.decimalPoint().toStdString()) {
    setWindowTitle(QStringLiteral("MEZURIX - UNITS CONVERSION UTILITY"));
    setWindowIcon(mezurixIcon());

    buildForm();
    buildStrips();
    buildTable();
    layOut(buildButtonRow());

    restore();
    digitsBox_->setValue(digits_);
    fitValueColumn();

    connectControls();

    const Unit& start = *unit_;
    unit_ = nullptr;
    chooseUnit(start);
    valueEdit_->selectAll();
    valueEdit_->setFocus();
}

// The filter, category, value with its unit and molecular weight, in one form.
void ConverterWindow::buildForm() {
    filterEdit_ = new QLineEdit;
    filterEdit_->setObjectName(QStringLiteral("filter"));
    addClearButton(filterEdit_);
    filterEdit_->setPlaceholderText(tr("Type part of a unit: psig, kgf, F, Nm3"));
    filterEdit_->setToolTip(tr("Narrows the unit list to the units that match, in every category; "
                               "Up and Down choose among them, Enter goes to the value"));
    filterEdit_->installEventFilter(this);

    categoryBox_ = new QComboBox;
    categoryBox_->setObjectName(QStringLiteral("category"));
    for (Category c : categories())
        categoryBox_->addItem(qs(categoryName(c)), static_cast<int>(c));

    valueEdit_ = new QLineEdit(QStringLiteral("1"));
    valueEdit_->setObjectName(QStringLiteral("value"));
    // The box takes as long a text as a line edit can hold; a paste longer than that would
    // be cut, so a text that fills the box is refused rather than converted (showValues).
    valueEdit_->setMaxLength(32767);
    addClearButton(valueEdit_);
    valueEdit_->setPlaceholderText(tr("Type a number"));
    valueEdit_->setToolTip(
        tr("The value to convert; %1 or . before the decimals, E for a power of ten")
            .arg(locale_.decimalPoint()));

    unitBox_ = new QComboBox;
    unitBox_->setObjectName(QStringLiteral("unit"));
    unitBox_->setSizeAdjustPolicy(QComboBox::AdjustToContents);

    molecularWeightEdit_ = new QLineEdit;
    molecularWeightEdit_->setObjectName(QStringLiteral("molecularWeight"));
    molecularWeightEdit_->setMaxLength(32);
    molecularWeightEdit_->setPlaceholderText(
        tr("kg/kmol, for example 16.043 for methane")
            .replace(QLatin1Char('.'), locale_.decimalPoint()));
    molecularWeightEdit_->setToolTip(tr("The gas's molecular weight: converts the standard volumes "
                                        "to and from mass"));

    auto* filterLabel = new QLabel(tr("&Find unit:"));
    filterLabel->setBuddy(filterEdit_);
    auto* molecularWeightLabel = new QLabel(tr("&Molecular weight:"));
    molecularWeightLabel->setBuddy(molecularWeightEdit_);
    auto* categoryLabel = new QLabel(tr("&Category:"));
    categoryLabel->setBuddy(categoryBox_);
    auto* valueLabel = new QLabel(tr("&Value:"));
    valueLabel->setBuddy(valueEdit_);
    auto* unitLabel = new QLabel(tr("&Unit:"));
    unitLabel->setBuddy(unitBox_);

    auto* valueRow = new QHBoxLayout;
    valueRow->addWidget(valueEdit_, 1);
    valueRow->addSpacing(8);
    valueRow->addWidget(unitLabel);
    valueRow->addWidget(unitBox_);

    form_ = new QFormLayout;
    form_->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form_->addRow(filterLabel, filterEdit_);
    form_->addRow(categoryLabel, categoryBox_);
    form_->addRow(valueLabel, valueRow);
    form_->addRow(molecularWeightLabel, molecularWeightEdit_);
}

void ConverterWindow::buildStrips() {
    // Below the value, in one place: a note on the category, or instead of it the reason the
    // typed text shows no values. Both have room for two lines, so the table never moves.
    const int iconSize = 16;
    auto strip = [&](const char* name, ShippedIcon icon, QColor accent, double tint,
                     QLabel*& text) {
        auto* w = new Strip(accent, tint);
        w->setObjectName(QLatin1String(name));
        auto* pic = new QLabel;
        pic->setPixmap(shippedIcon(icon).pixmap(iconSize));
        text = new StripText;
        text->setWordWrap(true);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        text->setForegroundRole(QPalette::Text);
        auto* row = new QHBoxLayout(w);
        row->setContentsMargins(6, 3, 6, 3);
        row->addWidget(pic, 0, Qt::AlignVCenter);
        row->addWidget(text, 1);
        return w;
    };
    QWidget* noteStrip = strip("noteStrip", ShippedIcon::Information, QColor(), 0.09, noteText_);
    messageStrip_ =
        strip("messageStrip", ShippedIcon::Warning, QColor(0xd2, 0x3c, 0x2a), 0.11, messageText_);
    noteText_->setObjectName(QStringLiteral("note"));
    messageText_->setObjectName(QStringLiteral("message"));
    strips_ = new QStackedWidget;
    strips_->addWidget(noteStrip);
    strips_->addWidget(messageStrip_);
    strips_->setFixedHeight(2 * fontMetrics().lineSpacing() + 10);
}

// The values in every unit of the category, with the actions that copy one.
void ConverterWindow::buildTable() {
    auto* table = new ResultTable(0, ColumnCount);
    QFont bold = font(); // the typed unit's row is bold
    bold.setBold(true);
    QStringList names;
    for (const Unit& u : allUnits())
        names << qs(u.name);
    table->nameWidth = widestText(bold, names) + 16;
    table_ = table;
    table_->setObjectName(QStringLiteral("results"));
    table_->setHorizontalHeaderLabels({tr("Value"), tr("Unit"), tr("Name")});
    table_->horizontalHeaderItem(ValueColumn)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    table_->horizontalHeaderItem(SymbolColumn)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    table_->horizontalHeaderItem(NameColumn)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    table_->horizontalHeader()->setHighlightSections(false);
    table_->horizontalHeader()->setSectionResizeMode(ValueColumn, QHeaderView::Fixed);
    table_->horizontalHeader()->setSectionResizeMode(SymbolColumn, QHeaderView::Fixed);
    table_->horizontalHeader()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    fitValueColumn();
    table_->setColumnWidth(SymbolColumn,
                           fontMetrics().horizontalAdvance(QStringLiteral("kgf/cm² g")) + 24);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setShowGrid(false);
    table_->setAlternatingRowColors(true);
    table_->setWordWrap(false);
    table_->setTabKeyNavigation(false);
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table_->setContextMenuPolicy(Qt::ActionsContextMenu);

    copyValue_ = new QAction(tr("&Copy value"), table_);
    copyValue_->setShortcut(QKeySequence::Copy);
    copyValue_->setShortcutContext(Qt::WidgetShortcut);
    copyWithUnit_ = new QAction(tr("Copy value with &unit"), table_);
    copyWithUnit_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    copyWithUnit_->setShortcutContext(Qt::WidgetShortcut);
    table_->addAction(copyValue_);
    table_->addAction(copyWithUnit_);
}

// The copy hint, the digits and the Copy and Close buttons.
QHBoxLayout* ConverterWindow::buildButtonRow() {
    auto* hint =
        new QLabel(tr("Select a row and press %1 to copy its value.")
                       .arg(QKeySequence(QKeySequence::Copy).toString(QKeySequence::NativeText)));
    hint->setForegroundRole(QPalette::PlaceholderText);
    digitsBox_ = new QSpinBox;
    digitsBox_->setObjectName(QStringLiteral("digits"));
    digitsBox_->setRange(kMinDigits, kMaxDigits);
    digitsBox_->setValue(digits_);
    digitsBox_->setToolTip(tr("Significant digits of the values shown"));
    auto* digitsLabel = new QLabel(tr("&Digits:"));
    digitsLabel->setBuddy(digitsBox_);
    copyButton_ = new QPushButton(tr("Cop&y value"));
    copyButton_->setObjectName(QStringLiteral("copy"));
    copyButton_->setAutoDefault(false);
    closeButton_ = new QPushButton(tr("Close"));
    closeButton_->setAutoDefault(false);
    closeButton_->setToolTip(tr("Close the converter (Esc)"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(hint, 1);
    buttons->addWidget(digitsLabel);
    buttons->addWidget(digitsBox_);
    buttons->addWidget(copyButton_);
    buttons->addWidget(closeButton_);
    return buttons;
}

// The form above the strips, the table and the buttons, and the order of the Tab key.
void ConverterWindow::layOut(QHBoxLayout* buttons) {
    // Under the table, only when the settings cannot be kept: why.
    settingsMessage_ = new QLabel;
    settingsMessage_->setObjectName(QStringLiteral("settingsMessage"));
    settingsMessage_->setWordWrap(true); // a long folder name does not widen the window
    settingsMessage_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    settingsMessage_->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form_);
    layout->addWidget(strips_);
    layout->addWidget(table_, 1);
    layout->addWidget(settingsMessage_);
    layout->addLayout(buttons);

    setTabOrder(filterEdit_, categoryBox_);
    setTabOrder(categoryBox_, valueEdit_);
    setTabOrder(valueEdit_, unitBox_);
    setTabOrder(unitBox_, molecularWeightEdit_);
    setTabOrder(molecularWeightEdit_, table_);
    setTabOrder(table_, digitsBox_);
    setTabOrder(digitsBox_, copyButton_);
    setTabOrder(copyButton_, closeButton_);
}

void ConverterWindow::connectControls() {
    connect(categoryBox_, &QComboBox::currentIndexChanged, this, [this] {
        const auto c = static_cast<Category>(categoryBox_->currentData().toInt());
        if (c == category_)
            return;
        {
            const QSignalBlocker block(filterEdit_); // a category chosen by hand ends the search
            filterEdit_->clear();
        }
        filterMatches_ = true;
        chooseUnit(unitsOf(c).front());
        remember();
    });
    connect(unitBox_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0)
            return;
        chooseUnit(allUnits()[static_cast<std::size_t>(unitBox_->itemData(index).toInt())]);
        remember();
    });
    connect(filterEdit_, &QLineEdit::textChanged, this, [this] {
        applyFilter();
        remember();
    });
    connect(filterEdit_, &QLineEdit::returnPressed, this, [this] {
        valueEdit_->setFocus(Qt::ShortcutFocusReason);
        valueEdit_->selectAll();
    });
    connect(valueEdit_, &QLineEdit::textChanged, this, [this] {
        showValues();
        remember();
    });
    connect(molecularWeightEdit_, &QLineEdit::textChanged, this, [this] {
        showValues();
        remember();
    });
    connect(digitsBox_, &QSpinBox::valueChanged, this, [this](int digits) {
        digits_ = digits;
        fitValueColumn();
        noteText_->setText(categoryNote());
        showValues();
        remember();
    });
    connect(copyValue_, &QAction::triggered, this, [this] { copyRow(false); });
    connect(copyWithUnit_, &QAction::triggered, this, [this] { copyRow(true); });
    connect(copyButton_, &QPushButton::clicked, this, [this] { copyRow(false); });
    connect(closeButton_, &QPushButton::clicked, this, &QWidget::close);
    // Esc empties the value first, and closes the window only when it is empty already.
    auto* escapeKey = new QAction(this);
    escapeKey->setShortcut(QKeySequence(Qt::Key_Escape));
    addAction(escapeKey);
    connect(escapeKey, &QAction::triggered, this, &ConverterWindow::escape);
    connect(table_, &QTableWidget::currentCellChanged, this,
            [this] { copyButton_->setEnabled(valuesShown_ && table_->currentRow() >= 0); });
}

const Unit& ConverterWindow::typedUnit() const { return *unit_; }

QString ConverterWindow::text(double v) const { return qs(formatNumber(v, separator_, digits_)); }

QString ConverterWindow::exact(double v) const {
    return qs(formatNumber(v, separator_, kMaxDigits));
}

std::vector<const Unit*> ConverterWindow::matchingUnits(const QString& filter) {
    const QString f = filter.trimmed();
    std::vector<std::pair<int, const Unit*>> ranked;
    if (f.isEmpty())
        return {};
    for (const Unit& u : allUnits()) {
        const QString keys[] = {qs(u.id), qs(u.symbol), typable(qs(u.symbol))};
        int rank = 4;
        for (const QString& k : keys) {
            if (k.compare(f, Qt::CaseInsensitive) == 0)
                rank = std::min(rank, 0);
            else if (k.startsWith(f, Qt::CaseInsensitive))
                rank = std::min(rank, 1);
            else if (k.contains(f, Qt::CaseInsensitive))
                rank = std::min(rank, 2);
        }
        for (const Alias& a : aliases()) // ZEPHRAN's spellings, whole
            if (a.unitId == u.id && qs(a.spelling).compare(f, Qt::CaseInsensitive) == 0)
                rank = 0;
        if (rank == 4 && qs(u.name).contains(f, Qt::CaseInsensitive))
            rank = 3;
        if (rank < 4)
            ranked.emplace_back(rank, &u);
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<const Unit*> out;
    for (const auto& r : ranked)
        out.push_back(r.second);
    return out;
}

// The unit chooser: the units that match the filter in any category, or with no filter the
// units of the category; the typed value's unit current.
void ConverterWindow::fillUnitBox() {
    std::vector<const Unit*> units = matchingUnits(filterEdit_->text());
    const bool filtered = !units.empty();
    if (!filtered)
        for (const Unit& u : unitsOf(category_))
            units.push_back(&u);
    const QSignalBlocker block(unitBox_);
    unitBox_->clear();
    for (const Unit* u : units) {
        QString shown = qs(u->symbol);
        if (filtered) // which category, in short: "kg — Gas amount", "kg — Mass"
            shown += QStringLiteral(" — ") +
                     qs(categoryName(u->category)).section(QStringLiteral(" ("), 0, 0);
        unitBox_->addItem(shown, static_cast<int>(u - allUnits().data()));
        unitBox_->setItemData(unitBox_->count() - 1, qs(u->name), Qt::ToolTipRole);
        if (u == unit_)
            unitBox_->setCurrentIndex(unitBox_->count() - 1);
    }
}

// Makes `u` the typed value's unit, and its category the one shown.
void ConverterWindow::chooseUnit(const Unit& u) {
    if (&u == unit_)
        return;
    const bool newCategory = !unit_ || u.category != category_;
    unit_ = &u;
    category_ = u.category;
    {
        const QSignalBlocker block(categoryBox_);
        categoryBox_->setCurrentIndex(categoryBox_->findData(static_cast<int>(category_)));
    }
    fillUnitBox();
    if (newCategory)
        fillTable();
    else
        showValues();
}

void ConverterWindow::applyFilter() {
    const std::vector<const Unit*> found = matchingUnits(filterEdit_->text());
    filterMatches_ = filterEdit_->text().trimmed().isEmpty() || !found.empty();
    if (!found.empty() && found.front() != unit_)
        chooseUnit(*found.front());
    else
        fillUnitBox();
    showValues();
}

// The rows for the chosen category; the typed text stays.
void ConverterWindow::fillTable() {
    const auto units = unitsOf(category_);
    form_->setRowVisible(molecularWeightEdit_, needsMolecularWeight(category_));
    table_->clearContents();
    table_->setRowCount(static_cast<int>(units.size()));
    const QColor nameColour = palette().color(QPalette::PlaceholderText);
    for (int row = 0; row < table_->rowCount(); ++row) {
        const Unit& u = units[static_cast<std::size_t>(row)];
        auto* value = new QTableWidgetItem;
        value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* symbol = new QTableWidgetItem(qs(u.symbol));
        auto* name = new QTableWidgetItem(qs(u.name));
        name->setForeground(nameColour);
        for (QTableWidgetItem* item : {value, symbol, name})
            item->setToolTip(qs(u.name));
        table_->setItem(row, ValueColumn, value);
        table_->setItem(row, SymbolColumn, symbol);
        table_->setItem(row, NameColumn, name);
    }
    table_->setCurrentCell(-1, -1);
    noteText_->setText(categoryNote());
    showValues();
}

QString ConverterWindow::categoryNote() const {
    switch (category_) {
    case Category::Pressure:
        return tr("Gauge units here count from the standard atmosphere, %1 kPa; ZEPHRAN's gauge "
                  "pressure counts from 1 kgf/cm², %2 kPa.")
            .arg(exact(convert(1, *findUnit("atm"), *findUnit("kPa"))),
                 exact(convert(1, *findUnit("kgf/cm2"), *findUnit("kPa"))));
    case Category::Temperature: {
        QStringList zeros;
        for (const Unit& u : unitsOf(category_))
            zeros << text(fromBase(0, u)) + QLatin1Char(' ') + qs(u.symbol);
        return tr("Absolute zero: %1.").arg(zeros.join(QStringLiteral(" = ")));
    }
    case Category::GasAmount:
    case Category::GasFlow:
        return tr("Ideal gas, R = %1 J/(mol K): Nm³ at 0 °C and Sm³ at 15 °C, %2 kPa; scf at 60 "
                  "°F, "
                  "%3 psia. Masses need the molecular weight.")
            .arg(exact(kGasConstant / 1000), exact(101.325), exact(14.696));
    default:
        return tr("Every factor is its exact definition; values are shown to %1 significant "
                  "digits.")
            .arg(digits_);
    }
}

// Converts the typed text and shows it in every row, or the reason it shows nothing.
void ConverterWindow::showValues() {
    const Unit& from = typedUnit();
    // The molecular weight counts only where the category has masses of gas.
    const bool gas = needsMolecularWeight(category_);
    const Parsed weight =
        gas ? parseNumber(molecularWeightEdit_->text().toStdString(), separator_) : Parsed{};
    const bool badWeight =
        gas && (weight.status == Status::NotANumber || weight.status == Status::OutOfRange ||
                (weight.status == Status::Ok && !usableMolecularWeight(weight.value)));
    const double molecularWeight = weight.status == Status::Ok ? weight.value : kNoMolecularWeight;
    // A text as long as the box takes may be the cut front of a longer one: never converted.
    const bool overLong = valueEdit_->text().size() >= valueEdit_->maxLength();
    const Conversion c = overLong ? Conversion{Status::NotANumber, {}}
                                  : convertTyped(valueEdit_->text().toStdString(), separator_, from,
                                                 molecularWeight);
    valuesShown_ = c.status == Status::Ok;

    const auto units = unitsOf(category_);
    for (int row = 0; row < table_->rowCount(); ++row) {
        const bool typed = &units[static_cast<std::size_t>(row)] == &from;
        const double v = valuesShown_ ? c.values[static_cast<std::size_t>(row)] : 0.0;
        const QString shown = valuesShown_ && !std::isnan(v) ? text(v) : QString();
        for (int col = 0; col < ColumnCount; ++col) {
            QTableWidgetItem* item = table_->item(row, col);
            QFont f = item->font();
            f.setBold(typed);
            item->setFont(f);
        }
        table_->item(row, ValueColumn)->setText(shown);
    }

    const QString unitText = qs(from.symbol);
    const QString sep = locale_.decimalPoint();
    switch (c.status) {
    case Status::Empty:
    case Status::Ok:
        if (!filterMatches_)
            showMessage(tr("No unit matches “%1”.").arg(filterEdit_->text().trimmed()));
        else if (badWeight)
            showMessage(tr("The molecular weight is not a number above 0. Type it in kg/kmol, for "
                           "example 28%1 for nitrogen.")
                            .arg(sep + QStringLiteral("0134")));
        else
            showMessage({});
        break;
    case Status::NoMolecularWeight:
        showMessage(
            badWeight ? tr("The molecular weight is not a number above 0. Type it in kg/kmol, for "
                           "example 28%1 for nitrogen.")
                            .arg(sep + QStringLiteral("0134"))
                      : tr("Type the molecular weight of the gas to convert a mass of gas."));
        break;
    case Status::NotANumber:
        if (overLong) {
            showMessage(tr("Too long to be read: a number of at most %1 characters is converted.")
                            .arg(valueEdit_->maxLength() - 1));
            break;
        }
        showMessage(
            sep == QLatin1String(".")
                ? tr("Not a number. Type digits with “.” before the decimals and no digit "
                     "grouping, for example 1013.25 or 2.5E-3.")
                : tr("Not a number. Type digits with “%1” or “.” before the decimals and no "
                     "digit grouping, for example 1013%125 or 2%15E-3.")
                      .arg(sep));
        break;
    case Status::OutOfRange:
        showMessage(tr("The number is too large or too small to convert."));
        break;
    case Status::BelowAbsoluteZero:
        showMessage(tr("Below absolute zero (%1 %2): no temperature can be lower.")
                        .arg(text(fromBase(0, from)), unitText));
        break;
    case Status::BelowVacuum:
        showMessage(tr("Below absolute vacuum (%1 %2): no absolute pressure can be lower.")
                        .arg(text(fromBase(0, from)), unitText));
        break;
    }
    copyButton_->setEnabled(valuesShown_ && table_->currentRow() >= 0);
    copyValue_->setEnabled(valuesShown_);
    copyWithUnit_->setEnabled(valuesShown_);
}

void ConverterWindow::escape() {
    if (valueEdit_->text().isEmpty()) {
        close();
        return;
    }
    valueEdit_->clear();
    valueEdit_->setFocus(Qt::ShortcutFocusReason);
}

// Up and Down in the filter choose among the matching units without leaving it.
bool ConverterWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == filterEdit_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Down || key == Qt::Key_Up) {
            const int step = key == Qt::Key_Down ? 1 : -1;
            const int next = std::clamp(unitBox_->currentIndex() + step, 0, unitBox_->count() - 1);
            unitBox_->setCurrentIndex(next);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Whether the settings file can be read: absent, or a regular file (or a link to one). Anything
// else in its place, a FIFO above all (opened to read, it would wait for a writer for ever), is
// neither read nor written over, and the window says so.
bool ConverterWindow::settingsFileUsable() {
    const QFileInfo file(settingsFile());
    if (!file.exists() || file.isFile())
        return true;
    settingsUsable_ = false;
    showSettingsMessage(tr("Settings not read, and nothing is saved: %1 is not a regular file.")
                            .arg(QDir::toNativeSeparators(file.filePath())));
    return false;
}

// What the last session left: unit (and with it the category), value, molecular weight and
// digits. Anything unknown or out of range is left at its default.
void ConverterWindow::restore() {
    unit_ = &unitsOf(category_).front();
    if (!settingsFileUsable())
        return;
    const QSettings s = settings();
    const QByteArray id = s.value(QStringLiteral("unit")).toString().toUtf8();
    if (const Unit* u =
            findUnit(std::string_view(id.constData(), static_cast<std::size_t>(id.size()))))
        unit_ = u;
    category_ = unit_->category;
    if (s.contains(QStringLiteral("value")))
        valueEdit_->setText(s.value(QStringLiteral("value")).toString());
    molecularWeightEdit_->setText(s.value(QStringLiteral("molecularWeight")).toString());
    bool ok = false;
    const int digits = s.value(QStringLiteral("digits")).toInt(&ok);
    if (ok && digits >= kMinDigits && digits <= kMaxDigits)
        digits_ = digits;
}

// Saved at each change; when the file cannot be written (its folder cannot be made or written),
// the window says so, and says nothing again once a save succeeds.
void ConverterWindow::remember() {
    if (!unit_ || !settingsUsable_ || !settingsFileUsable())
        return;
    QSettings s = settings();
    s.setValue(QStringLiteral("category"), qs(categoryName(category_)));
    s.setValue(QStringLiteral("unit"), qs(unit_->id));
    s.setValue(QStringLiteral("value"), valueEdit_->text());
    s.setValue(QStringLiteral("molecularWeight"), molecularWeightEdit_->text());
    s.setValue(QStringLiteral("digits"), digits_);
    s.sync();
    if (s.status() == QSettings::NoError)
        showSettingsMessage({});
    else
        showSettingsMessage(
            tr("Settings cannot be saved: the folder %1 cannot be written.")
                .arg(QDir::toNativeSeparators(QFileInfo(settingsFile()).absolutePath())));
}

void ConverterWindow::showSettingsMessage(const QString& text) {
    settingsMessage_->setText(text);
    settingsMessage_->setVisible(!text.isEmpty());
}

// Wide enough for the longest number text at the digits shown ("-1,234567891E-100" at 10).
void ConverterWindow::fitValueColumn() {
    const QString widest =
        QStringLiteral("-8,") + QString(digits_ - 1, QLatin1Char('8')) + QStringLiteral("E-888");
    table_->setColumnWidth(ValueColumn, fontMetrics().horizontalAdvance(widest) + 24);
    table_->updateGeometry();
}

void ConverterWindow::showMessage(const QString& text) {
    messageText_->setText(text);
    strips_->setCurrentWidget(text.isEmpty() ? strips_->widget(0) : messageStrip_);
}

void ConverterWindow::copyRow(bool withUnit) {
    const int row = table_->currentRow();
    if (!valuesShown_ || row < 0)
        return;
    QString out = table_->item(row, ValueColumn)->text();
    if (withUnit)
        out += QLatin1Char(' ') + table_->item(row, SymbolColumn)->text();
    QApplication::clipboard()->setText(out);
}

} // namespace mezurix
