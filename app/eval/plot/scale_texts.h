// The texts of the axis value labels that follow the data, and of the elapsed time.
#pragma once

#include "eval/plot/unit_scale.h"

#include <QString>
#include <array>
#include <cstdint>

namespace orvex::plot {

// Five labels at 0, 25, 50, 75 and 100 % of the way along an axis. Element 0 is the label numbered 1
// (the maximum end: XValue1 on the right, YValue1 or YValue6 at the top), element 4 the label
// numbered 5 (the minimum end).
using ScaleTexts = std::array<QString, 5>;

// Elapsed seconds with one decimal (fixed, precision 6): "12.3".
QString elapsedTimeText(float seconds);

// Signal strength graph, position axis (XValue1..5): each end floor(counts x interpolationScale, in
// single precision) x unitsPerCount; general format, 7 digits: "0.95", "0.975", "1", "1.025", "1.05".
ScaleTexts positionScaleTexts(float minimum, float maximum, const UnitScale& units);

// Position graph, time axis (XValue1..5): seconds, fixed, precision 9, 1 decimal.
ScaleTexts timeScaleTexts(float windowStart, float windowEnd);

// Position graph, position axis (YValue1..5): as positionScaleTexts; fixed, precision 8, 3 decimals.
ScaleTexts positionAxisTexts(int32_t minimum, int32_t maximum, const UnitScale& units);

// Position graph, velocity axis (YValue6..10): counts/s x interpolationScale x unitsPerCount; fixed,
// precision 4, 2 decimals.
ScaleTexts velocityAxisTexts(float minimum, float maximum, const UnitScale& units);

} // namespace orvex::plot
