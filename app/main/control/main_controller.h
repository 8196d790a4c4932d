// The controller of the main window: it owns the electronics link, keeps the displays and their view
// states, serves the deferred requests, runs the search, demo and live mode and the shutdown, and
// routes every button and menu item. Its parts, one job each, get what they use through their
// constructors; this class creates and wires them and is what the device commands, the link and
// the secondary windows see. Window thread only.
#pragma once

#include "eval/status/status_evaluator.h"
#include "link/link_controller.h"
#include "link/window_side.h"
#include "main/control/command_host.h"
#include "main/control/controller_state.h"
#include "main/control/controller_windows.h"
#include "main/control/link_holder.h"

#include <QObject>
#include <functional>
#include <memory>

class QWidget;

namespace orvex::dialogs {
class PlotSettingsHost;
class EncoderSetupHost;
class EngineeringDisplayHost;
class AlarmHistoryKeeper;
} // namespace orvex::dialogs

namespace orvex::main {

class ConnectionControl;
class DialogHostAdapter;
class DisplaySwitcher;
class FormRouter;
class RequestDispatcher;
class RequestServer;
class SettingsKeeper;
class ShutdownControl;
class StatusSink;
class TStartup;
class ViewActions;

struct ControllerOptions {
    // Where the settings files live; empty: installDirectory().
    QString installDirectory;
    // Ends the program once shutdown is complete; empty: QCoreApplication::exit(0).
    std::function<void()> terminate;
    // Opens a help topic ("noOrvex", "contents", "mainwizard"); empty: help is not offered.
    std::function<void(const QString&)> showHelp;
    // Date and time stamped on alarm history lines; empty: now.
    status::StatusEvaluator::Clock clock;
    // How long shutdown waits for a running thread to end before the link is deleted.
    int shutdownWaitMs = 5000;
    // The wait that shows the found text after an identification (blocking, as the technician
    // expects to read it).
    int foundTextPauseMs = 1000;
};

// Creates the device commands with the controller as their host.
using DeviceCommandsFactory = std::function<std::unique_ptr<DeviceCommandBodies>(CommandHost& host)>;

class MainController : public QObject, public CommandHost, public link::LinkController {
    Q_OBJECT
public:
    // Construction does what the main window does when it is created: settings loaded, every view
    // state Live, the Status and Setup display set up, the title set. The form must outlive it.
    // The device commands are made at once and live as long as the controller.
    MainController(TMainForm& form, const DeviceCommandsFactory& makeDeviceCommands,
                   ControllerOptions options = {});
    ~MainController() override;

    // ---- Wiring -------------------------------------------------------------------------------------
    void setStartupWindow(TStartup* startup);
    void setWindows(const ControllerWindows& windows);
    // The plot drawing the acquisition threads use (null: that display draws nothing).
    void setPlots(link::EncoderPlot* encoderPlot, link::StrengthGraph* strengthGraph,
                  link::PositionGraph* positionGraph);
    // What the status polling thread reports to, in place of statusDisplay() (which it must pass
    // every call on to); null: statusDisplay() itself.
    void setStatusTap(link::StatusDisplay* tap);

    // The hosts the secondary windows are created with.
    dialogs::PlotSettingsHost& plotSettingsHost();
    dialogs::EncoderSetupHost& encoderSetupHost();
    dialogs::EngineeringDisplayHost& engineeringDisplayHost();
    dialogs::AlarmHistoryKeeper& alarmHistoryKeeper();
    // Where the status polling thread hands its samples.
    link::StatusDisplay& statusDisplay();

    // ---- Start-up, search and modes ----------------------------------------------------------------
    void SearchForElectronics();
    void EnterDemoMode();
    void EnterLiveMode();

    // ---- CommandHost ------------------------------------------------------------------------------
    void PostRequest(ReadWriteRequest request, int delayMs) override;
    bool commandPending() const override { return state_.commandPending; }
    void setCommandPending(bool pending) override { state_.commandPending = pending; }
    link::ElectronicsLink& link() override { return *link_.get(); }
    core::MainSettings& settings() override { return state_.settings; }
    const core::UnitConversion& unitConversion() const override { return state_.conversion; }
    void RecomputeUnitConversion(int interpolationCode) override;
    void SaveSettings() override;
    DataUnits savedUnits(link::DataSet dataSet) const override;
    void DataSetLoaded(link::DataSet dataSet) override;
    status::StatusEvaluator& evaluator() override { return evaluator_; }
    TMainForm& form() override { return form_; }
    const CommandDialogs& dialogs() const override { return windows_.commandDialogs; }
    QString installDirectory() const override { return state_.installDirectory; }
    QStringList alarmHistoryLines() const override { return state_.alarmHistory.lines(); }
    core::DisplayMode currentDisplay() const override { return state_.currentDisplay; }
    void setCurrentDisplay(core::DisplayMode display) override;
    core::DisplayMode previousDisplay() const override { return state_.previousDisplay; }
    void setPreviousDisplay(core::DisplayMode display) override { state_.previousDisplay = display; }
    link::ViewState viewState(core::DisplayMode display) const override { return state_.views.of(display); }
    void setViewState(core::DisplayMode display, link::ViewState state) override {
        state_.views.set(display, state);
    }
    bool demoMode() const override { return state_.demoMode; }
    ze70::ElectronicsType electronicsType() const override { return state_.electronicsType; }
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

    // ---- For the program assembly and its tests ------------------------------------------------------
    ControllerState& state() { return state_; }
    const ControllerState& state() const { return state_; }
    link::ElectronicsLink* linkOrNull() { return link_.get(); }
    const link::ElectronicsLink* linkOrNull() const { return link_.get(); }
    void deleteLink() { link_.reset(); }
    RequestDispatcher& dispatcher() { return *dispatcher_; }
    // Never null.
    DeviceCommandBodies* deviceCommands() { return commands_.get(); }

private:
    void connectForm();
    link::WindowSide windowSide();

    TMainForm& form_;
    ControllerOptions options_;
    ControllerState state_;
    status::StatusEvaluator evaluator_;
    LinkHolder link_;
    ControllerWindows windows_;
    link::StatusDisplay* statusTap_ = nullptr;
    link::EncoderPlot* encoderPlot_ = nullptr;
    link::StrengthGraph* strengthGraph_ = nullptr;
    link::PositionGraph* positionGraph_ = nullptr;

    std::unique_ptr<SettingsKeeper> settings_;
    std::unique_ptr<StatusSink> statusSink_;
    std::unique_ptr<RequestDispatcher> dispatcher_;
    std::unique_ptr<ViewActions> viewActions_;
    std::unique_ptr<DisplaySwitcher> switcher_;
    std::unique_ptr<ConnectionControl> connection_;
    std::unique_ptr<ShutdownControl> shutdown_;
    std::unique_ptr<DeviceCommandBodies> commands_;
    std::unique_ptr<RequestServer> requestServer_;
    std::unique_ptr<DialogHostAdapter> hosts_;
    std::unique_ptr<FormRouter> router_;
};

} // namespace orvex::main
