// The plot ranges between the link's raw counts and the display units the plot settings window
// offers them in. A position is shown as floor(raw x interpolationScale) x unitsPerCount, a velocity
// as raw x interpolationScale x unitsPerCount; both with `digits` decimals and at most 10
// significant digits.
#pragma once

#include "core/unit_conversion.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace orvex::core {

double positionInUnits(std::int32_t raw, const UnitConversion& units);
double velocityInUnits(float raw, const UnitConversion& units);

// The text of a limit box.
QString limitText(double value, int digits);

// True when positions and velocities can be converted back to raw counts: unitsPerCount and
// interpolationScale are above zero and finite (in demo mode they are zero until a data file
// supplies them).
bool unitsKnown(const UnitConversion& units);

// A position typed in display units back to raw counts: first to output counts (units /
// unitsPerCount), truncated toward zero, then to the lowest raw count showing that output count. A
// value that lies within the rounding of a limit box's text (`digits` decimals, 10 significant
// digits) of a whole output count gives that count, so a range shown and applied unchanged keeps its
// texts. Nothing when the units are not known or the result does not fit a signed 32-bit count.
std::optional<std::int32_t> rawPosition(double value, const UnitConversion& units, int digits);

// A velocity typed in display units back to raw counts per second (units / (unitsPerCount x
// interpolationScale)); nothing when the units are not known or the result is not a finite
// single-precision value.
std::optional<float> rawVelocity(double value, const UnitConversion& units);

} // namespace orvex::core
