// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/vessel/mixturetable.h"

#include "output/vesselview/vesselform.h"
#include "ui/widgets/qttext.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace zephran::ui {

MixtureTable::MixtureTable(const QStringList& names, std::string decimalSeparator, QWidget* parent)
    : QWidget(parent), names_(names), separator_(std::move(decimalSeparator)) {
    setObjectName("mixture");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    grid_ = new QGridLayout;
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setHorizontalSpacing(4);
    grid_->setVerticalSpacing(2);
    auto* gasHead = new QLabel("Gas", this);
    auto* fractionHead = new QLabel("Mole fraction", this);
    grid_->addWidget(gasHead, 0, 0);
    grid_->addWidget(fractionHead, 0, 1);
    grid_->setColumnStretch(0, 3);
    grid_->setColumnStretch(1, 2);
    column->addLayout(grid_);
    // No key of its own: the form's letters are taken, and Tab reaches it after the rows.
    add_ = new QPushButton("Add gas", this);
    add_->setObjectName("mixtureAdd");
    add_->setAutoDefault(false);
    add_->setToolTip("Adds a row for one more gas of the mixture");
    column->addWidget(add_, 0, Qt::AlignLeft);
    connect(add_, &QPushButton::clicked, this, [this] {
        // The first name not yet in the table, so that a new row is not a second of the same.
        QString next = names_.value(0);
        for (const QString& n : names_) {
            const bool used = std::any_of(rows_.begin(), rows_.end(), [&n](const Row& r) {
                return r.name->currentText() == n;
            });
            if (!used) {
                next = n;
                break;
            }
        }
        addRow(next, QString());
        rows_.back().fraction->setFocus();
        emit changed();
    });
    setText(QString());
}

std::array<QWidget*, 3> MixtureTable::Row::cells() const { return {name, fraction, remove}; }

QString MixtureTable::text() const {
    std::vector<MixtureRow> rows;
    for (const Row& r : rows_)
        rows.push_back({toUtf8(r.name->currentText()), toUtf8(r.fraction->text())});
    return fromUtf8(mixtureText(rows, separator_));
}

void MixtureTable::setText(const QString& text) {
    filling_ = true;
    while (!rows_.empty())
        removeRow(static_cast<int>(rows_.size()) - 1);
    for (const MixtureRow& r : mixtureRows(toUtf8(text), separator_)) {
        if (static_cast<int>(rows_.size()) == MOSTROWS)
            break;
        addRow(fromUtf8(r.name), fromUtf8(r.fraction));
    }
    if (rows_.empty())
        addRow(names_.value(0), QString());
    filling_ = false;
}

void MixtureTable::addRow(const QString& name, const QString& fraction) {
    Row r;
    r.name = new QComboBox(this);
    r.name->addItems(names_);
    if (!names_.contains(name) && !name.isEmpty())
        r.name->addItem(name); // kept as typed: the form names it as unknown
    r.name->setCurrentText(name.isEmpty() ? names_.value(0) : name);
    r.fraction = new QLineEdit(fraction, this);
    r.fraction->setMaxLength(40);
    r.fraction->setPlaceholderText("0 to 1");
    r.remove = new QToolButton(this);
    r.remove->setText(QString::fromUtf8("\u2212")); // minus sign
    r.remove->setAutoRaise(true);
    const std::array<QWidget*, 3> cells = r.cells();
    for (int column = 0; column < 3; ++column) {
        grid_->addWidget(cells[column], static_cast<int>(rows_.size()) + 1, column);
        // Shown now, not on the layout's next turn, so that a new row can take the focus at
        // once.
        cells[column]->show();
    }
    // Tab goes along the row, then to the next row, then to the add button.
    QWidget* before = rows_.empty() ? nullptr : rows_.back().remove;
    if (before)
        setTabOrder(before, r.name);
    setTabOrder(r.name, r.fraction);
    setTabOrder(r.fraction, r.remove);
    setTabOrder(r.remove, add_);
    connect(r.name, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_)
            emit changed();
    });
    connect(r.fraction, &QLineEdit::textChanged, this, [this] {
        if (!filling_)
            emit changed();
    });
    QToolButton* remove = r.remove;
    connect(remove, &QToolButton::clicked, this, [this, remove] {
        std::size_t at = 0;
        while (at < rows_.size() && rows_[at].remove != remove)
            ++at;
        if (at == rows_.size())
            return;
        removeRow(static_cast<int>(at));
        if (rows_.empty())
            addRow(names_.value(0), QString());
        // Focus stays in the table: on the row that took the removed one's place, or the
        // last row when the last was removed.
        rows_[std::min(at, rows_.size() - 1)].fraction->setFocus();
        emit changed();
    });
    rows_.push_back(r);
    relabel();
}

void MixtureTable::removeRow(int row) {
    Row r = rows_.at(static_cast<std::size_t>(row));
    rows_.erase(rows_.begin() + row);
    for (QWidget* w : r.cells()) {
        grid_->removeWidget(w);
        w->hide();
        w->deleteLater();
    }
    // The rows below move up a line of the grid.
    for (std::size_t i = static_cast<std::size_t>(row); i < rows_.size(); ++i) {
        const std::array<QWidget*, 3> cells = rows_[i].cells();
        for (int column = 0; column < 3; ++column) {
            grid_->removeWidget(cells[column]);
            grid_->addWidget(cells[column], static_cast<int>(i) + 1, column);
        }
    }
    relabel();
}

void MixtureTable::relabel() {
    // A screen reader names each field by its row.
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const QString n = QString::number(i + 1);
        rows_[i].name->setObjectName("mixtureGas" + n);
        rows_[i].name->setAccessibleName("Gas " + n + " of the mixture");
        rows_[i].fraction->setObjectName("mixtureFraction" + n);
        rows_[i].fraction->setAccessibleName("Mole fraction of gas " + n);
        rows_[i].remove->setObjectName("mixtureRemove" + n);
        rows_[i].remove->setAccessibleName("Remove gas " + n);
        rows_[i].remove->setToolTip("Removes gas " + n + " from the mixture");
    }
    enableAdd();
    // The form's label for the table takes the focus to its first row.
    if (!rows_.empty())
        setFocusProxy(rows_.front().name);
}

void MixtureTable::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange)
        enableAdd();
    QWidget::changeEvent(event);
}

void MixtureTable::enableAdd() {
    add_->setEnabled(static_cast<int>(rows_.size()) < MOSTROWS && isEnabled());
}

} // namespace zephran::ui
