// The program's windows, created in their order of start-up and wired to the controller: the main
// window and its controller, the start-up window (which runs the first search), then the about
// window, the two general dialogs, the encoder set-up, the alarm history, the information window,
// the plot settings and the engineering display; the help window and the plots beside them.
#pragma once

#include "main/control/main_controller.h"

#include <memory>

namespace orvex::dialogs {
class AlignmentFeed;
class AlignmentWindow;
} // namespace orvex::dialogs

namespace orvex {

class EncoderSignalPlot;
class FormPlotLabels;
class HelpWindow;
class PositionVelocityGraph;
class SignalStrengthGraph;
class TAboutBoxForm;
class TAlarmHistoryForm;
class TEditDialogForm;
class TEncoderSetupForm;
class TEngineeringDisplay;
class TInfoForm;
class TMainForm;
class TPlotSettingsForm;
class TRadioDialog;
class TStartup;

class ProgramWindows {
public:
    // Creates the main window and its controller (settings loaded, Status and Setup shown, not yet
    // on screen) and the start-up window. `options.showHelp` is replaced by the program's help
    // window.
    explicit ProgramWindows(ControllerOptions options = {});
    ~ProgramWindows();
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    // Shows the main window, searches for the electronics (live mode, or the question that leads to
    // demo mode or a new search) and then creates the other windows.
    void start();

    TMainForm& form() { return *form_; }
    MainController& controller() { return *controller_; }
    TStartup& startup() { return *startup_; }
    HelpWindow& help() { return *help_; }
    // Null before start() has created them.
    TAboutBoxForm* about() { return about_.get(); }
    TRadioDialog* radio() { return radio_.get(); }
    TEncoderSetupForm* encoderSetup() { return encoderSetup_.get(); }
    TAlarmHistoryForm* alarmHistory() { return alarmHistory_.get(); }
    TEditDialogForm* edit() { return edit_.get(); }
    TInfoForm* info() { return info_.get(); }
    TPlotSettingsForm* plotSettings() { return plotSettings_.get(); }
    TEngineeringDisplay* engineering() { return engineering_.get(); }
    dialogs::AlignmentWindow* alignment() { return alignment_.get(); }

private:
    void createPlots();
    void createSecondaryWindows();

    std::unique_ptr<TMainForm> form_;
    std::unique_ptr<HelpWindow> help_;
    std::unique_ptr<MainController> controller_;
    std::unique_ptr<FormPlotLabels> plotLabels_;
    std::unique_ptr<EncoderSignalPlot> encoderPlot_;
    std::unique_ptr<SignalStrengthGraph> strengthGraph_;
    std::unique_ptr<PositionVelocityGraph> positionGraph_;
    // Between the threads and the plots: what the Alignment window reads.
    std::unique_ptr<dialogs::AlignmentFeed> alignmentFeed_;
    std::unique_ptr<TStartup> startup_;
    std::unique_ptr<TAboutBoxForm> about_;
    std::unique_ptr<TRadioDialog> radio_;
    std::unique_ptr<TEncoderSetupForm> encoderSetup_;
    std::unique_ptr<TAlarmHistoryForm> alarmHistory_;
    std::unique_ptr<TEditDialogForm> edit_;
    std::unique_ptr<TInfoForm> info_;
    std::unique_ptr<TPlotSettingsForm> plotSettings_;
    std::unique_ptr<TEngineeringDisplay> engineering_;
    std::unique_ptr<dialogs::AlignmentWindow> alignment_;
};

} // namespace orvex
