// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QWidget>

#include <string>
#include <vector>

#include "converter/units.h"

class QAction;
class QComboBox;
class QFormLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTableWidget;

namespace mezurix {

// The converter's one window: a filter that finds a unit in any category by typing, category,
// typed value and its unit at the top (and the gas's molecular weight for standard gas
// volumes), the value in every unit of the category below, converted on each keystroke.
// Numbers are read and shown with `locale`'s decimal separator (a point is read too).
//
// The last category, unit, value, molecular weight and the number of significant digits are
// kept in the user's settings (the file ZEPHRAN/MEZURIX.conf of the user's configuration
// folder, as QSettings names it for organisation "ZEPHRAN", application "MEZURIX") and come
// back at the next start. Settings are read only from a regular file; the window says when
// they are not read or cannot be saved.
class ConverterWindow : public QWidget {
    Q_OBJECT

public:
    explicit ConverterWindow(const QLocale& locale = QLocale::system(), QWidget* parent = nullptr);

    // Units whose id, symbol or name holds `filter` (any case; "m2" finds "m²"), best first:
    // a whole symbol, id or ZEPHRAN spelling of it ("Kg/Sec", "MT3"), then one that starts
    // with it, then one that holds it, then a name that holds it; table order within each.
    static std::vector<const Unit*> matchingUnits(const QString& filter);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The steps of building the window, in this order.
    void buildForm();
    void buildStrips();
    void buildTable();
    QHBoxLayout* buildButtonRow();
    void layOut(QHBoxLayout* buttons);
    void connectControls();

    void fillUnitBox();
    void fillTable();
    void chooseUnit(const Unit& u);
    void applyFilter();
    void showValues();
    void showMessage(const QString& text);
    void copyRow(bool withUnit);
    void escape();
    bool settingsFileUsable();
    void restore();
    void remember();
    void showSettingsMessage(const QString& text);
    void fitValueColumn();
    const Unit& typedUnit() const;
    QString text(double v) const;
    QString exact(double v) const; // to the most digits shown: for the fixed numbers of notes
    QString categoryNote() const;

    QLocale locale_;
    std::string separator_; // the regional decimal separator, UTF-8
    Category category_ = Category::Pressure;
    const Unit* unit_ = nullptr; // the typed value's unit
    int digits_ = 10;            // significant digits shown
    bool filterMatches_ = true;

    QLineEdit* filterEdit_ = nullptr;
    QComboBox* categoryBox_ = nullptr;
    QLineEdit* valueEdit_ = nullptr;
    QComboBox* unitBox_ = nullptr;
    QFormLayout* form_ = nullptr;
    QLineEdit* molecularWeightEdit_ = nullptr;
    QSpinBox* digitsBox_ = nullptr;
    QStackedWidget* strips_ = nullptr;
    QLabel* noteText_ = nullptr;
    QWidget* messageStrip_ = nullptr;
    QLabel* messageText_ = nullptr;
    QLabel* settingsMessage_ = nullptr;
    QTableWidget* table_ = nullptr;
    QPushButton* copyButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
    QAction* copyValue_ = nullptr;
    QAction* copyWithUnit_ = nullptr;
    bool valuesShown_ = false;
    bool settingsUsable_ = true; // false once the settings file is found not to be a regular file
};

} // namespace mezurix
