#include "main/control/dialog_host_adapter.h"

#include "link/electronics_link.h"
#include "main/control/display_switcher.h"
#include "main/control/main_controller.h"
#include "main/main_form.h"

namespace orvex {

DisplayMode DialogHostAdapter::currentDisplay() const {
    return c_.state().currentDisplay;
}

const MainSettings& DialogHostAdapter::mainSettings() const {
    return c_.state().settings;
}

const UnitConversion& DialogHostAdapter::unitConversion() const {
    return c_.state().conversion;
}

const ElectronicsLink* DialogHostAdapter::link() const {
    return c_.linkOrNull();
}

void DialogHostAdapter::ApplyPlotSettings(const PlotSettingsEntry& entry) {
    c_.displaySwitcher().PostPlotSettings(entry);
}

void DialogHostAdapter::ShowUnits(const QString& units) {
    c_.form().setUnitsText(units);
    c_.refreshStatusInputs();
}

void DialogHostAdapter::RecomputeUnitConversion() {
    const ElectronicsLink* link = c_.linkOrNull();
    c_.RecomputeUnitConversion(link != nullptr ? link->InterpolationCode() : 0);
}

void DialogHostAdapter::RequestRescale() {
    if (ElectronicsLink* link = c_.linkOrNull()) {
        link->RequestRescale();
    }
}

void DialogHostAdapter::SaveSettings() {
    c_.SaveSettings();
}

void DialogHostAdapter::EngineeringDisplayActivated() {
    c_.displaySwitcher().EngineeringActivated();
}

void DialogHostAdapter::EngineeringDisplayClosed() {
    c_.displaySwitcher().EngineeringClosed();
}

void DialogHostAdapter::EngineeringWriteRequested(std::uint32_t registerWord) {
    if (DeviceCommandBodies* commands = c_.deviceCommands()) {
        commands->EngineeringWriteRequested(registerWord);
    }
}

} // namespace orvex
