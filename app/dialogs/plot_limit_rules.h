// Which fixed plot ranges the graphs can draw. The graphs divide by the width of a range; the
// position graph first widens a range of zero width (position: maximum to trunc(maximum + 0.1),
// velocity: maximum + 0.1), the signal strength graph does not. Equal ends are therefore fine where
// the widening gives the range a width, and refused only where it cannot.
#pragma once

#include <cstdint>

namespace orvex::dialogs {

// Raw counts; the signal strength graph needs the maximum above the minimum.
bool strengthRangeDrawable(std::int32_t minimum, std::int32_t maximum);

// Raw counts; equal ends are drawable when below zero (trunc(maximum + 0.1) is then one more).
bool positionRangeDrawable(std::int32_t minimum, std::int32_t maximum);

// Raw counts per second; equal ends are drawable unless adding 0.1 is lost to single precision.
bool velocityRangeDrawable(float minimum, float maximum);

} // namespace orvex::dialogs
