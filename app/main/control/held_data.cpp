#include "main/control/held_data.h"

#include "link/electronics_link.h"
#include "main/control/controller_state.h"
#include "main/enabling_sets.h"
#include "main/main_form.h"

namespace orvex::main::held_data {

namespace {

DataUnits unitsInUse(const ControllerState& state) {
    return {state.settings.units, state.conversion.unitsPerCount, state.conversion.interpolationScale};
}

bool holdsSamples(link::ElectronicsLink* link, link::DataSet dataSet) {
    if (link == nullptr) {
        return false;
    }
    const link::RingState& ring = link->ringState(dataSet);
    return ring.ringFull || ring.writeIndex > 0;
}

// Live: every data set can be saved. Demo: those that hold samples, and the submenu only when one
// of them does.
void enableSaveItems(const ControllerState& state, TMainForm& form, link::ElectronicsLink* link) {
    const auto items = enabling::saveMenuItems();
    bool any = false;
    for (int d = 0; d < link::kDataSetCount; ++d) {
        const bool saveable = !state.demoMode || holdsSamples(link, static_cast<link::DataSet>(d));
        form.setMenuItemEnabled(QString::fromLatin1(items[static_cast<std::size_t>(d)]), saveable);
        any = any || saveable;
    }
    form.setMenuItemEnabled(QStringLiteral("Savedata1"), any);
}

} // namespace

void enterDemoMode(ControllerState& state, TMainForm& form, link::ElectronicsLink* link) {
    state.heldUnits.fill(unitsInUse(state));
    for (int d = 0; d < link::kDataSetCount; ++d) {
        const auto display = static_cast<core::DisplayMode>(d);
        if (state.views.of(display) == link::ViewState::Live) {
            state.views.set(display, link::ViewState::Stopped);
        }
    }
    enableSaveItems(state, form, link);
}

void enterLiveMode(const ControllerState& state, TMainForm& form, link::ElectronicsLink* link) {
    enableSaveItems(state, form, link);
}

void dataSetLoaded(ControllerState& state, TMainForm& form, link::ElectronicsLink* link,
                   link::DataSet dataSet) {
    if (state.demoMode) {
        state.heldUnits[static_cast<std::size_t>(dataSet)] = unitsInUse(state);
    }
    enableSaveItems(state, form, link);
}

DataUnits savedUnits(const ControllerState& state, link::DataSet dataSet) {
    return state.demoMode ? state.heldUnits[static_cast<std::size_t>(dataSet)] : unitsInUse(state);
}

} // namespace orvex::main::held_data
