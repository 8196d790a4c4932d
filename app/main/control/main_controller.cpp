/*
 * Builds the parts of the main window's controller, connects the form's signals to them and passes
 * the calls of the device commands and the link on to the part that does the work. The parts are
 * handed the same state and link holder, through which a change made by one reaches the others. A
 * form command goes to the router; a posted request goes to the dispatcher, which gives it back
 * through a hook to the request server. Plots, status tap and secondary windows arrive after
 * construction, and each of their setters renews the window side that links report to.
 */
#include "main/control/main_controller.h"

#include "core/install_directory.h"
#include "core/number_format.h"
#include "core/settings_files.h"
#include "dialogs/engineering_display.h"
#include "dialogs/message_box.h"
#include "eval/status/interpolation_frequency.h"
#include "link/electronics_link.h"
#include "main/control/connection_control.h"
#include "main/control/dialog_host_adapter.h"
#include "main/control/display_switcher.h"
#include "main/control/form_router.h"
#include "main/control/held_data.h"
#include "main/control/interpolation_readout.h"
#include "main/control/request_dispatcher.h"
#include "main/control/request_server.h"
#include "main/control/settings_keeper.h"
#include "main/control/shutdown_control.h"
#include "main/control/status_sink.h"
#include "main/control/view_actions.h"
#include "main/main_form.h"

#include <QLocale>

namespace orvex::main {

// The evaluator takes the clock from options_, because the parameter has been moved from by then.
// This relies on options_ being declared before evaluator_ in the class, as members are
// initialized in that order.
MainController::MainController(TMainForm& form, const DeviceCommandsFactory& makeDeviceCommands,
                               ControllerOptions options)
    : form_(form), options_(std::move(options)), evaluator_(options_.clock, QLocale::system()) {
    state_.installDirectory =
        options_.installDirectory.isEmpty() ? core::installDirectory() : options_.installDirectory;

    // The parts, each created after those it uses.
    settings_ = std::make_unique<SettingsKeeper>(state_, form_, evaluator_);
    statusSink_ = std::make_unique<StatusSink>(state_.alarmHistory, form_, evaluator_);
    // Needs statusSink_, which is the status target while no tap is set. The plots and the
    // engineering display are still null here and follow through the setters.
    link_.setWindowSide(windowSide());
    // The hooks capture this and look up the members only when called. The third one needs that:
    // requestServer_ is created further down, since it uses parts that need the dispatcher
    // themselves. No request may be served before the constructor has got that far.
    dispatcher_ = std::make_unique<RequestDispatcher>(RequestDispatcher::Hooks{
        [this] { link_.requestStop(); },
        [this] { return state_.searching || state_.shuttingDown || link_.isAcquiring(); },
        [this](ReadWriteRequest request) { requestServer_->serve(request); }});
    viewActions_ = std::make_unique<ViewActions>(state_, form_, link_, *dispatcher_, *statusSink_);
    switcher_ = std::make_unique<DisplaySwitcher>(state_, form_, link_, *dispatcher_, *viewActions_,
                                                  *settings_, evaluator_, windows_);
    connection_ = std::make_unique<ConnectionControl>(
        state_, form_, link_, *dispatcher_, evaluator_, *settings_, *viewActions_, *switcher_,
        ConnectionControl::Options{options_.showHelp, options_.foundTextPauseMs});
    shutdown_ = std::make_unique<ShutdownControl>(
        state_, form_, link_, *settings_, *switcher_,
        ShutdownControl::Options{options_.shutdownWaitMs, options_.terminate});
    // The factory receives a controller that is not complete: requestServer_, hosts_ and router_
    // are still null and the settings are not loaded yet. It may keep the host reference, but
    // calls that depend on these have to wait.
    commands_ = makeDeviceCommands(*this);
    requestServer_ =
        std::make_unique<RequestServer>(state_, *commands_, *connection_, *switcher_, *viewActions_);
    hosts_ = std::make_unique<DialogHostAdapter>(state_, link_, *settings_, *switcher_, *commands_);
    router_ = std::make_unique<FormRouter>(state_, form_, *viewActions_, *switcher_, *connection_,
                                           *statusSink_, *commands_, windows_, options_.showHelp);

    // What the main window does when it is created.
    settings_->LoadSettings();
    state_.views.setAll(link::ViewState::Live);
    switcher_->setCurrentDisplay(core::DisplayMode::StatusAndSetup);
    switcher_->ShowStatusAndSetupDisplay();
    state_.demoMode = false;
    viewActions_->UpdateWindowTitle();
    // Connected last, so a click, an activation or a close request finds every part in place and
    // the first display set up.
    connectForm();
}

// Left to themselves, the members would go in reverse order of declaration, and the status sink
// and the other parts would be gone before the link that still reports to them.
MainController::~MainController() {
    // The link's threads report to this controller: they go first.
    link_.reset();
}

void MainController::connectForm() {
    form_.setInterceptClose(true);
    // With this as the context object, Qt drops the connections when the controller is destroyed;
    // the form lives longer and could still emit.
    connect(&form_, &TMainForm::commandTriggered, this,
            [this](FormCommand command) { router_->route(command); });
    connect(&form_, &TMainForm::plotTypeClicked, this,
            [this](int index) { switcher_->PlotTypeClicked(index); });
    connect(&form_, &TMainForm::formActivated, this, [this] {
        // Waiting for a thread processes window events, so an activation can arrive in the middle
        // of the shutdown; it must not bring the display back to work then.
        if (!state_.shuttingDown) {
            FormActivate();
        }
    });
    connect(&form_, &TMainForm::closeRequested, this, [this] { shutdown_->CloseAll(); });
}

// ---- Wiring ------------------------------------------------------------------------------------------

void MainController::setStartupWindow(TStartup* startup) {
    connection_->setStartupWindow(startup);
    shutdown_->setStartupWindow(startup);
}

void MainController::setWindows(const ControllerWindows& windows) {
    windows_ = windows;
    // The engineering display is part of the window side. A link that the search has already made
    // gets it here, later links when they are created.
    link_.setWindowSide(windowSide());
}

void MainController::setPlots(link::EncoderPlot* encoderPlot, link::StrengthGraph* strengthGraph,
                              link::PositionGraph* positionGraph) {
    encoderPlot_ = encoderPlot;
    strengthGraph_ = strengthGraph;
    positionGraph_ = positionGraph;
    link_.setWindowSide(windowSide());
}

void MainController::setStatusTap(link::StatusDisplay* tap) {
    statusTap_ = tap;
    link_.setWindowSide(windowSide());
}

// One adapter stands behind three of the host interfaces, and statusSink_ behind the alarm history
// and the status display. Neither object is replaced after construction, so the references stay
// valid as long as the controller lives.
dialogs::PlotSettingsHost& MainController::plotSettingsHost() {
    return *hosts_;
}

dialogs::EncoderSetupHost& MainController::encoderSetupHost() {
    return *hosts_;
}

dialogs::EngineeringDisplayHost& MainController::engineeringDisplayHost() {
    return *hosts_;
}

dialogs::AlarmHistoryKeeper& MainController::alarmHistoryKeeper() {
    return *statusSink_;
}

link::StatusDisplay& MainController::statusDisplay() {
    return *statusSink_;
}

// Put together from the current members at each call. Whoever changes one of them must hand the
// result to link_ again, or the link goes on using the old pointers. A null plot is passed on as
// null.
link::WindowSide MainController::windowSide() {
    link::WindowSide side;
    side.status = statusTap_ != nullptr ? statusTap_ : statusSink_.get();
    side.encoderPlot = encoderPlot_;
    side.strengthGraph = strengthGraph_;
    side.positionGraph = positionGraph_;
    side.controller = this;
    side.engineering = windows_.commandDialogs.engineering;
    return side;
}

// ---- Start-up and modes ------------------------------------------------------------------------------

void MainController::SearchForElectronics() {
    connection_->SearchForElectronics();
}

void MainController::EnterDemoMode() {
    connection_->EnterDemoMode();
}

void MainController::EnterLiveMode() {
    connection_->EnterLiveMode();
}

void MainController::HandleCommunicationError() {
    connection_->HandleCommunicationError();
}

// ---- CommandHost -------------------------------------------------------------------------------------

void MainController::PostRequest(ReadWriteRequest request, int delayMs) {
    dispatcher_->PostRequest(request, delayMs);
}

void MainController::RecomputeUnitConversion(int interpolationCode) {
    settings_->RecomputeUnitConversion(interpolationCode);
}

void MainController::SaveSettings() {
    settings_->SaveSettings();
}

// The link pointer handed on here and in DataSetLoaded() is null before the first search and while
// the link is taken out of the holder.
DataUnits MainController::savedUnits(link::DataSet dataSet) const {
    return held_data::savedUnits(state_, link_.get(), dataSet);
}

void MainController::DataSetLoaded(link::DataSet dataSet) {
    held_data::dataSetLoaded(state_, form_, link_.get(), dataSet);
}

void MainController::setCurrentDisplay(core::DisplayMode display) {
    switcher_->setCurrentDisplay(display);
}

void MainController::CommonTail() {
    viewActions_->CommonTail();
}

void MainController::ApplyViewState() {
    viewActions_->ApplyViewState();
}

void MainController::UpdateWindowTitle() {
    viewActions_->UpdateWindowTitle();
}

void MainController::RebuildCurrentDisplay() {
    switcher_->RebuildCurrentDisplay();
}

void MainController::FormActivate() {
    switcher_->FormActivate();
}

void MainController::StopAction() {
    viewActions_->Stop();
}

void MainController::EnableCommandControls(bool enable) {
    form_.EnableCommandControls(enable);
}

// ---- LinkController ----------------------------------------------------------------------------------

void MainController::ReplayFinished() {
    // With both flags false, the end of a replay has the same effect as StopAction(); with either
    // one set, nothing is stopped here.
    if (!state_.commandPending && !state_.shuttingDown) {
        viewActions_->Stop();
    }
}

void MainController::ShowInterpolationAndFrequency(int interpolationCode, int frequencyRegister) {
    // The type the link itself reports comes first; the one in the state stands in while the
    // holder is empty.
    const link::ElectronicsLink* link = link_.get();
    showInterpolationAndFrequency(form_, link != nullptr ? link->ElectronicsType() : state_.electronicsType,
                                  interpolationCode, frequencyRegister);
}

void MainController::ShowElapsedTime(float seconds) {
    form_.showElapsedTime(QString::fromStdString(core::numfmt::fixed(static_cast<double>(seconds), 6, 1)));
}

void MainController::ApplyFileUnits(const QString& units, float unitsPerCount, float interpolationScale) {
    settings_->ApplyFileUnits(units, unitsPerCount, interpolationScale);
}

} // namespace orvex::main
