// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/windows/converterlaunch.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <vector>

namespace zephran::ui {

class FRMABOUTME;
class FRMENDME;
class FRMHELP;
class FRMSOURCE;
class FRMSTART;
class ReleaseCurvesWindow;
class VesselWindow;

// Owns every window of the program and walks the user through them: start window,
// PROCEED, main window with its About and help windows and the converter, EXIT, closing
// window, end. A window is "loaded" while it exists; unloading deletes it.
class Navigator : public QObject {
    Q_OBJECT
public:
    explicit Navigator(QObject* parent = nullptr);
    ~Navigator() override;

    // The windows now loaded; null when not.
    FRMSTART* startWindow() const;
    FRMSOURCE* mainWindow() const;
    FRMABOUTME* aboutWindow() const;
    FRMHELP* helpWindow() const;
    FRMENDME* endWindow() const;
    ReleaseCurvesWindow* curvesWindow() const;
    VesselWindow* vesselWindow() const;

    ConverterLaunch& converter() { return converter_; }

    // True once the program has ended (finished() was emitted).
    bool hasEnded() const { return ended_; }

public slots:
    void start();          // load the start window and show it
    void proceed();        // PROCEED: hide the start window, load and show the main window
    void openAbout();      // load the About window if need be, show it, bring it to the front
    void openHelp();       // the same for the help window
    void startConverter(); // start the units converter
    // GRAPH > RELEASE CURVES: load the curves window if need be, draw the main window's
    // accepted inputs, bring it to the front.
    void openCurves(bool withElapsed);
    // GRAPH > VESSEL MODEL...: the same for the vessel model's window.
    void openVessel();
    void exitToEnd();  // the main window's EXIT
    void endProgram(); // the closing window's EXIT, or its close

signals:
    // A window was created with its controls / was deleted; by object name ("FRMHELP").
    void loaded(const QString& window);
    void unloaded(const QString& window);
    // The program is over: the application should quit. Emitted once.
    void finished();

private:
    void startClosed();
    void aboutClosed();
    void helpClosed();
    void curvesClosed();
    void vesselClosed();
    void lastWindowClosed();
    // Forgets the window and deletes it: now, or (when its own code is still running)
    // once control is back in the event loop; then says so.
    template <class Window> void unload(QPointer<Window>& window, bool now);
    // Loads the About or help window if need be, shows it off the taskbar, to the front.
    template <class Window>
    void openSideWindow(QPointer<Window>& window, void (Navigator::*onClosed)());
    void finish();

    QPointer<FRMSTART> start_;
    QPointer<FRMSOURCE> main_;
    QPointer<FRMABOUTME> about_;
    QPointer<FRMHELP> help_;
    QPointer<FRMENDME> end_;
    QPointer<ReleaseCurvesWindow> curves_;
    QPointer<VesselWindow> vessel_;
    // Windows handed to deleteLater; deleted with the navigator if still there.
    std::vector<QPointer<QWidget>> leaving_;
    ConverterLaunch converter_;
    bool ended_ = false;
};

} // namespace zephran::ui
