#include "main/control/display_switcher.h"

#include "dialogs/engineering_display.h"
#include "dialogs/plot_settings_entry.h"
#include "link/electronics_link.h"
#include "main/control/main_controller.h"
#include "main/control/view_actions.h"
#include "main/main_form.h"

#include <QStringList>

namespace orvex {

namespace {

constexpr int kButtonTimerMs = 200;

ReadWriteRequest switchRequest(DisplayMode target) {
    switch (target) {
    case DisplayMode::EncoderSignal:
        return ReadWriteRequest::ShowEncoderSignal;
    case DisplayMode::SignalStrength:
        return ReadWriteRequest::ShowSignalStrength;
    case DisplayMode::EncoderPosition:
        return ReadWriteRequest::ShowEncoderPosition;
    case DisplayMode::StatusAndSetup:
    case DisplayMode::Engineering:
        break;
    }
    return ReadWriteRequest::None;
}

const QStringList& engineeringLockedMenus() {
    static const QStringList menus{QStringLiteral("File1"), QStringLiteral("View1"),
                                   QStringLiteral("Settings1"), QStringLiteral("Tools1")};
    return menus;
}

} // namespace

DisplaySwitcher::DisplaySwitcher(MainController& controller) : c_(controller) {
    ButtonTimer.setSingleShot(true);
    ButtonTimer.setInterval(kButtonTimerMs);
    QObject::connect(&ButtonTimer, &QTimer::timeout, &c_, [this] { c_.EnableCommandControls(true); });
}

void DisplaySwitcher::SwitchToPlot(DisplayMode target) {
    ControllerState& s = c_.state();
    const ReadWriteRequest request = switchRequest(target);
    if (request == ReadWriteRequest::None) {
        return;
    }
    if (!s.demoMode) {
        c_.EnableCommandControls(false);
    }
    if (s.views.of(s.currentDisplay) == ViewState::Buffered) {
        s.views.set(s.currentDisplay, ViewState::Stopped);
    }
    s.commandPending = true;
    if (ElectronicsLink* link = c_.linkOrNull()) {
        link->SetWindowPositioned(true);
    }
    c_.PostRequest(request, request_delay::kDisplaySwitch);
    s.previousDisplay = s.currentDisplay;
    c_.setCurrentDisplay(target);
    if (s.views.of(target) == ViewState::Buffered) {
        s.views.set(target, ViewState::Stopped);
    }
}

void DisplaySwitcher::ServeSwitchToPlot() {
    RebuildCurrentDisplay();
    c_.ApplyViewState();
    if (!c_.state().demoMode) {
        ButtonTimer.start();
    }
}

void DisplaySwitcher::BackToMain() {
    ControllerState& s = c_.state();
    const DisplayMode d = s.currentDisplay;
    if (!s.demoMode) {
        c_.EnableCommandControls(false);
    }
    s.commandPending = true;
    if (ElectronicsLink* link = c_.linkOrNull()) {
        link->SetWindowPositioned(true);
    }
    c_.PostRequest(ReadWriteRequest::ShowStatusAndSetup, request_delay::kShowStatusAndSetup);
    s.previousDisplay = d;
    if (s.views.of(d) == ViewState::Buffered) {
        s.views.set(d, ViewState::Stopped);
    }
    if (s.views.of(DisplayMode::StatusAndSetup) == ViewState::Buffered) {
        s.views.set(DisplayMode::StatusAndSetup, ViewState::Stopped);
    }
}

void DisplaySwitcher::ServeBackToMain() {
    ControllerState& s = c_.state();
    c_.setCurrentDisplay(DisplayMode::StatusAndSetup);
    ShowStatusAndSetupDisplay();
    c_.form().update();
    c_.ApplyViewState();
    if (s.demoMode) {
        return;
    }
    if (s.views.of(DisplayMode::StatusAndSetup) == ViewState::Live) {
        c_.viewActions().Acquire();
    }
    c_.EnableCommandControls(true);
}

void DisplaySwitcher::OpenEngineering() {
    ControllerState& s = c_.state();
    if (s.currentDisplay == DisplayMode::Engineering) {
        return;
    }
    s.commandPending = true;
    c_.PostRequest(ReadWriteRequest::OpenEngineering, request_delay::kOpenEngineering);
    c_.form().setBusyCursor(true);
    s.previousDisplay = s.currentDisplay;
    c_.setCurrentDisplay(DisplayMode::Engineering);
}

void DisplaySwitcher::ServeOpenEngineering() {
    if (TEngineeringDisplay* engineering = c_.windows().commandDialogs.engineering) {
        engineering->show();
        engineering->raise();
    }
    c_.form().setBusyCursor(false);
    c_.ApplyViewState();
}

void DisplaySwitcher::EngineeringActivated() {
    for (const QString& menu : engineeringLockedMenus()) {
        c_.form().setMenuItemEnabled(menu, false);
    }
}

void DisplaySwitcher::EngineeringClosed() {
    c_.setCurrentDisplay(c_.state().previousDisplay);
    c_.PostRequest(ReadWriteRequest::CloseEngineering, request_delay::kCloseEngineering);
    for (const QString& menu : engineeringLockedMenus()) {
        c_.form().setMenuItemEnabled(menu, true);
    }
}

void DisplaySwitcher::ServeCloseEngineering() {
    ControllerState& s = c_.state();
    c_.setCurrentDisplay(s.previousDisplay);
    if (s.demoMode) {
        return;
    }
    ElectronicsLink* link = c_.linkOrNull();
    if (link == nullptr) {
        return;
    }
    // The boxes and the unit conversion follow what the engineer may have changed.
    if (link->ReadInterpolationAndFrequency()) {
        c_.RecomputeUnitConversion(link->InterpolationCode());
    }
    c_.ShowInterpolationAndFrequency(link->InterpolationCode(), link->FrequencyRegister());
    c_.ApplyViewState();
}

void DisplaySwitcher::CloseEngineeringDisplay() {
    TEngineeringDisplay* engineering = c_.windows().commandDialogs.engineering;
    if (engineering != nullptr && engineering->isVisible()) {
        engineering->close();
    }
}

void DisplaySwitcher::PostPlotSettings(const PlotSettingsEntry& entry) {
    c_.state().plotSettings = entry;
    c_.state().commandPending = true;
    c_.PostRequest(ReadWriteRequest::ApplyPlotSettings, request_delay::kApplyPlotSettings);
}

void DisplaySwitcher::ServeApplyPlotSettings() {
    ControllerState& s = c_.state();
    const PlotSettingsEntry& entry = s.plotSettings;
    ElectronicsLink* link = c_.linkOrNull();
    // The values belong to the plot the window was prepared for.
    const DisplayMode plot = entry.display;
    if (plot == DisplayMode::EncoderSignal || plot == DisplayMode::SignalStrength ||
        plot == DisplayMode::EncoderPosition) {
        if (s.views.of(plot) == ViewState::Buffered) {
            s.commandPending = false;
        }
    }
    switch (plot) {
    case DisplayMode::EncoderSignal:
        s.settings.lissplot = entry.plotValue;
        break;
    case DisplayMode::SignalStrength:
        if (link != nullptr) {
            if (entry.autoScale || !entry.positions) {
                link->AutoScaleSignalStrength();
            } else {
                link->SetSignalStrengthRange(entry.positions->minimum, entry.positions->maximum);
            }
        }
        s.settings.signalplot = entry.plotValue;
        if (!s.demoMode) {
            if (s.views.of(DisplayMode::StatusAndSetup) == ViewState::Live) {
                c_.viewActions().Acquire();
            }
            c_.EnableCommandControls(true);
        }
        break;
    case DisplayMode::EncoderPosition:
        if (link != nullptr) {
            if (entry.autoScale || !entry.positions || !entry.velocities) {
                link->AutoScalePosition();
            } else {
                link->SetPositionRanges(entry.positions->minimum, entry.positions->maximum,
                                        entry.velocities->minimum, entry.velocities->maximum);
            }
        }
        s.settings.positionplot = static_cast<float>(entry.value);
        break;
    case DisplayMode::StatusAndSetup:
    case DisplayMode::Engineering:
        break;
    }
    c_.applyPlotLengths();
    c_.SaveSettings();
    c_.ApplyViewState();
}

void DisplaySwitcher::PlotTypeClicked(int index) {
    ControllerState& s = c_.state();
    TMainForm& form = c_.form();
    if (s.currentDisplay == DisplayMode::EncoderSignal) {
        if (index != s.settings.encoderplottype) {
            form.clearPlotArea();
        }
        s.settings.encoderplottype = index;
        form.showEncoderPlotType(index);
    } else if (s.currentDisplay == DisplayMode::EncoderPosition) {
        if (index != s.settings.positionplottype) {
            s.settings.positionplottype = index;
            form.showPositionPlotType(index, s.settings.units);
            if (ElectronicsLink* link = c_.linkOrNull()) {
                link->RequestPositionRedraw();
            }
        }
    }
    c_.SaveSettings();
}

void DisplaySwitcher::RebuildCurrentDisplay() {
    const DisplayMode d = c_.state().currentDisplay;
    if (d == DisplayMode::StatusAndSetup) {
        ShowStatusAndSetupDisplay();
        c_.form().update();
        return;
    }
    if (d == DisplayMode::Engineering) {
        return;
    }
    setUpPlotDisplay(d);
    c_.form().update();
    drawGrid(d);
}

void DisplaySwitcher::ShowStatusAndSetupDisplay() {
    c_.evaluator().clearAtIndex();
    c_.form().ShowStatusAndSetupDisplay(c_.state().demoMode);
    c_.UpdateWindowTitle();
}

void DisplaySwitcher::setUpPlotDisplay(DisplayMode display) {
    const ControllerState& s = c_.state();
    TMainForm& form = c_.form();
    switch (display) {
    case DisplayMode::EncoderSignal:
        form.ShowEncoderSignalDisplay(s.settings.encoderplottype, s.demoMode);
        break;
    case DisplayMode::SignalStrength:
        form.ShowSignalStrengthDisplay(s.settings.units, s.demoMode);
        break;
    case DisplayMode::EncoderPosition:
        form.ShowEncoderPositionDisplay(s.settings.positionplottype, s.settings.units,
                                        s.views.of(DisplayMode::EncoderPosition) == ViewState::Live,
                                        s.demoMode);
        break;
    case DisplayMode::StatusAndSetup:
    case DisplayMode::Engineering:
        return;
    }
    c_.UpdateWindowTitle();
}

void DisplaySwitcher::drawGrid(DisplayMode display) {
    if (display == DisplayMode::EncoderSignal) {
        c_.form().drawEncoderGrid();
    } else if (display == DisplayMode::SignalStrength || display == DisplayMode::EncoderPosition) {
        c_.form().drawGraphGrid();
    }
}

void DisplaySwitcher::FormActivate() {
    TMainForm& form = c_.form();
    switch (c_.state().currentDisplay) {
    case DisplayMode::StatusAndSetup:
        form.update();
        break;
    case DisplayMode::EncoderSignal:
        form.update();
        form.clearEncoderPlot();
        break;
    case DisplayMode::SignalStrength:
    case DisplayMode::EncoderPosition:
        form.update();
        form.clearGraph();
        break;
    case DisplayMode::Engineering:
        if (TEngineeringDisplay* engineering = c_.windows().commandDialogs.engineering) {
            engineering->show();
        }
        break;
    }
}

} // namespace orvex
