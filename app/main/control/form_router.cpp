/*
 * Turns a form command into a call on the controller part that carries it out. route() drops
 * commands during shutdown, then picks one of four group handlers by comparing the command with
 * the last member of a group, so the order of the FormCommand enumerators decides where a command
 * lands. The handlers switch on the single command and read the current display where its meaning
 * depends on it; a command without a case is ignored. Window pointers are read at the moment of
 * the click, so ones filled in after construction are picked up.
 */
#include "main/control/form_router.h"

#include "dialogs/about_box_form.h"
#include "dialogs/alarm_history_form.h"
#include "dialogs/encoder_setup_form.h"
#include "dialogs/plot_settings_form.h"
#include "main/control/connection_control.h"
#include "main/control/controller_state.h"
#include "main/control/controller_windows.h"
#include "main/control/display_switcher.h"
#include "main/control/status_sink.h"
#include "main/control/view_actions.h"
#include "main/main_form.h"

namespace orvex::main {

namespace {

using C = FormCommand;

// A null pointer means there is no such window, and the click then does nothing. Raising and
// activating after show() brings forward a window that is already open but covered.
void showWindow(QWidget* window) {
    if (window != nullptr) {
        window->show();
        window->raise();
        window->activateWindow();
    }
}

// Engineering counts neither as a plot display nor as Status and Setup, so the buttons that test
// for both do nothing there.
bool isPlotDisplay(core::DisplayMode display) {
    return display == core::DisplayMode::EncoderSignal || display == core::DisplayMode::SignalStrength ||
           display == core::DisplayMode::EncoderPosition;
}

} // namespace

// Apart from the help callback, which is moved in, only references are kept, so the objects passed
// here must outlive the router.
FormRouter::FormRouter(const ControllerState& state, TMainForm& form, ViewActions& viewActions,
                       DisplaySwitcher& displays, ConnectionControl& connection, StatusSink& lamps,
                       DeviceCommandBodies& commands, const ControllerWindows& windows,
                       std::function<void(const QString&)> showHelp)
    : state_(state), form_(form), viewActions_(viewActions), displays_(displays), connection_(connection),
      lamps_(lamps), commands_(commands), windows_(windows), showHelp_(std::move(showHelp)) {}

void FormRouter::route(FormCommand command) {
    if (state_.shuttingDown) {
        return;
    }
    // A new enumerator must be placed inside the range of the handler that has its case. Put after
    // Alignment1, for example, a settings item would reach routeHelp() and be ignored by its
    // default.
    if (command <= C::ResetPositionButton) {
        routeButton(command);
    } else if (command <= C::Orvexversion1) {
        routeFileAndView(command);
    } else if (command <= C::Alignment1) {
        routeSettingsAndTools(command);
    } else {
        routeHelp(command);
    }
}

void FormRouter::routeButton(FormCommand command) {
    const core::DisplayMode d = state_.currentDisplay;
    switch (command) {
    case C::AcquireButton:
        viewActions_.Acquire();
        break;
    case C::StopButton:
        viewActions_.Stop();
        break;
    case C::ReviewButton:
        viewActions_.Back();
        break;
    case C::FastButton:
        viewActions_.View();
        break;
    // This button and the next two each have two roles: centering the index, interpolation and
    // frequency on Status and Setup, but saving, plot settings and the way back on a plot display.
    case C::CenterIndexButton:
        if (d == core::DisplayMode::StatusAndSetup) {
            commands_.CenterIndexClick();
        } else if (isPlotDisplay(d)) {
            commands_.SaveDataButtonClick();
        }
        break;
    case C::SetInterpolationButton:
        if (d == core::DisplayMode::StatusAndSetup) {
            commands_.SetInterpolationClick();
        } else if (isPlotDisplay(d)) {
            showPlotSettings();
        }
        break;
    case C::SetFrequencyButton:
        if (d == core::DisplayMode::StatusAndSetup) {
            commands_.SetFrequencyClick();
        } else if (isPlotDisplay(d)) {
            displays_.BackToMain();
        }
        break;
    case C::EncoderSignalButton:
        displays_.SwitchToPlot(core::DisplayMode::EncoderSignal);
        break;
    case C::SignalStrengthButton:
        displays_.SwitchToPlot(core::DisplayMode::SignalStrength);
        break;
    case C::PositionButton:
        displays_.SwitchToPlot(core::DisplayMode::EncoderPosition);
        break;
    case C::ResetAlarmsButton:
        lamps_.ResetAlarmLamps();
        break;
    case C::AlarmHistoryButton:
        showAlarmHistory();
        break;
    case C::ResetPositionButton:
        commands_.ResetPositionClick();
        break;
    default:
        break;
    }
}

void FormRouter::routeFileAndView(FormCommand command) {
    const core::DisplayMode d = state_.currentDisplay;
    switch (command) {
    case C::Loaddata1:
        commands_.LoadDataClick();
        break;
    case C::StatusandSetup1:
    case C::EncoderSignal1:
    case C::SignalStrengthData1:
    case C::PositionandVelocityData1:
        // The distance from StatusandSetup1 is taken as the data set number, so the four items
        // must stay consecutive and in DataSet order: SignalStrengthData1, two places on, gives
        // data set 2.
        commands_.SaveDataClick(
            static_cast<link::DataSet>(static_cast<int>(command) - static_cast<int>(C::StatusandSetup1)));
        break;
    case C::Exit1:
        form_.close(); // the close question follows
        break;
    case C::Mainwindow1:
        if (d != core::DisplayMode::StatusAndSetup && d != core::DisplayMode::Engineering) {
            displays_.BackToMain();
        }
        break;
    case C::Lissajous1:
        switchUnlessCurrent(core::DisplayMode::EncoderSignal);
        break;
    case C::SignalMonitor1:
        switchUnlessCurrent(core::DisplayMode::SignalStrength);
        break;
    case C::EncoderPositionPlot1:
        switchUnlessCurrent(core::DisplayMode::EncoderPosition);
        break;
    case C::Engineering1:
        displays_.OpenEngineering();
        break;
    // Unlike ResetAlarmsButton, this item leaves the lamps alone and opens the alarm history.
    case C::Resetalarms1:
        showAlarmHistory();
        break;
    case C::Orvexversion1:
        commands_.ShowInfoClick();
        break;
    default:
        break;
    }
}

void FormRouter::routeSettingsAndTools(FormCommand command) {
    if (command == C::Encoder1) {
        showWindow(windows_.encoderSetup);
        return;
    }
    if (command == C::SearchForElectronics1) {
        connection_.SearchFromMenu();
        return;
    }
    if (command == C::Alignment1) {
        showWindow(windows_.alignment);
        return;
    }
    switch (command) {
    // The items that share a body with a button do not look at the current display, so they keep
    // one meaning even where the button has changed its role.
    case C::Interpolation1:
        commands_.SetInterpolationClick();
        break;
    case C::Bandwidth1:
        commands_.SetFrequencyClick();
        break;
    case C::EngineeringDisplay1:
        commands_.EngineeringSetupClick();
        break;
    case C::SetupandStatus1:
    case C::EncoderSignal2:
    case C::SignalStrength1:
    case C::EncoderPositionandVelocity1:
    case C::All1:
        // Passes 0 to 3 for the single data sets and 4 for All1, provided the five enumerators
        // stay consecutive.
        commands_.ClearBuffersClick(static_cast<int>(command) - static_cast<int>(C::SetupandStatus1));
        break;
    case C::LocateIndex1:
        commands_.CenterIndexClick();
        break;
    case C::ResetPosition1:
        commands_.ResetPositionClick();
        break;
    case C::Zeroposition1:
        commands_.ZeroPositionClick();
        break;
    case C::SoftwareSystemReset1:
        commands_.SoftwareResetClick();
        break;
    default:
        break;
    }
}

void FormRouter::routeHelp(FormCommand command) {
    switch (command) {
    case C::Encoderinstallationwizard1:
        showHelp(QStringLiteral("mainwizard"));
        break;
    case C::Orvexsoftwarehelp1:
        showHelp(QStringLiteral("contents"));
        break;
    case C::AboutOrvexSoftware1:
        showWindow(windows_.about);
        break;
    default:
        break;
    }
}

// Drops a View item that names the display already shown, and any plot choice while the
// engineering display is current. The plot buttons call SwitchToPlot() directly and bypass this
// check.
void FormRouter::switchUnlessCurrent(core::DisplayMode target) {
    const core::DisplayMode d = state_.currentDisplay;
    if (d != target && d != core::DisplayMode::Engineering) {
        displays_.SwitchToPlot(target);
    }
}

void FormRouter::showAlarmHistory() {
    showWindow(windows_.alarmHistory);
}

void FormRouter::showPlotSettings() {
    showWindow(windows_.plotSettings);
}

void FormRouter::showHelp(const QString& topic) {
    // Calling an empty std::function throws, so without a help callback the request is dropped
    // here.
    if (showHelp_) {
        showHelp_(topic);
    }
}

} // namespace orvex::main
