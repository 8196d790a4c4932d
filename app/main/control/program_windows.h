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

namespace orvex::plot {
class EncoderSignalPlot;
class PositionVelocityGraph;
class SignalStrengthGraph;
} // namespace orvex::plot

namespace orvex::dialogs {
class TAboutBoxForm;
class TAlarmHistoryForm;
class TEditDialogForm;
class TEncoderSetupForm;
class TEngineeringDisplay;
class TInfoForm;
class TPlotSettingsForm;
class TRadioDialog;
} // namespace orvex::dialogs

namespace orvex::main {

class FormPlotLabels;
class HelpWindow;
class TMainForm;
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
    dialogs::TAboutBoxForm* about() { return about_.get(); }
    dialogs::TRadioDialog* radio() { return radio_.get(); }
    dialogs::TEncoderSetupForm* encoderSetup() { return encoderSetup_.get(); }
    dialogs::TAlarmHistoryForm* alarmHistory() { return alarmHistory_.get(); }
    dialogs::TEditDialogForm* edit() { return edit_.get(); }
    dialogs::TInfoForm* info() { return info_.get(); }
    dialogs::TPlotSettingsForm* plotSettings() { return plotSettings_.get(); }
    dialogs::TEngineeringDisplay* engineering() { return engineering_.get(); }
    dialogs::AlignmentWindow* alignment() { return alignment_.get(); }

private:
    void createPlots();
    void createSecondaryWindows();

    std::unique_ptr<TMainForm> form_;
    std::unique_ptr<HelpWindow> help_;
    std::unique_ptr<MainController> controller_;
    std::unique_ptr<FormPlotLabels> plotLabels_;
    std::unique_ptr<plot::EncoderSignalPlot> encoderPlot_;
    std::unique_ptr<plot::SignalStrengthGraph> strengthGraph_;
    std::unique_ptr<plot::PositionVelocityGraph> positionGraph_;
    // Between the threads and the plots: what the Alignment window reads.
    std::unique_ptr<dialogs::AlignmentFeed> alignmentFeed_;
    std::unique_ptr<TStartup> startup_;
    std::unique_ptr<dialogs::TAboutBoxForm> about_;
    std::unique_ptr<dialogs::TRadioDialog> radio_;
    std::unique_ptr<dialogs::TEncoderSetupForm> encoderSetup_;
    std::unique_ptr<dialogs::TAlarmHistoryForm> alarmHistory_;
    std::unique_ptr<dialogs::TEditDialogForm> edit_;
    std::unique_ptr<dialogs::TInfoForm> info_;
    std::unique_ptr<dialogs::TPlotSettingsForm> plotSettings_;
    std::unique_ptr<dialogs::TEngineeringDisplay> engineering_;
    std::unique_ptr<dialogs::AlignmentWindow> alignment_;
};

} // namespace orvex::main
