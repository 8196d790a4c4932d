#include "main/control/main_controller.h"

#include "core/install_directory.h"
#include "core/number_format.h"
#include "core/settings_files.h"
#include "dialogs/engineering_display.h"
#include "eval/status/interpolation_frequency.h"
#include "link/electronics_link.h"
#include "main/control/connection_control.h"
#include "main/control/dialog_host_adapter.h"
#include "main/control/display_switcher.h"
#include "main/control/form_router.h"
#include "main/control/held_data.h"
#include "main/control/message_question.h"
#include "main/control/request_dispatcher.h"
#include "main/control/shutdown_control.h"
#include "main/control/status_sink.h"
#include "main/control/view_actions.h"
#include "main/main_form.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QLocale>

namespace orvex {

MainController::MainController(TMainForm& form, ControllerOptions options)
    : form_(form), options_(std::move(options)), evaluator_(options_.clock, QLocale::system()) {
    state_.installDirectory =
        options_.installDirectory.isEmpty() ? orvex::installDirectory() : options_.installDirectory;
    dispatcher_ = std::make_unique<RequestDispatcher>(RequestDispatcher::Hooks{
        [this] {
            if (link_) {
                link_->RequestStop();
            }
        },
        [this] { return state_.searching || state_.shuttingDown || (link_ && link_->IsAcquiring()); },
        [this](ReadWriteRequest request) { serveRequest(request); }});
    statusSink_ = std::make_unique<StatusSink>(*this);
    hosts_ = std::make_unique<DialogHostAdapter>(*this);
    viewActions_ = std::make_unique<ViewActions>(*this);
    switcher_ = std::make_unique<DisplaySwitcher>(*this);
    connection_ = std::make_unique<ConnectionControl>(*this);
    shutdown_ = std::make_unique<ShutdownControl>(*this);
    router_ = std::make_unique<FormRouter>(*this);

    // What the main window does when it is created.
    LoadSettings();
    state_.views.setAll(ViewState::Live);
    setCurrentDisplay(DisplayMode::StatusAndSetup);
    switcher_->ShowStatusAndSetupDisplay();
    state_.demoMode = false;
    UpdateWindowTitle();
    connectForm();
}

MainController::~MainController() {
    // The link's threads report to this controller: they go first.
    link_.reset();
}

void MainController::connectForm() {
    form_.setInterceptClose(true);
    connect(&form_, &TMainForm::commandTriggered, this,
            [this](FormCommand command) { router_->route(command); });
    connect(&form_, &TMainForm::plotTypeClicked, this,
            [this](int index) { switcher_->PlotTypeClicked(index); });
    connect(&form_, &TMainForm::formActivated, this, [this] {
        if (!state_.shuttingDown) {
            FormActivate();
        }
    });
    connect(&form_, &TMainForm::closeRequested, this, [this] { shutdown_->CloseAll(); });
}

// ---- Wiring ------------------------------------------------------------------------------------------

void MainController::setStartupWindow(TStartup* startup) {
    startup_ = startup;
}

void MainController::setWindows(const ControllerWindows& windows) {
    windows_ = windows;
    updateLinkWindowSide();
}

void MainController::setDeviceCommands(DeviceCommandBodies* commands) {
    commands_ = commands;
}

void MainController::setPlots(EncoderPlot* encoderPlot, StrengthGraph* strengthGraph,
                              PositionGraph* positionGraph) {
    encoderPlot_ = encoderPlot;
    strengthGraph_ = strengthGraph;
    positionGraph_ = positionGraph;
    updateLinkWindowSide();
}

void MainController::updateLinkWindowSide() {
    // A running thread keeps the window side it was created with; the next one gets the new one.
    if (link_) {
        link_->SetWindowSide(windowSide());
    }
}

PlotSettingsHost& MainController::plotSettingsHost() {
    return *hosts_;
}

EncoderSetupHost& MainController::encoderSetupHost() {
    return *hosts_;
}

EngineeringDisplayHost& MainController::engineeringDisplayHost() {
    return *hosts_;
}

AlarmHistoryKeeper& MainController::alarmHistoryKeeper() {
    return *statusSink_;
}

StatusDisplay& MainController::statusDisplay() {
    return *statusSink_;
}

WindowSide MainController::windowSide() {
    WindowSide side;
    side.status = statusSink_.get();
    side.encoderPlot = encoderPlot_;
    side.strengthGraph = strengthGraph_;
    side.positionGraph = positionGraph_;
    side.controller = this;
    side.engineering = windows_.commandDialogs.engineering;
    return side;
}

// ---- The link ----------------------------------------------------------------------------------------

ElectronicsLink& MainController::replaceLink(int portNumber) {
    link_.reset();
    link_ = std::make_unique<ElectronicsLink>(portNumber, windowSide());
    return *link_;
}

std::unique_ptr<ElectronicsLink> MainController::takeLink() {
    return std::move(link_);
}

void MainController::restoreLink(std::unique_ptr<ElectronicsLink> link) {
    link_ = std::move(link);
}

void MainController::deleteLink() {
    link_.reset();
}

bool MainController::waitUntilIdle(int milliseconds) {
    const QDeadlineTimer deadline(milliseconds);
    while (link_ && link_->IsAcquiring() && !deadline.hasExpired()) {
        // The thread's last hand-over and its end handling run on this thread.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return !(link_ && link_->IsAcquiring());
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
    ComputeUnitConversion(state_.settings, state_.conversion, interpolationCode);
    form_.setResolutionText(state_.conversion.resolutionText);
    refreshStatusInputs();
}

void MainController::SaveSettings() {
    orvex::SaveSettings(state_.installDirectory, state_.settings);
}

DataUnits MainController::savedUnits(DataSet dataSet) const {
    return held_data::savedUnits(*this, dataSet);
}

void MainController::DataSetLoaded(DataSet dataSet) {
    held_data::dataSetLoaded(*this, dataSet);
}

void MainController::LoadSettings() {
    const SettingsLoad load = loadSettingsFiles(state_.installDirectory);
    state_.settings = load.settings;
    form_.setUnitsText(state_.settings.units);
    refreshStatusInputs();
    // Told once: the files are moved aside, and a file that could not be moved is not reported again
    // by the reload when live mode starts.
    const QString problem = unreadableSettingsText(load);
    if (!problem.isEmpty() && !unreadableSettingsTold_) {
        unreadableSettingsTold_ = true;
        // At construction the main window is not shown yet: the box then stands on its own.
        askMessage(form_.isVisible() ? &form_ : nullptr, MessageKind::Warning, problem,
                   {QStringLiteral("OK")});
    }
}

void MainController::setCurrentDisplay(DisplayMode display) {
    state_.currentDisplay = display;
    form_.setCurrentDisplay(display);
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
    if (!state_.commandPending && !state_.shuttingDown) {
        viewActions_->Stop();
    }
}

void MainController::ShowInterpolationAndFrequency(int interpolationCode, int frequencyRegister) {
    const int type = link_ ? link_->ElectronicsType() : state_.electronicsType;
    form_.showInterpolationAndFrequency(interpolationText(interpolationCode),
                                        frequencyText(static_cast<ze70::ElectronicsType>(type),
                                                      static_cast<std::uint16_t>(frequencyRegister)));
}

void MainController::ShowElapsedTime(float seconds) {
    form_.showElapsedTime(QString::fromStdString(numfmt::fixed(static_cast<double>(seconds), 6, 1)));
}

void MainController::ApplyFileUnits(const QString& units, float unitsPerCount, float interpolationScale) {
    if (orvex::ApplyFileUnits(state_.settings, state_.conversion, state_.demoMode, units, unitsPerCount,
                              interpolationScale)) {
        form_.setUnitsText(state_.settings.units);
        refreshStatusInputs();
    }
}

// ---- Shared helpers ----------------------------------------------------------------------------------

void MainController::refreshStatusInputs() {
    StatusInputs inputs;
    inputs.interpolationScale = state_.conversion.interpolationScale;
    inputs.unitsPerCount = state_.conversion.unitsPerCount;
    inputs.digits = state_.settings.digits;
    inputs.units = state_.settings.units;
    inputs.gaugeHeight = form_.gaugeHeight();
    inputs.gaugeOffset = form_.gaugeOffset();
    evaluator_.setInputs(inputs);
}

void MainController::ResetAlarmLamps() {
    form_.ResetAlarmLamps();
    evaluator_.resetLamps();
}

void MainController::showHelp(const QString& topic) {
    if (options_.showHelp) {
        options_.showHelp(topic);
    }
}

void MainController::applyPlotLengths() {
    if (link_) {
        link_->SetPlotLengths(state_.settings.lissplot, state_.settings.signalplot,
                              state_.settings.positionplot);
    }
}

// ---- The requests ------------------------------------------------------------------------------------

void MainController::serveRequest(ReadWriteRequest request) {
    using R = ReadWriteRequest;
    if (state_.shuttingDown) {
        return;
    }
    DeviceCommandBodies* commands = commands_;
    const auto device = [this, commands](void (DeviceCommandBodies::*body)()) {
        if (commands != nullptr) {
            (commands->*body)();
        } else {
            CommonTail(); // nothing to carry out: the acquisition that was stopped starts again
        }
    };
    switch (request) {
    case R::None:
        break;
    case R::SetFrequency:
        device(&DeviceCommandBodies::ServeSetFrequency);
        break;
    case R::SetInterpolation:
        device(&DeviceCommandBodies::ServeSetInterpolation);
        break;
    case R::CenterIndex:
        device(&DeviceCommandBodies::ServeCenterIndex);
        break;
    case R::ShowInfo:
        device(&DeviceCommandBodies::ServeShowInfo);
        break;
    case R::SearchElectronics:
        connection_->SearchForElectronics();
        break;
    case R::ResetElectronics:
        device(&DeviceCommandBodies::ServeResetElectronics);
        break;
    case R::ZeroHardwareCounter:
        device(&DeviceCommandBodies::ServeZeroHardwareCounter);
        break;
    case R::ShowEncoderSignal:
    case R::ShowSignalStrength:
    case R::ShowEncoderPosition:
        switcher_->ServeSwitchToPlot();
        break;
    case R::ShowStatusAndSetup:
        switcher_->ServeBackToMain();
        break;
    case R::ApplyPlotSettings:
        switcher_->ServeApplyPlotSettings();
        break;
    case R::OpenEngineering:
        switcher_->ServeOpenEngineering();
        break;
    case R::CloseEngineering:
        switcher_->ServeCloseEngineering();
        break;
    case R::EngineeringWrite:
        device(&DeviceCommandBodies::ServeEngineeringWrite);
        break;
    case R::SaveData:
        device(&DeviceCommandBodies::ServeSaveData);
        break;
    case R::Back:
        viewActions_->ServeBack();
        break;
    case R::View:
        viewActions_->ServeView();
        break;
    case R::LoadData:
        device(&DeviceCommandBodies::ServeLoadData);
        break;
    case R::Stop:
        viewActions_->ServeStop();
        break;
    case R::ClearBuffers:
        device(&DeviceCommandBodies::ServeClearBuffers);
        break;
    }
}

} // namespace orvex
