/*
 * Drives the view state of the current display through two stages. Acquire applies its change at
 * once, while Stop, Back and View post a request whose served half runs after acquisition has
 * ended. Both routes end in the window title and ApplyViewState, which hands the stored state to
 * the link.
 */
#include "main/control/view_actions.h"

#include "link/electronics_link.h"
#include "main/control/controller_state.h"
#include "main/control/link_holder.h"
#include "main/control/request_dispatcher.h"
#include "main/control/status_sink.h"
#include "main/form_components.h"
#include "main/main_form.h"
#include "widgets/speed_button.h"

namespace orvex::main {

namespace {

bool isDataDisplay(core::DisplayMode display) {
    return display != core::DisplayMode::Engineering;
}

} // namespace

void ViewActions::Acquire() {
    ControllerState& s = state_;
    s.commandPending = false;
    const core::DisplayMode d = s.currentDisplay;
    if (isDataDisplay(d)) {
        const link::ViewState state = s.views.of(d);
        if (state == link::ViewState::Buffered) {
            return; // a replay is not interrupted by Acquire
        }
        // Pressing Acquire while already live keeps the lamps as they are; only a start from
        // another state puts them out.
        if (d == core::DisplayMode::StatusAndSetup && state != link::ViewState::Live) {
            lamps_.ResetAlarmLamps();
        }
        s.views.set(d, link::ViewState::Live);
    }
    UpdateWindowTitle();
    ApplyViewState();
}

void ViewActions::Stop() {
    ControllerState& s = state_;
    s.commandPending = false;
    if (isDataDisplay(s.currentDisplay)) {
        // Stored before the post, so ServeStop only has to apply what is already here.
        s.views.set(s.currentDisplay, link::ViewState::Stopped);
    }
    requests_.PostRequest(ReadWriteRequest::Stop, request_delay::kStop);
}

void ViewActions::Back() {
    if (link::ElectronicsLink* link = link_.get()) {
        link->SetWindowPositioned(false);
    }
    requests_.PostRequest(ReadWriteRequest::Back, request_delay::kBack);
    state_.commandPending = true;
}

void ViewActions::View() {
    ControllerState& s = state_;
    const core::DisplayMode d = s.currentDisplay;
    if (d == core::DisplayMode::Engineering) {
        s.commandPending = false;
        return;
    }
    const link::ViewState state = s.views.of(d);
    // A live display has to be stopped before its buffer can be viewed.
    if (state == link::ViewState::Live || state == link::ViewState::Buffered) {
        return;
    }
    if (d == core::DisplayMode::StatusAndSetup) {
        lamps_.ResetAlarmLamps();
    }
    if (link::ElectronicsLink* link = link_.get()) {
        link->SetWindowPositioned(false);
    }
    requests_.PostRequest(ReadWriteRequest::View, request_delay::kView);
    // Set now, not when served: a second View during the 300 ms wait finds Buffered and returns
    // without posting again.
    s.views.set(d, link::ViewState::Buffered);
    s.commandPending = false;
}

void ViewActions::ServeStop() {
    UpdateWindowTitle();
    ApplyViewState();
}

void ViewActions::ServeBack() {
    ControllerState& s = state_;
    const core::DisplayMode d = s.currentDisplay;
    if (isDataDisplay(d)) {
        // StepBack lasts just for the ApplyViewState call below. Falling back to Stopped
        // afterwards keeps a later ApplyViewState from stepping once more.
        s.views.set(d, link::ViewState::StepBack);
    }
    UpdateWindowTitle();
    ApplyViewState();
    if (isDataDisplay(d)) {
        s.views.set(d, link::ViewState::Stopped);
    }
}

void ViewActions::ServeView() {
    form_.components().FastButton->setEnabled(true);
    UpdateWindowTitle();
    ApplyViewState();
}

// Reads the state already stored for the display, so callers must set it first. In demo mode it
// returns before the menu item and commandPending are touched.
void ViewActions::ApplyViewState() {
    ControllerState& s = state_;
    link::ElectronicsLink* link = link_.get();
    const core::DisplayMode d = s.currentDisplay;
    if (link == nullptr) {
        return; // before the first search nothing can be acquired
    }
    if (d == core::DisplayMode::Engineering) {
        // A read-all is not started on top of a running thread.
        if (!link->IsAcquiring()) {
            link->StartReadAll();
        }
        return;
    }
    // Units and grating go to the link before the acquisition control that follows. An index
    // outside the descriptions gives an empty text instead of failing.
    link->SetMeasurementSettings(s.settings.units, static_cast<double>(s.conversion.unitsPerCount),
                                 s.settings.gratingDescriptions.value(s.settings.gratingindex).trimmed());
    link->ControlAcquisition(link::dataSetShownBy(d), s.views.of(d));
    if (s.demoMode) {
        return;
    }
    const bool buffered = s.views.of(d) == link::ViewState::Buffered;
    // The buffers cannot be cleared from the menu while they are being replayed.
    form_.setMenuItemEnabled(QStringLiteral("ResetDataBuffers1"), !buffered);
    if (buffered) {
        s.commandPending = false;
    }
}

void ViewActions::UpdateWindowTitle() {
    const ControllerState& s = state_;
    if (s.currentDisplay == core::DisplayMode::Engineering) {
        return;
    }
    form_.setWindowTitle(windowTitleFor(s.views.of(s.currentDisplay)));
}

void ViewActions::CommonTail() {
    ControllerState& s = state_;
    if (s.views.of(s.currentDisplay) == link::ViewState::Buffered) {
        s.commandPending = false;
    }
    ApplyViewState();
}

} // namespace orvex::main
