// What the main window's controller keeps besides its windows and the link: the displays and their
// view states, the mode, the settings and units, and the alarm history.
#pragma once

#include "core/display_mode.h"
#include "core/main_settings.h"
#include "core/unit_conversion.h"
#include "dialogs/plot_settings_entry.h"
#include "main/control/command_host.h"
#include "main/control/view_states.h"

#include <QString>
#include <QStringList>
#include <array>

namespace orvex::main {

struct ControllerState {
    core::DisplayMode currentDisplay = core::DisplayMode::StatusAndSetup;
    core::DisplayMode previousDisplay = core::DisplayMode::StatusAndSetup; // where a temporary switch returns
    ViewStates views;
    bool commandPending = false; // the window itself asked the acquisition to stop for a command
    bool demoMode = false;
    int electronicsType = 0; // 0 ZE70c, 1 ZE70x
    QString installDirectory;
    core::MainSettings settings;
    core::UnitConversion conversion;
    QStringList alarmLines; // newest first
    // In demo mode: the units each data set's samples were acquired or loaded with; in live mode,
    // those of a data set that holds a loaded file.
    std::array<DataUnits, link::kDataSetCount> heldUnits;
    DataUnits lastFileUnits;                 // stored in the data file loaded last, in either mode
    dialogs::PlotSettingsEntry plotSettings; // handed over by the plot settings window for ApplyPlotSettings
    bool searching = false;                  // the search or the communication-error handling runs
    bool shuttingDown = false;               // Yes was answered to the close question
    int exitStatus = 0;                      // the program's; 1 when the settings were lost at its end
};

} // namespace orvex::main
