// The ViewState of every display, and the window caption each state gives.
#pragma once

#include "core/display_mode.h"
#include "link/view_state.h"

#include <QString>
#include <array>

namespace orvex::main {

// The caption of the main window while live mode starts, and while demo mode lasts until the next
// title update.
inline constexpr char kLiveModeCaption[] = "Tessel Orvex Software";
inline constexpr char kDemoModeCaption[] = "Tessel Orvex Software - Demo Mode";

// "... - Data Display Stopped" (Stopped, StepBack), "... - Displaying Live Data", "... - Viewing
// Buffered Data".
QString windowTitleFor(link::ViewState state);

class ViewStates {
public:
    // Every display starts Live.
    ViewStates() { setAll(link::ViewState::Live); }

    link::ViewState of(core::DisplayMode display) const { return states_[index(display)]; }
    void set(core::DisplayMode display, link::ViewState state) { states_[index(display)] = state; }
    void setAll(link::ViewState state) { states_.fill(state); }
    // The four data displays only (the search from the menu).
    void setDataDisplays(link::ViewState state);

private:
    static std::size_t index(core::DisplayMode display);

    std::array<link::ViewState, 5> states_{};
};

} // namespace orvex::main
