/*
 * Gives the window title for a view state and maps displays to their slots in the stored states.
 */
#include "main/control/view_states.h"

namespace orvex::main {

QString windowTitleFor(link::ViewState state) {
    switch (state) {
    case link::ViewState::Live:
        return QStringLiteral("Tessel Orvex Software - Displaying Live Data");
    case link::ViewState::Buffered:
        return QStringLiteral("Tessel Orvex Software - Viewing Buffered Data");
    case link::ViewState::Stopped:
    // Shares the stopped title, so a step back does not change the caption.
    case link::ViewState::StepBack:
        break;
    }
    return QStringLiteral("Tessel Orvex Software - Data Display Stopped");
}

// Engineering is left out, so its slot keeps its value.
void ViewStates::setDataDisplays(link::ViewState state) {
    for (core::DisplayMode display :
         {core::DisplayMode::StatusAndSetup, core::DisplayMode::EncoderSignal,
          core::DisplayMode::SignalStrength, core::DisplayMode::EncoderPosition}) {
        set(display, state);
    }
}

std::size_t ViewStates::index(core::DisplayMode display) {
    // The enumerator's number is the slot: 4 stays 4, while 5 or -1 becomes 0.
    const int value = static_cast<int>(display);
    // A value outside the five displays cannot come from the program; keep it inside the array.
    return static_cast<std::size_t>(value < 0 || value > 4 ? 0 : value);
}

} // namespace orvex::main
