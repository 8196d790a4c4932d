#include "eval/status/signal_gauge.h"

#include <cfloat>
#include <cmath>

namespace orvex::status {

namespace {
// Single precision; a value beyond its range becomes an infinity instead of an undefined conversion.
float toSingle(long double value) {
    if (std::fabs(value) > static_cast<long double>(FLT_MAX)) {
        return value > 0 ? HUGE_VALF : -HUGE_VALF;
    }
    return static_cast<float>(value);
}
} // namespace

float gaugeLevel(float level) {
    // Extended precision before the one rounding to single precision, so a level right at a band
    // threshold lands on the same side every time.
    return toSingle(static_cast<long double>(level) * 1.3L);
}

GaugeBand gaugeBand(float gaugeLevel) {
    if (gaugeLevel > kOptimalAbove) {
        return GaugeBand::Green;
    }
    if (gaugeLevel > kGoodAbove) {
        return GaugeBand::DarkGreen;
    }
    if (gaugeLevel > kMarginalAbove) {
        return GaugeBand::Yellow;
    }
    return GaugeBand::Red;
}

int pointerTop(float gaugeLevel, double gaugeHeight, int gaugeOffset) {
    // gaugeHeight / 512 of a pixel per level step, in single precision.
    float p = toSingle(static_cast<long double>(gaugeHeight * 0.001953125 * static_cast<double>(gaugeLevel)));
    if (static_cast<double>(p) > gaugeHeight) {
        p = static_cast<float>(gaugeHeight);
    }
    if (!(p > 0.0f)) { // negative or not a number: bottom of the gauge
        p = 0.0f;
    }
    const double top = static_cast<double>(gaugeOffset) + gaugeHeight - std::floor(static_cast<double>(p));
    return static_cast<int>(std::lround(top));
}

} // namespace orvex::status
