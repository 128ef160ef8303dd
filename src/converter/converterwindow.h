#pragma once

#include <QLocale>
#include <QWidget>

#include <string>

#include "units.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;

namespace mezurix {

// The converter's one window: category, typed value and its unit at the top, the value in
// every unit of the category below, converted on each keystroke. Numbers are read and shown
// with `locale`'s decimal separator (a point is read too).
class ConverterWindow : public QWidget {
    Q_OBJECT

public:
    explicit ConverterWindow(const QLocale& locale = QLocale::system(), QWidget* parent = nullptr);

private:
    void showCategory();
    void showValues();
    void showMessage(const QString& text);
    void copyRow(bool withUnit);
    const Unit& typedUnit() const;
    QString text(double v) const;
    QString categoryNote() const;

    QLocale locale_;
    std::string separator_;  // the regional decimal separator, UTF-8
    Category category_ = Category::Pressure;

    QComboBox* categoryBox_ = nullptr;
    QLineEdit* valueEdit_ = nullptr;
    QComboBox* unitBox_ = nullptr;
    QStackedWidget* strips_ = nullptr;
    QLabel* noteText_ = nullptr;
    QWidget* messageStrip_ = nullptr;
    QLabel* messageText_ = nullptr;
    QTableWidget* table_ = nullptr;
    QPushButton* copyButton_ = nullptr;
    QAction* copyValue_ = nullptr;
    QAction* copyWithUnit_ = nullptr;
    bool valuesShown_ = false;
};

} // namespace mezurix
