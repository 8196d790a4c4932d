/*
 * Decides which sampled data stays within reach without live electronics, and which units belong
 * to it. Entering demo mode records the units in use, stops live views and then sets the save
 * items and controls from what the rings hold; entering live mode only refreshes the save items.
 * The units are kept per data set in the controller state, written by enterDemoMode() and
 * dataSetLoaded() and read by savedUnits(). Data set numbers also serve as display numbers and
 * array positions, so these orders must agree.
 */
#include "main/control/held_data.h"

#include "dialogs/radio_group.h"
#include "eval/plot/whole_ring.h"
#include "link/electronics_link.h"
#include "main/control/controller_state.h"
#include "main/enabling_sets.h"
#include "main/form_components.h"
#include "main/main_form.h"

#include <array>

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
    // A ring that has wrapped can have its write index back at 0, so the index alone does not
    // prove it empty; the full flag settles that case.
    const link::RingState& ring = link->ringState(dataSet);
    return ring.ringFull || ring.writeIndex > 0;
}

// Live: every data set can be saved. Demo: those that hold samples, and the submenu only when one
// of them does.
void enableSaveItems(const ControllerState& state, TMainForm& form, link::ElectronicsLink* link) {
    const auto items = enabling::saveMenuItems();
    bool any = false;
    for (int d = 0; d < link::kDataSetCount; ++d) {
        // Outside demo mode the rings are not consulted, so even a null link leaves the items
        // enabled. In demo mode a null link disables them and the submenu.
        const bool saveable = !state.demoMode || holdsSamples(link, static_cast<link::DataSet>(d));
        form.setMenuItemEnabled(QString::fromLatin1(items[static_cast<std::size_t>(d)]), saveable);
        any = any || saveable;
    }
    form.setMenuItemEnabled(QStringLiteral("Savedata1"), any);
}

} // namespace

// Only enables controls and never disables one, so it has to run after the step that disables them
// for demo mode.
void offerHeldData(const ControllerState& state, TMainForm& form, link::ElectronicsLink* link) {
    if (!state.demoMode) {
        return;
    }
    std::array<bool, link::kDataSetCount> held{};
    for (int d = 0; d < link::kDataSetCount; ++d) {
        held[static_cast<std::size_t>(d)] = holdsSamples(link, static_cast<link::DataSet>(d));
    }
    // The View items and the plot buttons, in data set order.
    constexpr std::array<const char*, link::kDataSetCount> kViewItems{
        "Mainwindow1", "Lissajous1", "SignalMonitor1", "EncoderPositionPlot1"};
    // Status and Setup has no plot button; the loop below checks for this null.
    constexpr std::array<const char*, link::kDataSetCount> kPlotButtons{
        nullptr, "EncoderSignalButton", "SignalStrengthButton", "PositionButton"};
    FormComponents& c = form.components();
    const auto enableButton = [&c](const char* name) {
        if (QWidget* button = c.byName(QString::fromLatin1(name))) {
            button->setEnabled(true);
        }
    };
    const core::DisplayMode current = state.currentDisplay;
    const bool statusDisplay = current == core::DisplayMode::StatusAndSetup;
    for (std::size_t d = 0; d < held.size(); ++d) {
        if (!held[d]) {
            continue;
        }
        form.setMenuItemEnabled(QString::fromLatin1(kViewItems[d]), true);
        if (statusDisplay && kPlotButtons[d] != nullptr) {
            enableButton(kPlotButtons[d]);
        }
    }
    // The engineering display has no data set, so it must leave before its number is used as a
    // position in held.
    if (current == core::DisplayMode::Engineering) {
        return;
    }
    const auto shown = static_cast<std::size_t>(current);
    if (!statusDisplay && held[0]) {
        enableButton("SetFrequencyButton"); // "Back To Main"
    }
    if (!held[shown]) {
        return;
    }
    for (const char* name : {"StopButton", "ReviewButton", "FastButton"}) {
        enableButton(name);
    }
    if (!statusDisplay) {
        enableButton("CenterIndexButton"); // "Save Data"
    }
    if (current == core::DisplayMode::EncoderSignal || current == core::DisplayMode::EncoderPosition) {
        c.PlotTypeGroup->setEnabled(true);
    }
    form.update(); // the bevels follow the buttons
}

void showHeldPlot(const ControllerState& state, link::ElectronicsLink* link) {
    if (!state.demoMode || link == nullptr) {
        return;
    }
    const link::WindowSide& side = link->windowSide();
    switch (state.currentDisplay) {
    case core::DisplayMode::EncoderSignal:
        // The window side may have no plot to draw on, and an empty ring leaves the plot
        // untouched.
        if (side.encoderPlot != nullptr && holdsSamples(link, link::DataSet::EncoderSignal)) {
            plot::drawWholeRing(link->encoderSignalRing(), *side.encoderPlot);
        }
        break;
    case core::DisplayMode::SignalStrength:
        if (side.strengthGraph != nullptr && holdsSamples(link, link::DataSet::SignalStrength)) {
            plot::drawWholeRing(link->signalStrengthRing(), *side.strengthGraph);
        }
        break;
    case core::DisplayMode::EncoderPosition:
        if (side.positionGraph != nullptr && holdsSamples(link, link::DataSet::PositionVelocity)) {
            plot::drawWholeRing(link->positionVelocityRing(), *side.positionGraph);
        }
        break;
    case core::DisplayMode::StatusAndSetup:
    case core::DisplayMode::Engineering:
        break;
    }
}

void enterDemoMode(ControllerState& state, TMainForm& form, link::ElectronicsLink* link) {
    for (int d = 0; d < link::kDataSetCount; ++d) {
        if (!holdsLoadedFile(link, static_cast<link::DataSet>(d))) {
            // A set with a loaded file keeps its entry, because the units now in use need not be
            // those of the file.
            state.heldUnits[static_cast<std::size_t>(d)] = unitsInUse(state);
        }
    }
    for (int d = 0; d < link::kDataSetCount; ++d) {
        const auto display = static_cast<core::DisplayMode>(d);
        if (state.views.of(display) == link::ViewState::Live) {
            state.views.set(display, link::ViewState::Stopped);
        }
    }
    // Both calls read state.demoMode, which is not set here, so the caller must have set it
    // already. Otherwise the save items would all be enabled and offerHeldData() would return at
    // once.
    enableSaveItems(state, form, link);
    offerHeldData(state, form, link);
}

void enterLiveMode(const ControllerState& state, TMainForm& form, link::ElectronicsLink* link) {
    enableSaveItems(state, form, link);
}

void dataSetLoaded(ControllerState& state, TMainForm& form, link::ElectronicsLink* link,
                   link::DataSet dataSet) {
    // An encoder signal file carries no units (and none are saved with it).
    if (dataSet != link::DataSet::EncoderSignal) {
        // lastFileUnits must already describe this file, so the call belongs after the file has
        // been read.
        state.heldUnits[static_cast<std::size_t>(dataSet)] = state.lastFileUnits;
    }
    // In demo mode the file may have filled a ring that was empty, which makes its save item
    // available.
    enableSaveItems(state, form, link);
}

DataUnits savedUnits(const ControllerState& state, const link::ElectronicsLink* link, link::DataSet dataSet) {
    // Once demo mode ends, a set without a loaded file ignores its stored entry and follows the
    // units in use again.
    const bool held = state.demoMode || holdsLoadedFile(link, dataSet);
    return held ? state.heldUnits[static_cast<std::size_t>(dataSet)] : unitsInUse(state);
}

} // namespace orvex::main::held_data
