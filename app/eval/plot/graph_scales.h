// From data values to pixel coordinates on the signal strength and position graphs. Each result is a
// whole number held in a double, because it may lie far outside the graph (a position outside a
// fixed range); nothing is returned when the range cannot be scaled (zero width, or not finite).
#pragma once

#include <cstdint>
#include <optional>

namespace orvex::plot {

// Signal strength: X = (position - minimum) / (maximum - minimum) x width, truncated toward zero.
std::optional<double> strengthColumn(int32_t position, int32_t minimum, int32_t maximum, int width);

// Position graph: x = floor((time - window start) x width / window length).
std::optional<double> timeColumn(double time, double windowStart, double windowLength, int width);

// Position graph: y = height - height / (maximum - minimum) x (value - minimum), truncated toward zero.
std::optional<double> valueRow(double value, double minimum, double maximum, int height);

// A position range of zero width is widened to trunc(maximum + 0.1) (which still leaves a range of
// zero width for a maximum of zero or more).
int32_t widenedPositionMaximum(int32_t maximum, int32_t minimum);

// A velocity range of zero width is widened to maximum + 0.1.
float widenedVelocityMaximum(float maximum, float minimum);

// A pixel coordinate as an int: values beyond `margin` pixels outside 0..extent are moved to that
// margin (they are off the graph either way), NaN to -margin, so the conversion never overflows.
int clampedPixel(double value, int extent, int margin = 8);

} // namespace orvex::plot
