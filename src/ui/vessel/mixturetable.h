// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <string>
#include <vector>

class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace zephran::ui {

// The mixture of the VESSEL MODEL form as a table: one row a gas, a name of the gas table and
// its mole fraction, typed with the regional decimal separator as every number of the form,
// rows added and removed with the buttons beside them. Its text is the mixture as the vessel
// model reads it ("methane:0.91,ethane:0.09", vesselform.h) and it checks nothing itself: the
// form's reading of that text names what is wrong under the table. A text it cannot split
// into rows of the table's names (a name not in it) keeps its pieces, so that the message
// names them as they were typed.
class MixtureTable : public QWidget {
    Q_OBJECT
public:
    MixtureTable(const QStringList& names, std::string decimalSeparator, QWidget* parent = nullptr);

    QString text() const;
    // Rows for the text; a row of the first name with no fraction for an empty text. Emits
    // nothing.
    void setText(const QString& text);

    int rowCount() const { return static_cast<int>(rows_.size()); }
    QComboBox* nameBox(int row) const { return rows_.at(row).name; }
    QLineEdit* fractionEdit(int row) const { return rows_.at(row).fraction; }
    QPushButton* addButton() const { return add_; }
    QToolButton* removeButton(int row) const { return rows_.at(row).remove; }

    // The most rows the table takes: more than the mixtures of a blowdown study have.
    static constexpr int MOSTROWS = 12;

signals:
    void changed(); // a row's name or fraction typed, a row added or removed

protected:
    void changeEvent(QEvent* event) override;

private:
    struct Row {
        QComboBox* name = nullptr;
        QLineEdit* fraction = nullptr;
        QToolButton* remove = nullptr;
        std::array<QWidget*, 3> cells() const; // by column
    };
    void addRow(const QString& name, const QString& fraction);
    void removeRow(int row);
    void relabel();
    void enableAdd(); // while there is room for one more row

    QStringList names_;
    std::string separator_;
    QGridLayout* grid_ = nullptr;
    QPushButton* add_ = nullptr;
    std::vector<Row> rows_;
    bool filling_ = false;
};

} // namespace zephran::ui
