#include "main/control/view_states.h"

namespace orvex {

QString windowTitleFor(ViewState state) {
    switch (state) {
    case ViewState::Live:
        return QStringLiteral("Tessel Orvex Software - Displaying Live Data");
    case ViewState::Buffered:
        return QStringLiteral("Tessel Orvex Software - Viewing Buffered Data");
    case ViewState::Stopped:
    case ViewState::StepBack:
        break;
    }
    return QStringLiteral("Tessel Orvex Software - Data Display Stopped");
}

void ViewStates::setDataDisplays(ViewState state) {
    for (DisplayMode display : {DisplayMode::StatusAndSetup, DisplayMode::EncoderSignal,
                                DisplayMode::SignalStrength, DisplayMode::EncoderPosition}) {
        set(display, state);
    }
}

std::size_t ViewStates::index(DisplayMode display) {
    const int value = static_cast<int>(display);
    // A value outside the five displays cannot come from the program; keep it inside the array.
    return static_cast<std::size_t>(value < 0 || value > 4 ? 0 : value);
}

} // namespace orvex
