// The autoscale rules of the signal-strength and position plots: a value outside the range widens it
// by 5 % beyond the value; a new sweep resets the range to 5 % around the value.
//
// Every rule holds for any value it is given: a limit that would fall outside what its type can hold
// (5 % beyond the largest count, or beyond the largest float) stops at that type's end instead of
// overflowing, so no value read from a data file can make the arithmetic undefined.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace orvex::link {

// Position counts are truncated toward zero after scaling; a result beyond 32 bits stops at the end.
inline int32_t clampedCount(double counts) {
    constexpr auto lowest = static_cast<double>(std::numeric_limits<int32_t>::min());
    constexpr auto highest = static_cast<double>(std::numeric_limits<int32_t>::max());
    return static_cast<int32_t>(std::clamp(std::trunc(counts), lowest, highest));
}

inline int32_t scaledCount(int32_t p, double factor) {
    return clampedCount(static_cast<double>(p) * factor);
}

// A velocity limit beyond the largest float stops there: an infinite limit leaves no scale to draw on.
inline float finiteLimit(float v) {
    constexpr float highest = std::numeric_limits<float>::max();
    return std::isinf(v) ? std::copysign(highest, v) : v;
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
    maximum = finiteLimit(v * (v > 0.0f ? 1.05f : 0.95f));
    return true;
}

inline bool widenMinimum(float& minimum, float v) {
    if (!(v < minimum)) {
        return false;
    }
    minimum = finiteLimit(v * (v < 0.0f ? 1.05f : 0.95f));
    return true;
}

// The position range around p: 5 % either side, truncated; -1..1 around 0.
inline void resetRangeAround(int32_t p, int32_t& minimum, int32_t& maximum) {
    const double five = 0.05 * static_cast<double>(p);
    const int32_t plus = clampedCount(static_cast<double>(p) + five);
    const int32_t minus = clampedCount(static_cast<double>(p) - five);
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

} // namespace orvex::link
