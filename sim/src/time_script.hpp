// A value over time, piecewise linear through its points and held before the first and after the last.
#pragma once

#include "ze70sim/config.hpp"

#include <span>

namespace ze70sim {

// The script's value at `seconds`; `fallback` when the script is empty. Points must be in time order.
double scriptValue(std::span<const TimePoint> script, double seconds, double fallback);

} // namespace ze70sim
