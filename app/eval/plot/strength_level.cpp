/*
 * Converts two A/D readings to a percentage and a percentage to a dot height, narrowing to float
 * between steps, which can decide on which side of a whole pixel the final floor lands.
 */
#include "eval/plot/strength_level.h"

#include "ze70_registers.hpp"

#include <cmath>

namespace orvex::plot {

float strengthPercent(uint32_t xAD, uint32_t yAD) {
    const double x = ze70::decodeAD(static_cast<uint16_t>(xAD & 0xFFFFu));
    const double y = ze70::decodeAD(static_cast<uint16_t>(yAD & 0xFFFFu));
    const double magnitude = std::sqrt(x * x + y * y);
    // A magnitude of 1000 becomes 250, then 325, then about 63.48 percent.
    auto percent = static_cast<float>(magnitude * 0.25);
    percent = static_cast<float>(static_cast<double>(percent) * 1.3);
    percent = static_cast<float>(static_cast<double>(percent) * 0.1953125);
    return percent > 100.0f ? 100.0f : percent;
}

int strengthHeight(int graphHeight, float percent) {
    if (!(percent > 0.0f)) {
        percent = 0.0f; // also NaN
    } else if (percent > 100.0f) {
        percent = 100.0f;
    }
    const auto scaled = static_cast<float>(static_cast<double>(graphHeight) * static_cast<double>(percent));
    // The result lies in 0..graphHeight and fits an int.
    return static_cast<int>(std::floor(static_cast<double>(scaled) * 0.01));
}

} // namespace orvex::plot
