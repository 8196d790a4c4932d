/*
 * Clamps to the end points and blends linearly between the two points around the asked time.
 */
#include "time_script.hpp"

#include <algorithm>

namespace ze70sim {

double scriptValue(std::span<const TimePoint> script, double seconds, double fallback) {
    if (script.empty()) {
        return fallback;
    }
    if (seconds <= script.front().seconds) {
        return script.front().value;
    }
    if (seconds >= script.back().seconds) {
        return script.back().value;
    }
    // The early returns guarantee a point on each side; points (0, 10) and (4, 30) give 15 at
    // second 1.
    const auto after = std::upper_bound(script.begin(), script.end(), seconds,
                                        [](double t, const TimePoint& p) { return t < p.seconds; });
    const TimePoint& b = *after;
    const TimePoint& a = *(after - 1);
    const double span = b.seconds - a.seconds;
    if (span <= 0.0) {
        return b.value;
    }
    return a.value + (b.value - a.value) * (seconds - a.seconds) / span;
}

} // namespace ze70sim
