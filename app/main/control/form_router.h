// What every button and menu item of the main window does: the routing of FormCommand onto the
// controller, the device commands and the secondary windows. Three buttons change their role with
// the display.
#pragma once

#include "core/display_mode.h"
#include "main/form_command.h"

namespace orvex {

class MainController;

class FormRouter {
public:
    explicit FormRouter(MainController& controller) : c_(controller) {}

    void route(FormCommand command);

private:
    void routeButton(FormCommand command);
    void routeFileAndView(FormCommand command);
    void routeSettingsAndTools(FormCommand command);
    void routeHelp(FormCommand command);
    void switchUnlessCurrent(DisplayMode target);
    void showAlarmHistory();
    void showPlotSettings();

    MainController& c_;
};

} // namespace orvex
