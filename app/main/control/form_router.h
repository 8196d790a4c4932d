// What every button and menu item of the main window does: the routing of FormCommand onto the
// parts of the controller, the device commands and the secondary windows. Three buttons change
// their role with the display.
#pragma once

#include "core/display_mode.h"
#include "main/form_command.h"

#include <QString>
#include <functional>

namespace orvex::main {

class ConnectionControl;
class DeviceCommandBodies;
class DisplaySwitcher;
class StatusSink;
class TMainForm;
class ViewActions;
struct ControllerState;
struct ControllerWindows;

class FormRouter {
public:
    // `lamps`: the Reset Alarms button. `windows`: those the buttons and menu items open (none
    // before the first search). `showHelp` opens a help topic (empty: help is not offered).
    FormRouter(const ControllerState& state, TMainForm& form, ViewActions& viewActions,
               DisplaySwitcher& displays, ConnectionControl& connection, StatusSink& lamps,
               DeviceCommandBodies& commands, const ControllerWindows& windows,
               std::function<void(const QString&)> showHelp);

    void route(FormCommand command);

private:
    void routeButton(FormCommand command);
    void routeFileAndView(FormCommand command);
    void routeSettingsAndTools(FormCommand command);
    void routeHelp(FormCommand command);
    void switchUnlessCurrent(core::DisplayMode target);
    void showAlarmHistory();
    void showPlotSettings();
    void showHelp(const QString& topic);

    const ControllerState& state_;
    TMainForm& form_;
    ViewActions& viewActions_;
    DisplaySwitcher& displays_;
    ConnectionControl& connection_;
    StatusSink& lamps_;
    DeviceCommandBodies& commands_;
    const ControllerWindows& windows_;
    std::function<void(const QString&)> showHelp_;
};

} // namespace orvex::main
