/*
 * Passes what three dialogs ask for on to the parts of the controller that do the work. Queries
 * read the shared state or the link holder at the moment of the call, and actions go to the
 * display switcher, the settings keeper or the command bodies. Nothing is cached here, so a dialog
 * sees a replaced link or changed settings at its next call.
 */
#include "main/control/dialog_host_adapter.h"

#include "link/electronics_link.h"
#include "main/control/command_host.h"
#include "main/control/controller_state.h"
#include "main/control/display_switcher.h"
#include "main/control/link_holder.h"
#include "main/control/settings_keeper.h"

namespace orvex::main {

core::DisplayMode DialogHostAdapter::currentDisplay() const {
    return state_.currentDisplay;
}

const core::MainSettings& DialogHostAdapter::mainSettings() const {
    return state_.settings;
}

const core::UnitConversion& DialogHostAdapter::unitConversion() const {
    return state_.conversion;
}

const link::ElectronicsLink* DialogHostAdapter::link() const {
    return link_.get();
}

// Only hands the entry over: PostPlotSettings stores it and posts a request, and
// ServeApplyPlotSettings puts it into effect.
void DialogHostAdapter::ApplyPlotSettings(const dialogs::PlotSettingsEntry& entry) {
    displays_.PostPlotSettings(entry);
}

void DialogHostAdapter::ShowUnits(const QString& units) {
    settings_.ShowUnits(units);
}

void DialogHostAdapter::RecomputeUnitConversion() {
    const link::ElectronicsLink* link = link_.get();
    // Without a link there is no code to read, so the conversion is computed for code 0.
    settings_.RecomputeUnitConversion(link != nullptr ? link->InterpolationCode() : 0);
}

void DialogHostAdapter::RequestRescale() {
    if (link::ElectronicsLink* link = link_.get()) {
        link->RequestRescale();
    }
}

void DialogHostAdapter::SaveSettings() {
    settings_.SaveSettings();
}

void DialogHostAdapter::EngineeringDisplayActivated() {
    displays_.EngineeringActivated();
}

void DialogHostAdapter::EngineeringDisplayClosed() {
    displays_.EngineeringClosed();
}

void DialogHostAdapter::EngineeringWriteRequested(std::uint32_t registerWord) {
    commands_.EngineeringWriteRequested(registerWord);
}

} // namespace orvex::main
