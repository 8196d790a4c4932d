#include "main/control/form_router.h"

#include "dialogs/about_box_form.h"
#include "dialogs/alarm_history_form.h"
#include "dialogs/encoder_setup_form.h"
#include "dialogs/plot_settings_form.h"
#include "main/control/connection_control.h"
#include "main/control/display_switcher.h"
#include "main/control/main_controller.h"
#include "main/control/view_actions.h"
#include "main/main_form.h"

namespace orvex {

namespace {

using C = FormCommand;

void showWindow(QWidget* window) {
    if (window != nullptr) {
        window->show();
        window->raise();
        window->activateWindow();
    }
}

bool isPlotDisplay(DisplayMode display) {
    return display == DisplayMode::EncoderSignal || display == DisplayMode::SignalStrength ||
           display == DisplayMode::EncoderPosition;
}

} // namespace

void FormRouter::route(FormCommand command) {
    if (c_.state().shuttingDown) {
        return;
    }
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
    const DisplayMode d = c_.state().currentDisplay;
    DeviceCommandBodies* commands = c_.deviceCommands();
    switch (command) {
    case C::AcquireButton:
        c_.viewActions().Acquire();
        break;
    case C::StopButton:
        c_.viewActions().Stop();
        break;
    case C::ReviewButton:
        c_.viewActions().Back();
        break;
    case C::FastButton:
        c_.viewActions().View();
        break;
    case C::CenterIndexButton:
        if (commands == nullptr) {
            break;
        }
        if (d == DisplayMode::StatusAndSetup) {
            commands->CenterIndexClick();
        } else if (isPlotDisplay(d)) {
            commands->SaveDataButtonClick();
        }
        break;
    case C::SetInterpolationButton:
        if (d == DisplayMode::StatusAndSetup) {
            if (commands != nullptr) {
                commands->SetInterpolationClick();
            }
        } else if (isPlotDisplay(d)) {
            showPlotSettings();
        }
        break;
    case C::SetFrequencyButton:
        if (d == DisplayMode::StatusAndSetup) {
            if (commands != nullptr) {
                commands->SetFrequencyClick();
            }
        } else if (isPlotDisplay(d)) {
            c_.displaySwitcher().BackToMain();
        }
        break;
    case C::EncoderSignalButton:
        c_.displaySwitcher().SwitchToPlot(DisplayMode::EncoderSignal);
        break;
    case C::SignalStrengthButton:
        c_.displaySwitcher().SwitchToPlot(DisplayMode::SignalStrength);
        break;
    case C::PositionButton:
        c_.displaySwitcher().SwitchToPlot(DisplayMode::EncoderPosition);
        break;
    case C::ResetAlarmsButton:
        c_.ResetAlarmLamps();
        break;
    case C::AlarmHistoryButton:
        showAlarmHistory();
        break;
    case C::ResetPositionButton:
        if (commands != nullptr) {
            commands->ResetPositionClick();
        }
        break;
    default:
        break;
    }
}

void FormRouter::routeFileAndView(FormCommand command) {
    DeviceCommandBodies* commands = c_.deviceCommands();
    const DisplayMode d = c_.state().currentDisplay;
    switch (command) {
    case C::Loaddata1:
        if (commands != nullptr) {
            commands->LoadDataClick();
        }
        break;
    case C::StatusandSetup1:
    case C::EncoderSignal1:
    case C::SignalStrengthData1:
    case C::PositionandVelocityData1:
        if (commands != nullptr) {
            const int k = static_cast<int>(command) - static_cast<int>(C::StatusandSetup1);
            commands->SaveDataClick(static_cast<DataSet>(k));
        }
        break;
    case C::Exit1:
        c_.form().close(); // the close question follows
        break;
    case C::Mainwindow1:
        if (d != DisplayMode::StatusAndSetup && d != DisplayMode::Engineering) {
            c_.displaySwitcher().BackToMain();
        }
        break;
    case C::Lissajous1:
        switchUnlessCurrent(DisplayMode::EncoderSignal);
        break;
    case C::SignalMonitor1:
        switchUnlessCurrent(DisplayMode::SignalStrength);
        break;
    case C::EncoderPositionPlot1:
        switchUnlessCurrent(DisplayMode::EncoderPosition);
        break;
    case C::Engineering1:
        c_.displaySwitcher().OpenEngineering();
        break;
    case C::Resetalarms1:
        showAlarmHistory();
        break;
    case C::Orvexversion1:
        if (commands != nullptr) {
            commands->ShowInfoClick();
        }
        break;
    default:
        break;
    }
}

void FormRouter::routeSettingsAndTools(FormCommand command) {
    DeviceCommandBodies* commands = c_.deviceCommands();
    if (command == C::Encoder1) {
        showWindow(c_.windows().encoderSetup);
        return;
    }
    if (command == C::SearchForElectronics1) {
        c_.connection().SearchFromMenu();
        return;
    }
    if (command == C::Alignment1) {
        showWindow(c_.windows().alignment);
        return;
    }
    if (commands == nullptr) {
        return;
    }
    switch (command) {
    case C::Interpolation1:
        commands->SetInterpolationClick();
        break;
    case C::Bandwidth1:
        commands->SetFrequencyClick();
        break;
    case C::EngineeringDisplay1:
        commands->EngineeringSetupClick();
        break;
    case C::SetupandStatus1:
    case C::EncoderSignal2:
    case C::SignalStrength1:
    case C::EncoderPositionandVelocity1:
    case C::All1:
        commands->ClearBuffersClick(static_cast<int>(command) - static_cast<int>(C::SetupandStatus1));
        break;
    case C::LocateIndex1:
        commands->CenterIndexClick();
        break;
    case C::ResetPosition1:
        commands->ResetPositionClick();
        break;
    case C::Zeroposition1:
        commands->ZeroPositionClick();
        break;
    case C::SoftwareSystemReset1:
        commands->SoftwareResetClick();
        break;
    default:
        break;
    }
}

void FormRouter::routeHelp(FormCommand command) {
    switch (command) {
    case C::Encoderinstallationwizard1:
        c_.showHelp(QStringLiteral("mainwizard"));
        break;
    case C::Orvexsoftwarehelp1:
        c_.showHelp(QStringLiteral("contents"));
        break;
    case C::AboutOrvexSoftware1:
        showWindow(c_.windows().about);
        break;
    default:
        break;
    }
}

void FormRouter::switchUnlessCurrent(DisplayMode target) {
    const DisplayMode d = c_.state().currentDisplay;
    if (d != target && d != DisplayMode::Engineering) {
        c_.displaySwitcher().SwitchToPlot(target);
    }
}

void FormRouter::showAlarmHistory() {
    showWindow(c_.windows().alarmHistory);
}

void FormRouter::showPlotSettings() {
    showWindow(c_.windows().plotSettings);
}

} // namespace orvex
