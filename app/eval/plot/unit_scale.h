// From counts to display units, as the axis labels of the graphs need it.
#pragma once

#include <functional>

namespace orvex::plot {

struct UnitScale {
    float interpolationScale = 1.0f; // N / 4096 for interpolation N
    float unitsPerCount = 1.0f;      // display units per output count
};

// Asked each time labels are written, so the labels always use the conversion in force (it changes
// with the interpolation, the encoder set-up and the units of a loaded data file).
using UnitScaleSource = std::function<UnitScale()>;

} // namespace orvex::plot
