#include "main/control/view_actions.h"

#include "link/electronics_link.h"
#include "main/control/controller_state.h"
#include "main/control/link_holder.h"
#include "main/control/request_dispatcher.h"
#include "main/control/status_sink.h"
#include "main/form_components.h"
#include "main/main_form.h"
#include "widgets/speed_button.h"

namespace orvex {

namespace {

bool isDataDisplay(DisplayMode display) {
    return display != DisplayMode::Engineering;
}

} // namespace

void ViewActions::Acquire() {
    ControllerState& s = state_;
    s.commandPending = false;
    const DisplayMode d = s.currentDisplay;
    if (isDataDisplay(d)) {
        const ViewState state = s.views.of(d);
        if (state == ViewState::Buffered) {
            return; // a replay is not interrupted by Acquire
        }
        if (d == DisplayMode::StatusAndSetup && state != ViewState::Live) {
            lamps_.ResetAlarmLamps();
        }
        s.views.set(d, ViewState::Live);
    }
    UpdateWindowTitle();
    ApplyViewState();
}

void ViewActions::Stop() {
    ControllerState& s = state_;
    s.commandPending = false;
    if (isDataDisplay(s.currentDisplay)) {
        s.views.set(s.currentDisplay, ViewState::Stopped);
    }
    requests_.PostRequest(ReadWriteRequest::Stop, request_delay::kStop);
}

void ViewActions::Back() {
    if (ElectronicsLink* link = link_.get()) {
        link->SetWindowPositioned(false);
    }
    requests_.PostRequest(ReadWriteRequest::Back, request_delay::kBack);
    state_.commandPending = true;
}

void ViewActions::View() {
    ControllerState& s = state_;
    const DisplayMode d = s.currentDisplay;
    if (d == DisplayMode::Engineering) {
        s.commandPending = false;
        return;
    }
    const ViewState state = s.views.of(d);
    if (state == ViewState::Live || state == ViewState::Buffered) {
        return;
    }
    if (d == DisplayMode::StatusAndSetup) {
        lamps_.ResetAlarmLamps();
    }
    if (ElectronicsLink* link = link_.get()) {
        link->SetWindowPositioned(false);
    }
    requests_.PostRequest(ReadWriteRequest::View, request_delay::kView);
    s.views.set(d, ViewState::Buffered);
    s.commandPending = false;
}

void ViewActions::ServeStop() {
    UpdateWindowTitle();
    ApplyViewState();
}

void ViewActions::ServeBack() {
    ControllerState& s = state_;
    const DisplayMode d = s.currentDisplay;
    if (isDataDisplay(d)) {
        s.views.set(d, ViewState::StepBack);
    }
    UpdateWindowTitle();
    ApplyViewState();
    if (isDataDisplay(d)) {
        s.views.set(d, ViewState::Stopped);
    }
}

void ViewActions::ServeView() {
    form_.components().FastButton->setEnabled(true);
    UpdateWindowTitle();
    ApplyViewState();
}

void ViewActions::ApplyViewState() {
    ControllerState& s = state_;
    ElectronicsLink* link = link_.get();
    const DisplayMode d = s.currentDisplay;
    if (link == nullptr) {
        return; // before the first search nothing can be acquired
    }
    if (d == DisplayMode::Engineering) {
        if (!link->IsAcquiring()) {
            link->StartReadAll();
        }
        return;
    }
    link->ControlAcquisition(static_cast<DataSet>(static_cast<int>(d)), s.views.of(d));
    if (s.demoMode) {
        return;
    }
    const bool buffered = s.views.of(d) == ViewState::Buffered;
    form_.setMenuItemEnabled(QStringLiteral("ResetDataBuffers1"), !buffered);
    if (buffered) {
        s.commandPending = false;
    }
}

void ViewActions::UpdateWindowTitle() {
    const ControllerState& s = state_;
    if (s.currentDisplay == DisplayMode::Engineering) {
        return;
    }
    form_.setWindowTitle(windowTitleFor(s.views.of(s.currentDisplay)));
}

void ViewActions::CommonTail() {
    ControllerState& s = state_;
    if (s.views.of(s.currentDisplay) == ViewState::Buffered) {
        s.commandPending = false;
    }
    ApplyViewState();
}

} // namespace orvex
