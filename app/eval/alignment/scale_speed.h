// The highest scale speed the quadrature output allows. Each quadrature state is one output count, and
// the output frequency f gives 4 f states a second (7.2 MHz: 28.8 million), so the scale may move at
// most 4 f counts a second: 4 f x signal period / N.
#pragma once

#include "ze70_registers.hpp"

#include <optional>

namespace orvex::alignment {

// Quadrature states a second of a frequency code (register 0x02, bits 0..3) on the electronics type;
// none where the type has no frequency for the code (a ZE70c's codes 0 and 7..15).
std::optional<double> quadStatesPerSecond(ze70::ElectronicsType type, int frequencyCode);

// The highest scale speed, in the signal period's units a second: the output's `quadStatesPerSecond`,
// the interpolation N (output counts a period) and the signal period (e.g. 20 um: N = 4096 at 28.8
// million states a second gives 140625 um/s). Zero when N or the period is not positive.
double highestScaleSpeed(double quadStatesPerSecond, int interpolation, double signalPeriod);

// The same from the size of one output count (the resolution, `unitsPerCount`): states a second x
// resolution, in the resolution's units a second.
double highestScaleSpeedOfResolution(double quadStatesPerSecond, double unitsPerCount);

} // namespace orvex::alignment
