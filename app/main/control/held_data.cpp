#include "main/control/held_data.h"

#include "link/electronics_link.h"
#include "main/control/main_controller.h"
#include "main/enabling_sets.h"
#include "main/main_form.h"

namespace orvex::held_data {

namespace {

DataUnits unitsInUse(const ControllerState& state) {
    return {state.settings.units, state.conversion.unitsPerCount, state.conversion.interpolationScale};
}

bool holdsSamples(MainController& controller, DataSet dataSet) {
    ElectronicsLink* link = controller.linkOrNull();
    if (link == nullptr) {
        return false;
    }
    const RingState& ring = link->ringState(dataSet);
    return ring.ringFull || ring.writeIndex > 0;
}

// Live: every data set can be saved. Demo: those that hold samples, and the submenu only when one
// of them does.
void enableSaveItems(MainController& controller) {
    const bool demo = controller.state().demoMode;
    const auto items = enabling::saveMenuItems();
    bool any = false;
    for (int d = 0; d < kDataSetCount; ++d) {
        const bool saveable = !demo || holdsSamples(controller, static_cast<DataSet>(d));
        controller.form().setMenuItemEnabled(QString::fromLatin1(items[static_cast<std::size_t>(d)]),
                                             saveable);
        any = any || saveable;
    }
    controller.form().setMenuItemEnabled(QStringLiteral("Savedata1"), any);
}

} // namespace

void enterDemoMode(MainController& controller) {
    ControllerState& state = controller.state();
    state.heldUnits.fill(unitsInUse(state));
    for (int d = 0; d < kDataSetCount; ++d) {
        const auto display = static_cast<DisplayMode>(d);
        if (state.views.of(display) == ViewState::Live) {
            state.views.set(display, ViewState::Stopped);
        }
    }
    enableSaveItems(controller);
}

void enterLiveMode(MainController& controller) {
    enableSaveItems(controller);
}

void dataSetLoaded(MainController& controller, DataSet dataSet) {
    ControllerState& state = controller.state();
    if (state.demoMode) {
        state.heldUnits[static_cast<std::size_t>(dataSet)] = unitsInUse(state);
    }
    enableSaveItems(controller);
}

DataUnits savedUnits(const MainController& controller, DataSet dataSet) {
    const ControllerState& state = controller.state();
    return state.demoMode ? state.heldUnits[static_cast<std::size_t>(dataSet)] : unitsInUse(state);
}

} // namespace orvex::held_data
