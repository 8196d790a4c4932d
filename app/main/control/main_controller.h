// The controller of the main window: it owns the electronics link, keeps the displays and their view
// states, serves the deferred requests, runs the search, demo and live mode and the shutdown, and
// routes every button and menu item. Its parts, one job each, are the classes below; this class
// holds them together and is what the device commands, the link and the secondary windows see.
// Window thread only.
#pragma once

#include "eval/status/status_evaluator.h"
#include "link/link_controller.h"
#include "link/window_side.h"
#include "main/control/command_host.h"
#include "main/control/controller_state.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

class QWidget;

namespace orvex {

class ConnectionControl;
class DialogHostAdapter;
class DisplaySwitcher;
class FormRouter;
class RequestDispatcher;
class ShutdownControl;
class StatusSink;
class TAboutBoxForm;
class TAlarmHistoryForm;
class TEncoderSetupForm;
class TPlotSettingsForm;
class TStartup;
class ViewActions;
class PlotSettingsHost;
class EncoderSetupHost;
class EngineeringDisplayHost;
class AlarmHistoryKeeper;

struct ControllerOptions {
    // Where the settings files live; empty: installDirectory().
    QString installDirectory;
    // Ends the program once shutdown is complete; empty: QCoreApplication::exit(0).
    std::function<void()> terminate;
    // Opens a help topic ("noOrvex", "contents", "mainwizard"); empty: help is not offered.
    std::function<void(const QString&)> showHelp;
    // Date and time stamped on alarm history lines; empty: now.
    StatusEvaluator::Clock clock;
    // How long shutdown waits for a running thread to end before the link is deleted.
    int shutdownWaitMs = 5000;
    // The wait that shows the found text after an identification (blocking, as the technician
    // expects to read it).
    int foundTextPauseMs = 1000;
};

// The secondary windows, created after the first search.
struct ControllerWindows {
    TAboutBoxForm* about = nullptr;
    TEncoderSetupForm* encoderSetup = nullptr;
    TAlarmHistoryForm* alarmHistory = nullptr;
    TPlotSettingsForm* plotSettings = nullptr;
    QWidget* alignment = nullptr;  // non-modal, beside any display
    CommandDialogs commandDialogs; // radio, edit, info, engineering
};

class MainController : public QObject, public CommandHost, public LinkController {
    Q_OBJECT
public:
    // Construction does what the main window does when it is created: settings loaded, every view
    // state Live, the Status and Setup display set up, the title set. The form must outlive it.
    explicit MainController(TMainForm& form, ControllerOptions options = {});
    ~MainController() override;

    // ---- Wiring -------------------------------------------------------------------------------------
    void setStartupWindow(TStartup* startup);
    void setWindows(const ControllerWindows& windows);
    // Null: the device command controls do nothing.
    void setDeviceCommands(DeviceCommandBodies* commands);
    // The plot drawing the acquisition threads use (null: that display draws nothing).
    void setPlots(EncoderPlot* encoderPlot, StrengthGraph* strengthGraph, PositionGraph* positionGraph);

    // The hosts the secondary windows are created with.
    PlotSettingsHost& plotSettingsHost();
    EncoderSetupHost& encoderSetupHost();
    EngineeringDisplayHost& engineeringDisplayHost();
    AlarmHistoryKeeper& alarmHistoryKeeper();
    // Where the status polling thread hands its samples.
    StatusDisplay& statusDisplay();

    // ---- Start-up, search and modes ----------------------------------------------------------------
    void SearchForElectronics();
    void EnterDemoMode();
    void EnterLiveMode();

    // ---- CommandHost ------------------------------------------------------------------------------
    void PostRequest(ReadWriteRequest request, int delayMs) override;
    bool commandPending() const override { return state_.commandPending; }
    void setCommandPending(bool pending) override { state_.commandPending = pending; }
    ElectronicsLink& link() override { return *link_; }
    MainSettings& settings() override { return state_.settings; }
    const UnitConversion& unitConversion() const override { return state_.conversion; }
    void RecomputeUnitConversion(int interpolationCode) override;
    void SaveSettings() override;
    DataUnits savedUnits(DataSet dataSet) const override;
    void DataSetLoaded(DataSet dataSet) override;
    StatusEvaluator& evaluator() override { return evaluator_; }
    TMainForm& form() override { return form_; }
    const CommandDialogs& dialogs() const override { return windows_.commandDialogs; }
    QString installDirectory() const override { return state_.installDirectory; }
    DisplayMode currentDisplay() const override { return state_.currentDisplay; }
    void setCurrentDisplay(DisplayMode display) override;
    DisplayMode previousDisplay() const override { return state_.previousDisplay; }
    void setPreviousDisplay(DisplayMode display) override { state_.previousDisplay = display; }
    ViewState viewState(DisplayMode display) const override { return state_.views.of(display); }
    void setViewState(DisplayMode display, ViewState state) override { state_.views.set(display, state); }
    bool demoMode() const override { return state_.demoMode; }
    int electronicsType() const override { return state_.electronicsType; }
    void HandleCommunicationError() override;
    void CommonTail() override;
    void ApplyViewState() override;
    void UpdateWindowTitle() override;
    void RebuildCurrentDisplay() override;
    void FormActivate() override;
    void StopAction() override;
    void EnableCommandControls(bool enable) override;

    // ---- LinkController -----------------------------------------------------------------------------
    void ReplayFinished() override;
    void ShowInterpolationAndFrequency(int interpolationCode, int frequencyRegister) override;
    void ShowElapsedTime(float seconds) override;
    void ApplyFileUnits(const QString& units, float unitsPerCount, float interpolationScale) override;

    // ---- For the parts --------------------------------------------------------------------------------
    ControllerState& state() { return state_; }
    const ControllerState& state() const { return state_; }
    ElectronicsLink* linkOrNull() { return link_.get(); }
    const ElectronicsLink* linkOrNull() const { return link_.get(); }
    // Replaces the link (the search); the old one goes first, with its port.
    ElectronicsLink& replaceLink(int portNumber);
    // The link leaves the controller (a search keeps it aside) and may come back with its rings.
    std::unique_ptr<ElectronicsLink> takeLink();
    void restoreLink(std::unique_ptr<ElectronicsLink> link);
    void deleteLink();
    // Waits (processing events) until no thread is alive, at most `milliseconds`; true when none is.
    bool waitUntilIdle(int milliseconds);
    TStartup* startupWindow() { return startup_; }
    const ControllerWindows& windows() const { return windows_; }
    DeviceCommandBodies* deviceCommands() { return commands_; }
    const ControllerOptions& options() const { return options_; }
    RequestDispatcher& dispatcher() { return *dispatcher_; }
    ViewActions& viewActions() { return *viewActions_; }
    DisplaySwitcher& displaySwitcher() { return *switcher_; }
    ConnectionControl& connection() { return *connection_; }
    ShutdownControl& shutdown() { return *shutdown_; }
    // The status evaluation sees the units, factors and gauge geometry in force.
    void refreshStatusInputs();
    // Settings from the files, with the units shown; files that could not be read are reported once.
    void LoadSettings();
    // Shows the alarm lamps out (display and evaluation).
    void ResetAlarmLamps();
    void showHelp(const QString& topic);
    // Plot lengths from the settings to the link.
    void applyPlotLengths();

    // Serves one request (the dispatcher's hand-over).
    void serveRequest(ReadWriteRequest request);

private:
    void connectForm();
    WindowSide windowSide();
    void updateLinkWindowSide();

    TMainForm& form_;
    ControllerOptions options_;
    ControllerState state_;
    StatusEvaluator evaluator_;
    std::unique_ptr<ElectronicsLink> link_;
    TStartup* startup_ = nullptr;
    ControllerWindows windows_;
    DeviceCommandBodies* commands_ = nullptr;
    EncoderPlot* encoderPlot_ = nullptr;
    StrengthGraph* strengthGraph_ = nullptr;
    PositionGraph* positionGraph_ = nullptr;
    bool unreadableSettingsTold_ = false;

    std::unique_ptr<RequestDispatcher> dispatcher_;
    std::unique_ptr<StatusSink> statusSink_;
    std::unique_ptr<DialogHostAdapter> hosts_;
    std::unique_ptr<ViewActions> viewActions_;
    std::unique_ptr<DisplaySwitcher> switcher_;
    std::unique_ptr<ConnectionControl> connection_;
    std::unique_ptr<ShutdownControl> shutdown_;
    std::unique_ptr<FormRouter> router_;
};

} // namespace orvex
