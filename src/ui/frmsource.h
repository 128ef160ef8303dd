#pragma once

#include "calcstate.h"
#include "commands.h"
#include "mainwindow.h"

#include <QMainWindow>

namespace zephran::ui {

// The main window: seven input boxes, the results panel, the command buttons, the
// depressurisation display and the menus. It owns the one CALCSTATE.
class FRMSOURCE : public QMainWindow, public zephran::MainWindow {
    Q_OBJECT
public:
    explicit FRMSOURCE(QWidget* parent = nullptr);
    ~FRMSOURCE() override;

    CALCSTATE& calcState() { return state_; }

    // zephran::MainWindow
    std::string boxText(Box box) const override;
    void setBoxText(Box box, const std::string& text) override;
    void focusBox(Box box) override;
    void messageBox(const std::string& text, const std::string& title, MsgIcon icon) override;
    void setWindowCaption(const std::string& caption) override;
    void setLabel10Caption(const std::string& caption) override;
    void setDisplayCaption(Display button, const std::string& caption) override;
    float barMax() const override;
    float barMin() const override;
    void setBarMax(float max) override;
    void setBarMin(float min) override;
    void setBarValue(float value) override;
    void redrawNow() override;
    std::string decimalSeparator() const override;

signals:
    // Menu and EXIT requests; the navigator acts on them (it owns the other windows).
    void helpRequested();      // SOURCE > ZEPHRAN, Ctrl+M
    void aboutRequested();     // ABOUT
    void converterRequested(); // UNITS > UNITS CONVERSION UTILITY, Ctrl+C
    void exitRequested();      // EXIT button, SOURCE > EXIT, Ctrl+X, title-bar close

private:
    CALCSTATE state_;
};

} // namespace zephran::ui
