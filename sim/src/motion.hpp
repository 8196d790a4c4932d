// Where the scale is under the sensor at a given model time, in signal periods.
#pragma once

#include "ze70sim/config.hpp"

namespace ze70sim {

double scalePositionAt(const MotionConfig& motion, double seconds);

} // namespace ze70sim
