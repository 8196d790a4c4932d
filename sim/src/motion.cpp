/*
 * Computes the scale position from the model time, holding no state here between calls; the
 * periodic motions first turn seconds into cycles.
 */
#include "motion.hpp"

#include "time_script.hpp"

#include <cmath>
#include <numbers>

namespace ze70sim {

namespace {

// 0 → 1 → 0 → -1 → 0 over one cycle, like sin but with straight flanks.
double triangle(double cycles) {
    // Using floor rather than truncation wraps negative cycles forward too: -0.25 gives f = 0.75,
    // and so -1.
    const double f = cycles - std::floor(cycles);
    if (f < 0.25) {
        return 4.0 * f;
    }
    if (f < 0.75) {
        return 2.0 - 4.0 * f;
    }
    return 4.0 * f - 4.0;
}

} // namespace

double scalePositionAt(const MotionConfig& motion, double seconds) {
    // A cycle time of zero or less leaves sine and triangle resting at start.
    const double cycles = motion.cycleSeconds > 0.0 ? seconds / motion.cycleSeconds : 0.0;
    switch (motion.kind) {
    case MotionKind::Still:
        return motion.start;
    case MotionKind::Constant:
        return motion.start + motion.velocity * seconds;
    case MotionKind::Sine:
        return motion.start + motion.amplitude * std::sin(2.0 * std::numbers::pi * cycles);
    case MotionKind::Triangle:
        return motion.start + motion.amplitude * triangle(cycles);
    case MotionKind::Script:
        return scriptValue(motion.script, seconds, motion.start);
    }
    return motion.start;
}

} // namespace ze70sim
