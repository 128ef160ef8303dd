// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/calcstate.h"
#include "model/inputs.h"
#include "output/commands/commands.h"
#include "output/commands/commandwindow.h"

#include <QMainWindow>
#include <QString>

#include <array>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;

namespace zephran::ui {

class GraphicalButton;

// The main window: seven input boxes, the results panel, the command buttons, the
// depressurisation display and the menus. It owns the one CALCSTATE.
//
// The controls keep their design size and place in the top-left corner of the client
// area; they stand on a fixed canvas of 11880 x 8625 twips, and the rest of the maximised
// window is plain background.
class FRMSOURCE : public QMainWindow, public zephran::CommandWindow {
    Q_OBJECT
public:
    explicit FRMSOURCE(QWidget* parent = nullptr);
    ~FRMSOURCE() override;

    CALCSTATE& calcState() { return state_; }
    // The seven input texts as they stand in their boxes, with the regional decimal separator.
    zephran::TypedInputs typedInputs() const;

    // The progress bar runs on integers: PB1 spans 0..BARSCALE over [barMin(), barMax()].
    static constexpr int BARSCALE = 1000000;
    float barValue() const { return barValue_; }
    // GRAPH > VESSEL MODEL... as chosen from the menu: the inputs checked, and the vessel
    // model's window opened or given them.
    void triggerVesselModel();

    // Where DETAILED REPORT writes ZEPHRANRESULTS.TXT: the program's own directory unless
    // set otherwise (an empty text restores that). When no file can be made there, the
    // report goes to the user's documents folder instead (see reportplace.h).
    void setReportDirectory(const QString& directory) { reportDirectory_ = directory; }

    // The pace of the DEPRESS. RATE display beyond its busy count; {0, 0} plays at the
    // speed of the count alone.
    void setDisplayPace(const DisplayPace& pace) { pace_ = pace; }
    const DisplayPace& displayPace() const { return pace_; }

    // zephran::CommandWindow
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
    // GRAPH > RELEASE CURVES, Ctrl+G, once the inputs were accepted: the curves of
    // calcState(), with a marker at the elapsed time when `withElapsed`.
    void curvesRequested(bool withElapsed);
    // GRAPH > VESSEL MODEL..., Ctrl+Shift+G, once the inputs were accepted as for RELEASE
    // CURVES: the vessel model beside the fixed model of calcState().
    void vesselRequested();
    // RESULTS has accepted the inputs and shown its figures: calcState() is theirs.
    void resultsShown();
    // The text of an input box the models read (all but the elapsed time) has changed.
    void inputsEdited();
    void exitRequested(); // EXIT button, SOURCE > EXIT, Ctrl+X, title-bar close

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildInputArea();
    void buildResultsFrame();
    void buildCommandFrame();
    void buildDisplayFrame();
    void buildMenus();
    void buildTabOrder();

    void runResults();
    void runDetailedReport();
    void runDepressRate();
    void runReleaseCurves();
    void runVesselModel();
    void clearWindow();

    QLineEdit* box(Box b) const { return boxes_[static_cast<std::size_t>(b)]; }
    QLineEdit* makeBox(QWidget* parent, Box b, const QRect& geometry);
    QLabel* makeLabel(QWidget* parent, const char* name, const QString& caption,
                      const QRect& geometry);
    void showBarPosition();
    void holdDesignSize();

    CALCSTATE state_;
    QString reportDirectory_;
    DisplayPace pace_;
    float barMax_ = 100;
    float barMin_ = 0;
    float barValue_ = 0;
    QSize designSize_;

    QWidget* canvas_ = nullptr;
    std::array<QLineEdit*, BOXCOUNT + 1> boxes_{}; // by Box, Text1..Text13; slot 0 unused
    QLabel* Label10 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QPushButton* CMDRESULTS = nullptr;
    // DEPRESS. RATE: plays the release on the display buttons (the GRAPH menu is MNUGRAPH).
    QPushButton* CMDGRAPH = nullptr;
    QPushButton* CMDCLEAR = nullptr;
    QPushButton* CMDDETAIL = nullptr;
    QPushButton* CMDEXIT = nullptr;
    GraphicalButton* Cmdtime = nullptr;
    GraphicalButton* Cmdpressure = nullptr;
    QPushButton* CMDTEMP = nullptr;
    QProgressBar* PB1 = nullptr;
    QMenu* MNUSOURCE = nullptr;
    QMenu* MNUUNITS = nullptr;
    QMenu* MNUGRAPH = nullptr;
    QAction* releaseCurvesAction = nullptr;
    QAction* vesselModelAction = nullptr;
    QAction* MNUZEPHRAN = nullptr;
    QAction* MNUEXIT = nullptr;
    QAction* MNUUNITSCONVERSION = nullptr;
    QAction* MNUABOUT = nullptr;
};

} // namespace zephran::ui
