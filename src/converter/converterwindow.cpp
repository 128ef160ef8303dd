#include "converterwindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "mezurixicon.h"
#include "numbertext.h"

namespace mezurix {

namespace {

enum Column { ValueColumn, SymbolColumn, NameColumn, ColumnCount };

QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// A table that asks for room to show the longest category and the longest unit name whole.
class ResultTable : public QTableWidget {
public:
    using QTableWidget::QTableWidget;

    int nameWidth = 0;  // of the longest unit name, in pixels

    QSize sizeHint() const override
    {
        std::size_t rows = 0;
        for (Category c : categories())
            rows = std::max(rows, unitsOf(c).size());
        const int height = horizontalHeader()->sizeHint().height()
                           + static_cast<int>(rows) * verticalHeader()->defaultSectionSize()
                           + 2 * frameWidth();
        const int width = columnWidth(ValueColumn) + columnWidth(SymbolColumn) + nameWidth
                          + verticalScrollBar()->sizeHint().width() + 2 * frameWidth();
        return {width, height};
    }
};

} // namespace

ConverterWindow::ConverterWindow(const QLocale& locale, QWidget* parent)
    : QWidget(parent), locale_(locale), separator_(locale.decimalPoint().toStdString())
{
    setWindowTitle(QStringLiteral("MEZURIX - UNITS CONVERSION UTILITY"));
    setWindowIcon(mezurixIcon());

    categoryBox_ = new QComboBox;
    categoryBox_->setObjectName(QStringLiteral("category"));
    for (Category c : categories())
        categoryBox_->addItem(qs(categoryName(c)), static_cast<int>(c));

    valueEdit_ = new QLineEdit(QStringLiteral("1"));
    valueEdit_->setObjectName(QStringLiteral("value"));
    // The box takes as long a text as a line edit can hold; a paste longer than that would
    // be cut, so a text that fills the box is refused rather than converted (showValues).
    valueEdit_->setMaxLength(32767);
    valueEdit_->setClearButtonEnabled(true);
    valueEdit_->setPlaceholderText(tr("Type a number"));
    valueEdit_->setToolTip(tr("The value to convert; %1 or . before the decimals, E for a power of ten")
                               .arg(locale_.decimalPoint()));

    unitBox_ = new QComboBox;
    unitBox_->setObjectName(QStringLiteral("unit"));
    unitBox_->setSizeAdjustPolicy(QComboBox::AdjustToContents);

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

    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->addRow(categoryLabel, categoryBox_);
    form->addRow(valueLabel, valueRow);

    // Below the value, in one place: a note on the category, or instead of it the reason the
    // typed text shows no values. Both have room for two lines, so the table never moves.
    const int iconSize = style()->pixelMetric(QStyle::PM_SmallIconSize);
    auto strip = [&](const char* name, QStyle::StandardPixmap icon, const char* colours, QLabel*& text) {
        auto* w = new QWidget;
        w->setObjectName(QLatin1String(name));
        w->setAttribute(Qt::WA_StyledBackground);
        w->setStyleSheet(QStringLiteral("#%1 { %2 border-radius: 3px; }").arg(QLatin1String(name), QLatin1String(colours)));
        auto* pic = new QLabel;
        pic->setPixmap(style()->standardIcon(icon).pixmap(iconSize));
        text = new QLabel;
        text->setWordWrap(true);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        auto* row = new QHBoxLayout(w);
        row->setContentsMargins(6, 3, 6, 3);
        row->addWidget(pic, 0, Qt::AlignVCenter);
        row->addWidget(text, 1);
        return w;
    };
    QWidget* noteStrip = strip("noteStrip", QStyle::SP_MessageBoxInformation,
                               "background: #eef3f9; border: 1px solid #c9d6e6; color: #34495e;", noteText_);
    messageStrip_ = strip("messageStrip", QStyle::SP_MessageBoxWarning,
                          "background: #fbe9e7; border: 1px solid #e6a29a; color: #8c1d12;", messageText_);
    noteText_->setObjectName(QStringLiteral("note"));
    messageText_->setObjectName(QStringLiteral("message"));
    strips_ = new QStackedWidget;
    strips_->addWidget(noteStrip);
    strips_->addWidget(messageStrip_);
    strips_->setFixedHeight(2 * fontMetrics().lineSpacing() + 10);

    auto* table = new ResultTable(0, ColumnCount);
    QFont bold = font();  // the typed unit's row is bold
    bold.setBold(true);
    const QFontMetrics boldMetrics(bold);
    for (const Unit& u : allUnits())
        table->nameWidth = std::max(table->nameWidth, boldMetrics.horizontalAdvance(qs(u.name)) + 16);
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
    // Wide enough for the longest number text, "-1,234567891E-100", and for "kgf/cm² g".
    table_->setColumnWidth(ValueColumn, fontMetrics().horizontalAdvance(QStringLiteral("-8,888888888E-888")) + 24);
    table_->setColumnWidth(SymbolColumn, fontMetrics().horizontalAdvance(QStringLiteral("kgf/cm² g")) + 24);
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

    auto* hint = new QLabel(tr("Select a row and press %1 to copy its value.")
                                .arg(QKeySequence(QKeySequence::Copy).toString(QKeySequence::NativeText)));
    hint->setForegroundRole(QPalette::PlaceholderText);
    copyButton_ = new QPushButton(tr("Cop&y value"));
    copyButton_->setObjectName(QStringLiteral("copy"));
    copyButton_->setAutoDefault(false);
    auto* closeButton = new QPushButton(tr("Close"));
    closeButton->setAutoDefault(false);
    closeButton->setToolTip(tr("Close the converter (Esc)"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(hint, 1);
    buttons->addWidget(copyButton_);
    buttons->addWidget(closeButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(strips_);
    layout->addWidget(table_, 1);
    layout->addLayout(buttons);

    setTabOrder(categoryBox_, valueEdit_);
    setTabOrder(valueEdit_, unitBox_);
    setTabOrder(unitBox_, table_);
    setTabOrder(table_, copyButton_);
    setTabOrder(copyButton_, closeButton);

    connect(categoryBox_, &QComboBox::currentIndexChanged, this, [this] {
        category_ = static_cast<Category>(categoryBox_->currentData().toInt());
        showCategory();
    });
    connect(unitBox_, &QComboBox::currentIndexChanged, this, &ConverterWindow::showValues);
    connect(valueEdit_, &QLineEdit::textChanged, this, &ConverterWindow::showValues);
    connect(copyValue_, &QAction::triggered, this, [this] { copyRow(false); });
    connect(copyWithUnit_, &QAction::triggered, this, [this] { copyRow(true); });
    connect(copyButton_, &QPushButton::clicked, this, [this] { copyRow(false); });
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    auto* closeByKey = new QAction(this);
    closeByKey->setShortcut(QKeySequence(Qt::Key_Escape));
    addAction(closeByKey);
    connect(closeByKey, &QAction::triggered, this, &QWidget::close);
    connect(table_, &QTableWidget::currentCellChanged, this, [this] {
        copyButton_->setEnabled(valuesShown_ && table_->currentRow() >= 0);
    });

    showCategory();
    valueEdit_->selectAll();
    valueEdit_->setFocus();
}

const Unit& ConverterWindow::typedUnit() const
{
    const auto units = unitsOf(category_);
    const int i = std::clamp(unitBox_->currentIndex(), 0, static_cast<int>(units.size()) - 1);
    return units[static_cast<std::size_t>(i)];
}

QString ConverterWindow::text(double v) const { return qs(formatNumber(v, separator_)); }

// Fills the unit chooser and the rows for the chosen category; the typed text stays.
void ConverterWindow::showCategory()
{
    const auto units = unitsOf(category_);
    {
        const QSignalBlocker block(unitBox_);
        unitBox_->clear();
        for (const Unit& u : units) {
            unitBox_->addItem(qs(u.symbol));
            unitBox_->setItemData(unitBox_->count() - 1, qs(u.name), Qt::ToolTipRole);
        }
        unitBox_->setCurrentIndex(0);
    }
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

QString ConverterWindow::categoryNote() const
{
    switch (category_) {
    case Category::Pressure:
        return tr("Gauge units count from the standard atmosphere, %1 kPa.")
            .arg(text(convert(1, *findUnit("atm"), *findUnit("kPa"))));
    case Category::Temperature: {
        QStringList zeros;
        for (const Unit& u : unitsOf(category_))
            zeros << text(fromBase(0, u)) + QLatin1Char(' ') + qs(u.symbol);
        return tr("Absolute zero: %1.").arg(zeros.join(QStringLiteral(" = ")));
    }
    default:
        return tr("Every factor is its exact definition; values are shown to 10 significant digits.");
    }
}

// Converts the typed text and shows it in every row, or the reason it shows nothing.
void ConverterWindow::showValues()
{
    const Unit& from = typedUnit();
    // A text as long as the box takes may be the cut front of a longer one: never converted.
    const bool overLong = valueEdit_->text().size() >= valueEdit_->maxLength();
    const Conversion c = overLong ? Conversion{Status::NotANumber, {}}
                                  : convertTyped(valueEdit_->text().toStdString(), separator_, from);
    valuesShown_ = c.status == Status::Ok;

    const auto units = unitsOf(category_);
    for (int row = 0; row < table_->rowCount(); ++row) {
        const bool typed = &units[static_cast<std::size_t>(row)] == &from;
        const QString shown = valuesShown_ ? text(c.values[static_cast<std::size_t>(row)]) : QString();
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
        showMessage({});
        break;
    case Status::NotANumber:
        if (overLong) {
            showMessage(tr("Too long to be read: a number of at most %1 characters is converted.")
                            .arg(valueEdit_->maxLength() - 1));
            break;
        }
        showMessage(sep == QLatin1String(".")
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

void ConverterWindow::showMessage(const QString& text)
{
    messageText_->setText(text);
    strips_->setCurrentWidget(text.isEmpty() ? strips_->widget(0) : messageStrip_);
}

void ConverterWindow::copyRow(bool withUnit)
{
    const int row = table_->currentRow();
    if (!valuesShown_ || row < 0)
        return;
    QString out = table_->item(row, ValueColumn)->text();
    if (withUnit)
        out += QLatin1Char(' ') + table_->item(row, SymbolColumn)->text();
    QApplication::clipboard()->setText(out);
}

} // namespace mezurix
