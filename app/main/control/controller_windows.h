// The secondary windows of the main window's controller, created after the first search.
#pragma once

#include "main/control/command_host.h"

class QWidget;

namespace orvex {

class TAboutBoxForm;
class TAlarmHistoryForm;
class TEncoderSetupForm;
class TPlotSettingsForm;

// Null until the windows are created.
struct ControllerWindows {
    TAboutBoxForm* about = nullptr;
    TEncoderSetupForm* encoderSetup = nullptr;
    TAlarmHistoryForm* alarmHistory = nullptr;
    TPlotSettingsForm* plotSettings = nullptr;
    QWidget* alignment = nullptr;  // non-modal, beside any display
    CommandDialogs commandDialogs; // radio, edit, info, engineering
};

} // namespace orvex
