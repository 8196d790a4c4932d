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

bool holdsLoadedFile(const link::ElectronicsLink* link, link::DataSet dataSet) {
    return link != nullptr && link->ringState(dataSet).loadedFromFile;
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
    for (int d = 0; d < link::kDataSetCount; ++d) {
        if (!holdsLoadedFile(link, static_cast<link::DataSet>(d))) {
            state.heldUnits[static_cast<std::size_t>(d)] = unitsInUse(state);
        }
    }
    for (int d = 0; d < link::kDataSetCount; ++d) {
        const auto display = link::displayOf(static_cast<link::DataSet>(d));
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
    // An encoder signal file carries no units (and none are saved with it).
    if (dataSet != link::DataSet::EncoderSignal) {
        state.heldUnits[static_cast<std::size_t>(dataSet)] = state.lastFileUnits;
    }
    enableSaveItems(state, form, link);
}

DataUnits savedUnits(const ControllerState& state, const link::ElectronicsLink* link, link::DataSet dataSet) {
    const bool held = state.demoMode || holdsLoadedFile(link, dataSet);
    return held ? state.heldUnits[static_cast<std::size_t>(dataSet)] : unitsInUse(state);
}

} // namespace orvex::main::held_data
