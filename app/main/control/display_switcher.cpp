/*
 * Moves the main window between its status display, the three plots and the engineering display,
 * and applies plot settings. Most changes take two steps: a method called by the user interface
 * records the wish, sets commandPending and posts a request, and the matching Serve method does
 * the visible work once the request is served. The state shared between the two steps is
 * currentDisplay, previousDisplay, the view states and plotSettings. In live mode the command
 * controls are disabled when a switch is posted and enabled again after it has been served.
 */
#include "main/control/display_switcher.h"

#include "dialogs/engineering_display.h"
#include "dialogs/plot_settings_entry.h"
#include "eval/status/status_evaluator.h"
#include "link/electronics_link.h"
#include "main/control/controller_state.h"
#include "main/control/controller_windows.h"
#include "main/control/held_data.h"
#include "main/control/interpolation_readout.h"
#include "main/control/link_holder.h"
#include "main/control/request_dispatcher.h"
#include "main/control/settings_keeper.h"
#include "main/control/view_actions.h"
#include "main/main_form.h"

#include <QStringList>

namespace orvex::main {

namespace {

constexpr int kButtonTimerMs = 200;

// Gives None for the two displays that are not plots; they are reached through BackToMain and
// OpenEngineering instead.
ReadWriteRequest switchRequest(core::DisplayMode target) {
    switch (target) {
    case core::DisplayMode::EncoderSignal:
        return ReadWriteRequest::ShowEncoderSignal;
    case core::DisplayMode::SignalStrength:
        return ReadWriteRequest::ShowSignalStrength;
    case core::DisplayMode::EncoderPosition:
        return ReadWriteRequest::ShowEncoderPosition;
    case core::DisplayMode::StatusAndSetup:
    case core::DisplayMode::Engineering:
        break;
    }
    return ReadWriteRequest::None;
}

// Locking and unlocking walk this same list, so a menu added here is also released when the
// engineering display closes.
const QStringList& engineeringLockedMenus() {
    static const QStringList menus{QStringLiteral("File1"), QStringLiteral("View1"),
                                   QStringLiteral("Settings1"), QStringLiteral("Tools1")};
    return menus;
}

} // namespace

DisplaySwitcher::DisplaySwitcher(ControllerState& state, TMainForm& form, LinkHolder& link,
                                 RequestDispatcher& requests, ViewActions& viewActions,
                                 SettingsKeeper& settings, status::StatusEvaluator& evaluator,
                                 const ControllerWindows& windows)
    : state_(state), form_(form), link_(link), requests_(requests), viewActions_(viewActions),
      settings_(settings), evaluator_(evaluator), windows_(windows) {
    // Single shot, so each served switch enables the controls once; starting it again while it
    // runs begins the 200 ms anew.
    ButtonTimer.setSingleShot(true);
    ButtonTimer.setInterval(kButtonTimerMs);
    QObject::connect(&ButtonTimer, &QTimer::timeout, &ButtonTimer,
                     [this] { form_.EnableCommandControls(true); });
}

// The state and the form each keep the current display. Change it through here so that the two
// cannot disagree.
void DisplaySwitcher::setCurrentDisplay(core::DisplayMode display) {
    state_.currentDisplay = display;
    form_.setCurrentDisplay(display);
}

void DisplaySwitcher::SwitchToPlot(core::DisplayMode target) {
    ControllerState& s = state_;
    const ReadWriteRequest request = switchRequest(target);
    // Tested before anything is touched: a target without a request leaves controls, views and
    // displays as they were.
    if (request == ReadWriteRequest::None) {
        return;
    }
    if (!s.demoMode) {
        form_.EnableCommandControls(false);
    }
    // A Buffered view becomes Stopped both on the display being left and, further down, on the one
    // being entered. For example, going from a Buffered encoder signal to a Live signal strength
    // leaves the first Stopped and the second still Live.
    if (s.views.of(s.currentDisplay) == link::ViewState::Buffered) {
        s.views.set(s.currentDisplay, link::ViewState::Stopped);
    }
    s.commandPending = true;
    if (link::ElectronicsLink* link = link_.get()) {
        link->SetWindowPositioned(true);
    }
    requests_.PostRequest(request, request_delay::kDisplaySwitch);
    // Must come before setCurrentDisplay, which overwrites the display being left. From here on
    // currentDisplay already names the target, although its plot is only built in
    // ServeSwitchToPlot.
    s.previousDisplay = s.currentDisplay;
    setCurrentDisplay(target);
    if (s.views.of(target) == link::ViewState::Buffered) {
        s.views.set(target, link::ViewState::Stopped);
    }
}

// Relies on SwitchToPlot having set currentDisplay, since that is what gets rebuilt. The timer is
// started only in live mode, matching the only case in which SwitchToPlot disabled the controls.
void DisplaySwitcher::ServeSwitchToPlot() {
    RebuildCurrentDisplay();
    viewActions_.ApplyViewState();
    held_data::showHeldPlot(state_, link_.get());
    if (!state_.demoMode) {
        ButtonTimer.start();
    }
}

// Unlike SwitchToPlot, this leaves currentDisplay on the old display; ServeBackToMain changes it
// when the request is served.
void DisplaySwitcher::BackToMain() {
    ControllerState& s = state_;
    const core::DisplayMode d = s.currentDisplay;
    if (!s.demoMode) {
        form_.EnableCommandControls(false);
    }
    s.commandPending = true;
    if (link::ElectronicsLink* link = link_.get()) {
        link->SetWindowPositioned(true);
    }
    requests_.PostRequest(ReadWriteRequest::ShowStatusAndSetup, request_delay::kShowStatusAndSetup);
    s.previousDisplay = d;
    if (s.views.of(d) == link::ViewState::Buffered) {
        s.views.set(d, link::ViewState::Stopped);
    }
    if (s.views.of(core::DisplayMode::StatusAndSetup) == link::ViewState::Buffered) {
        s.views.set(core::DisplayMode::StatusAndSetup, link::ViewState::Stopped);
    }
}

void DisplaySwitcher::ServeBackToMain() {
    ControllerState& s = state_;
    setCurrentDisplay(core::DisplayMode::StatusAndSetup);
    ShowStatusAndSetupDisplay();
    form_.update();
    viewActions_.ApplyViewState();
    // Demo mode offers the held samples and stops here: there is nothing to acquire, and
    // BackToMain did not disable the controls.
    if (s.demoMode) {
        held_data::offerHeldData(s, form_, link_.get());
        return;
    }
    if (s.views.of(core::DisplayMode::StatusAndSetup) == link::ViewState::Live) {
        viewActions_.Acquire();
    }
    // Enabled at once, without the 200 ms wait that follows a switch to a plot.
    form_.EnableCommandControls(true);
}

void DisplaySwitcher::OpenEngineering() {
    ControllerState& s = state_;
    // Opening it twice would store Engineering as previousDisplay, and closing would then lead
    // back to Engineering instead of the display before it.
    if (s.currentDisplay == core::DisplayMode::Engineering) {
        return;
    }
    s.commandPending = true;
    requests_.PostRequest(ReadWriteRequest::OpenEngineering, request_delay::kOpenEngineering);
    // The busy cursor stays until ServeOpenEngineering takes it away, which it does even when the
    // engineering window does not exist yet.
    form_.setBusyCursor(true);
    s.previousDisplay = s.currentDisplay;
    setCurrentDisplay(core::DisplayMode::Engineering);
}

void DisplaySwitcher::ServeOpenEngineering() {
    if (dialogs::TEngineeringDisplay* engineering = windows_.commandDialogs.engineering) {
        engineering->show();
        engineering->raise();
    }
    form_.setBusyCursor(false);
    viewActions_.ApplyViewState();
}

void DisplaySwitcher::EngineeringActivated() {
    for (const QString& menu : engineeringLockedMenus()) {
        form_.setMenuItemEnabled(menu, false);
    }
}

// Returns to the display that OpenEngineering saved before the request is posted, so
// currentDisplay no longer says Engineering while the request waits. The menus are released here
// too, without waiting for it to be served.
void DisplaySwitcher::EngineeringClosed() {
    setCurrentDisplay(state_.previousDisplay);
    requests_.PostRequest(ReadWriteRequest::CloseEngineering, request_delay::kCloseEngineering);
    for (const QString& menu : engineeringLockedMenus()) {
        form_.setMenuItemEnabled(menu, true);
    }
}

void DisplaySwitcher::ServeCloseEngineering() {
    ControllerState& s = state_;
    setCurrentDisplay(s.previousDisplay);
    // Demo mode has no electronics to read back from, so restoring the display is all that is
    // needed.
    if (s.demoMode) {
        return;
    }
    link::ElectronicsLink* link = link_.get();
    if (link == nullptr) {
        return;
    }
    // The boxes and the unit conversion follow what the engineer may have changed.
    if (link->ReadInterpolationAndFrequency()) {
        // Reached only when the read succeeded; after a failed one the conversion in use stays as
        // it is, while the boxes are still filled from what the link holds.
        settings_.RecomputeUnitConversion(link->InterpolationCode());
    }
    showInterpolationAndFrequency(form_, link->ElectronicsType(), link->InterpolationCode(),
                                  link->FrequencyRegister());
    viewActions_.ApplyViewState();
}

void DisplaySwitcher::CloseEngineeringDisplay() {
    dialogs::TEngineeringDisplay* engineering = windows_.commandDialogs.engineering;
    // The visibility test makes this harmless to call at any time, as EnterDemoMode does without
    // knowing whether the window is open.
    if (engineering != nullptr && engineering->isVisible()) {
        engineering->close();
    }
}

void DisplaySwitcher::PostPlotSettings(const dialogs::PlotSettingsEntry& entry) {
    // There is one slot for the entry: posting again before the request is served replaces the
    // earlier values.
    state_.plotSettings = entry;
    state_.commandPending = true;
    requests_.PostRequest(ReadWriteRequest::ApplyPlotSettings, request_delay::kApplyPlotSettings);
}

void DisplaySwitcher::ServeApplyPlotSettings() {
    ControllerState& s = state_;
    // A reference into the shared state, not a copy, so everything below reads the entry as it
    // stands there now.
    const dialogs::PlotSettingsEntry& entry = s.plotSettings;
    link::ElectronicsLink* link = link_.get();
    // The values belong to the plot the window was prepared for.
    const core::DisplayMode plot = entry.display;
    if (plot == core::DisplayMode::EncoderSignal || plot == core::DisplayMode::SignalStrength ||
        plot == core::DisplayMode::EncoderPosition) {
        // A Buffered plot takes back the commandPending that PostPlotSettings set, and does so
        // before ApplyViewState runs below. In the other view states the flag stays set.
        if (s.views.of(plot) == link::ViewState::Buffered) {
            s.commandPending = false;
        }
    }
    switch (plot) {
    case core::DisplayMode::EncoderSignal:
        s.settings.lissplot = entry.plotValue;
        break;
    case core::DisplayMode::SignalStrength:
        // Only the scaling needs a link. The plot value below is stored without one too, so it is
        // kept in demo mode as well.
        if (link != nullptr) {
            // Missing positions count as auto scale, which also guarantees that the range below
            // has values to read.
            if (entry.autoScale || !entry.positions) {
                link->AutoScaleSignalStrength();
            } else {
                link->SetSignalStrengthRange(entry.positions->minimum, entry.positions->maximum);
            }
        }
        s.settings.signalplot = entry.plotValue;
        if (!s.demoMode) {
            if (s.views.of(core::DisplayMode::StatusAndSetup) == link::ViewState::Live) {
                viewActions_.Acquire();
            }
            form_.EnableCommandControls(true);
        }
        break;
    case core::DisplayMode::EncoderPosition:
        if (link != nullptr) {
            // Both ranges are set in one call, so if either is missing both are scaled
            // automatically. An entry with positions but no velocities, for instance, ends up
            // here.
            if (entry.autoScale || !entry.positions || !entry.velocities) {
                link->AutoScalePosition();
            } else {
                link->SetPositionRanges(entry.positions->minimum, entry.positions->maximum,
                                        entry.velocities->minimum, entry.velocities->maximum);
            }
        }
        s.settings.positionplot = static_cast<float>(entry.value);
        break;
    case core::DisplayMode::StatusAndSetup:
    case core::DisplayMode::Engineering:
        break;
    }
    // Follows the switch because it takes the lengths from the settings just changed; saving after
    // it stores the same values.
    link_.applyPlotLengths(s.settings);
    settings_.SaveSettings();
    viewActions_.ApplyViewState();
}

void DisplaySwitcher::PlotTypeClicked(int index) {
    ControllerState& s = state_;
    TMainForm& form = form_;
    if (s.currentDisplay == core::DisplayMode::EncoderSignal) {
        // Compared before the new index is stored, or the change would go unnoticed and the old
        // curve would not be cleared.
        if (index != s.settings.encoderplottype) {
            form.clearPlotArea();
        }
        s.settings.encoderplottype = index;
        form.showEncoderPlotType(index);
    } else if (s.currentDisplay == core::DisplayMode::EncoderPosition) {
        // Clicking the type already shown changes nothing here. A real change also asks the link,
        // if there is one, to redraw the positions for the new layout.
        if (index != s.settings.positionplottype) {
            s.settings.positionplottype = index;
            form.showPositionPlotType(index, s.settings.units);
            if (link::ElectronicsLink* link = link_.get()) {
                link->RequestPositionRedraw();
            }
        }
    }
    settings_.SaveSettings();
}

// Builds whatever currentDisplay names, so callers set that first. For a plot the order is layout,
// grid, then the offer of held data, which needs the finished display. Engineering has a window of
// its own, so nothing in the main form is rebuilt for it.
void DisplaySwitcher::RebuildCurrentDisplay() {
    const core::DisplayMode d = state_.currentDisplay;
    if (d == core::DisplayMode::StatusAndSetup) {
        ShowStatusAndSetupDisplay();
        form_.update();
        held_data::offerHeldData(state_, form_, link_.get());
        return;
    }
    if (d == core::DisplayMode::Engineering) {
        return;
    }
    setUpPlotDisplay(d);
    form_.update();
    drawGrid(d);
    held_data::offerHeldData(state_, form_, link_.get());
}

void DisplaySwitcher::ShowStatusAndSetupDisplay() {
    evaluator_.clearAtIndex();
    form_.ShowStatusAndSetupDisplay(state_.demoMode);
    viewActions_.UpdateWindowTitle();
}

// Lays out the plot from the stored settings and the mode. The two displays that are not plots
// return early and so skip the title update.
void DisplaySwitcher::setUpPlotDisplay(core::DisplayMode display) {
    const ControllerState& s = state_;
    TMainForm& form = form_;
    switch (display) {
    case core::DisplayMode::EncoderSignal:
        form.ShowEncoderSignalDisplay(s.settings.encoderplottype, s.demoMode);
        break;
    case core::DisplayMode::SignalStrength:
        form.ShowSignalStrengthDisplay(s.settings.units, s.demoMode);
        break;
    case core::DisplayMode::EncoderPosition:
        form.ShowEncoderPositionDisplay(
            s.settings.positionplottype, s.settings.units,
            s.views.of(core::DisplayMode::EncoderPosition) == link::ViewState::Live, s.demoMode);
        break;
    case core::DisplayMode::StatusAndSetup:
    case core::DisplayMode::Engineering:
        return;
    }
    viewActions_.UpdateWindowTitle();
}

void DisplaySwitcher::drawGrid(core::DisplayMode display) {
    if (display == core::DisplayMode::EncoderSignal) {
        form_.drawEncoderGrid();
    } else if (display == core::DisplayMode::SignalStrength ||
               display == core::DisplayMode::EncoderPosition) {
        form_.drawGraphGrid();
    }
}

void DisplaySwitcher::FormActivate() {
    TMainForm& form = form_;
    switch (state_.currentDisplay) {
    case core::DisplayMode::StatusAndSetup:
        form.update();
        break;
    case core::DisplayMode::EncoderSignal:
        form.update();
        form.clearEncoderPlot();
        break;
    case core::DisplayMode::SignalStrength:
    case core::DisplayMode::EncoderPosition:
        form.update();
        form.clearGraph();
        break;
    case core::DisplayMode::Engineering:
        // The engineering display is a separate window, so activating the main form shows it
        // again; the pointer is null until the windows have been created.
        if (dialogs::TEngineeringDisplay* engineering = windows_.commandDialogs.engineering) {
            engineering->show();
        }
        break;
    }
}

} // namespace orvex::main
