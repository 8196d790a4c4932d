// The secondary windows of the main window's controller, created after the first search.
#pragma once

#include "main/control/command_host.h"

class QWidget;

namespace orvex::dialogs {
class TAboutBoxForm;
class TAlarmHistoryForm;
class TEncoderSetupForm;
class TPlotSettingsForm;
} // namespace orvex::dialogs

namespace orvex::main {

// Null until the windows are created.
struct ControllerWindows {
    dialogs::TAboutBoxForm* about = nullptr;
    dialogs::TEncoderSetupForm* encoderSetup = nullptr;
    dialogs::TAlarmHistoryForm* alarmHistory = nullptr;
    dialogs::TPlotSettingsForm* plotSettings = nullptr;
    QWidget* alignment = nullptr;  // non-modal, beside any display
    CommandDialogs commandDialogs; // radio, edit, info, engineering
};

} // namespace orvex::main
