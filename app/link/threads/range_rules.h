// The autoscale rules of the signal-strength and position plots: a value outside the range widens it
// by 5 % beyond the value; a new sweep resets the range to 5 % around the value.
#pragma once

#include <cmath>
#include <cstdint>

namespace orvex {

// Position counts are truncated toward zero after scaling.
inline int32_t scaledCount(int32_t p, double factor) {
    return static_cast<int32_t>(std::trunc(static_cast<double>(p) * factor));
}

inline bool widenMaximum(int32_t& maximum, int32_t p) {
    if (p <= maximum) {
        return false;
    }
    maximum = scaledCount(p, p > 0 ? 1.05 : 0.95);
    return true;
}

inline bool widenMinimum(int32_t& minimum, int32_t p) {
    if (p >= minimum) {
        return false;
    }
    minimum = scaledCount(p, p < 0 ? 1.05 : 0.95);
    return true;
}

inline bool widenMaximum(float& maximum, float v) {
    if (!(v > maximum)) {
        return false;
    }
    maximum = v * (v > 0.0f ? 1.05f : 0.95f);
    return true;
}

inline bool widenMinimum(float& minimum, float v) {
    if (!(v < minimum)) {
        return false;
    }
    minimum = v * (v < 0.0f ? 1.05f : 0.95f);
    return true;
}

// The position range around p: 5 % either side, truncated; -1..1 around 0.
inline void resetRangeAround(int32_t p, int32_t& minimum, int32_t& maximum) {
    const double five = 0.05 * static_cast<double>(p);
    const auto plus = static_cast<int32_t>(std::trunc(static_cast<double>(p) + five));
    const auto minus = static_cast<int32_t>(std::trunc(static_cast<double>(p) - five));
    if (p > 0) {
        maximum = plus;
        minimum = minus;
    } else if (p < 0) {
        minimum = plus;
        maximum = minus;
    } else {
        maximum = 1;
        minimum = -1;
    }
}

} // namespace orvex
