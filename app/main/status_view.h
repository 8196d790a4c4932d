// Puts what the status evaluation decided onto the Status and Setup display's components.
#pragma once

#include "eval/status/status_update.h"

#include <QColor>

namespace orvex::main {

class FormComponents;

QColor lampColour(std::uint32_t rgb);

// Texts, lamps, index state, gauge band and pointer as the update says; parts it leaves empty stay.
void applyStatusUpdate(FormComponents& components, const status::StatusUpdate& update);

// Shows both halves of one band and hides the other six; None hides all eight.
void showGaugeBand(FormComponents& components, status::GaugeBand band);

// The three alarm lamps go back to the neutral colour.
void resetAlarmLamps(FormComponents& components);

} // namespace orvex::main
