// Switching between the displays: to a plot display, back to Status and Setup, into and out of the
// engineering display; building the current display again; the window's activation handler; the
// plot-type selector and the plot settings the plot settings window hands over.
#pragma once

#include "core/display_mode.h"

#include <QTimer>

namespace orvex::status {
class StatusEvaluator;
} // namespace orvex::status

namespace orvex::dialogs {
struct PlotSettingsEntry;
} // namespace orvex::dialogs

namespace orvex::main {

class LinkHolder;
class RequestDispatcher;
class SettingsKeeper;
class TMainForm;
class ViewActions;
struct ControllerState;
struct ControllerWindows;

class DisplaySwitcher {
public:
    // `windows`: the engineering display among them (none before the first search). `evaluator`:
    // the Status and Setup display starts without a stale index mark.
    DisplaySwitcher(ControllerState& state, TMainForm& form, LinkHolder& link, RequestDispatcher& requests,
                    ViewActions& viewActions, SettingsKeeper& settings, status::StatusEvaluator& evaluator,
                    const ControllerWindows& windows);

    // The current display; also tells the window what it paints around the components.
    void setCurrentDisplay(core::DisplayMode display);

    // EncoderSignalButton, SignalStrengthButton, PositionButton and the View items: posts the switch.
    void SwitchToPlot(core::DisplayMode target);
    void ServeSwitchToPlot();
    // "Back To Main" and View > "&Status and Setup": posts ShowStatusAndSetup.
    void BackToMain();
    void ServeBackToMain();

    // View > "Engineering &Display": posts OpenEngineering.
    void OpenEngineering();
    void ServeOpenEngineering();
    // The engineering display window became active: the menus but Help are locked while it is open.
    void EngineeringActivated();
    // The engineering display window was closed: the previous display returns.
    void EngineeringClosed();
    void ServeCloseEngineering();
    // Closes the engineering display when it is open, as its title bar would.
    void CloseEngineeringDisplay();

    // The plot settings window's Apply: stored and posted.
    void PostPlotSettings(const dialogs::PlotSettingsEntry& entry);
    void ServeApplyPlotSettings();

    // PlotTypeGroup.
    void PlotTypeClicked(int index);

    // The set-up of the current display (none for the engineering display), a repaint, and the grid.
    void RebuildCurrentDisplay();
    void ShowStatusAndSetupDisplay();
    void FormActivate();

    // Re-enables the command controls 200 ms after a display switch was served.
    QTimer ButtonTimer;

private:
    void setUpPlotDisplay(core::DisplayMode display);
    void drawGrid(core::DisplayMode display);

    ControllerState& state_;
    TMainForm& form_;
    LinkHolder& link_;
    RequestDispatcher& requests_;
    ViewActions& viewActions_;
    SettingsKeeper& settings_;
    status::StatusEvaluator& evaluator_;
    const ControllerWindows& windows_;
};

} // namespace orvex::main
