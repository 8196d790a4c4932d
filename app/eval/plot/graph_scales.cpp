/*
 * Maps positions, times and values to pixel coordinates by plain scaling in double. The column and
 * row functions return nothing instead of an infinity or NaN, and clampedPixel makes a result fit
 * for an int. The two widening functions act only when both ends of a range are equal.
 */
#include "eval/plot/graph_scales.h"

#include <algorithm>
#include <cmath>

namespace orvex::plot {

namespace {

// Last check on each scaled result, since a NaN or infinite input passes through the arithmetic.
std::optional<double> finite(double value) {
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<double> strengthColumn(int32_t position, int32_t minimum, int32_t maximum, int width) {
    // In double: the differences of two counts do not fit 32 bits in general.
    const double span = static_cast<double>(maximum) - static_cast<double>(minimum);
    if (span == 0.0) {
        return std::nullopt;
    }
    const double offset = static_cast<double>(position) - static_cast<double>(minimum);
    // Position 50 in 0..200 on a width of 500 gives 0.25 x 500 = 125.
    return finite(std::trunc(offset / span * width));
}

std::optional<double> timeColumn(double time, double windowStart, double windowLength, int width) {
    // Written as a negation so that a NaN length is refused too.
    if (!(windowLength > 0.0) || !std::isfinite(windowLength)) {
        return std::nullopt;
    }
    // Floor keeps times before the window out of column 0: -0.5 becomes -1, where truncation would
    // give 0.
    return finite(std::floor((time - windowStart) * width / windowLength));
}

std::optional<double> valueRow(double value, double minimum, double maximum, int height) {
    const double span = maximum - minimum;
    if (span == 0.0 || !std::isfinite(span)) {
        return std::nullopt;
    }
    // Rows grow downwards, so the minimum lands on height: value 25 in 0..100 on a height of 400
    // gives 400 - 4 x 25 = 300.
    return finite(std::trunc(height - height / span * (value - minimum)));
}

int32_t widenedPositionMaximum(int32_t maximum, int32_t minimum) {
    if (maximum != minimum) {
        return maximum;
    }
    // trunc(maximum + 0.1) is the maximum itself when it is 0 or more, else one more: always an int32.
    return static_cast<int32_t>(std::trunc(static_cast<double>(maximum) + 0.1));
}

float widenedVelocityMaximum(float maximum, float minimum) {
    if (maximum != minimum) {
        return maximum;
    }
    return static_cast<float>(static_cast<double>(maximum) + 0.1);
}

int clampedPixel(double value, int extent, int margin) {
    // std::clamp would hand NaN through, and converting that to int is undefined.
    if (std::isnan(value)) {
        return -margin;
    }
    const double low = -static_cast<double>(margin);
    const double high = static_cast<double>(extent) + static_cast<double>(margin);
    return static_cast<int>(std::clamp(value, low, high));
}

} // namespace orvex::plot
