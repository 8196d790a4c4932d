/*
 * Computes the scale's position as a linear function of the model step, and its inverse. applyTo
 * hands the simulator the same constants, so prediction and simulation agree only while both use
 * them.
 */
#include "scale_truth.h"

#include <cmath>
#include <numbers>

namespace orvex::test::matrix {

namespace {

double periodsAt(double step) {
    return ScaleTruth::kStartPeriods + ScaleTruth::kPeriodsPerSecond * step * StepClock::kSecondsPerStep;
}

} // namespace

int32_t ScaleTruth::countsAt(double step) const {
    // Step 0 gives 409600 counts; step 1 gives 409602.048, floored to 409602.
    return static_cast<int32_t>(std::floor(periodsAt(step) * kCountsPerPeriod));
}

// Because countsAt floors, the way back can fall short by just under 1/2.048 of a step: 409602
// gives about 0.977, not 1.
double ScaleTruth::stepAt(int32_t counts) const {
    const double periods = static_cast<double>(counts) / kCountsPerPeriod;
    return (periods - kStartPeriods) / (kPeriodsPerSecond * StepClock::kSecondsPerStep);
}

double ScaleTruth::countsPerStep() const {
    return kPeriodsPerSecond * StepClock::kSecondsPerStep * kCountsPerPeriod;
}

double ScaleTruth::radiansPerStep() const {
    return 2.0 * std::numbers::pi * kPeriodsPerSecond * StepClock::kSecondsPerStep;
}

void ScaleTruth::applyTo(ze70sim::Config& config) const {
    config.motion.kind = ze70sim::MotionKind::Constant;
    config.motion.start = kStartPeriods;
    config.motion.velocity = kPeriodsPerSecond;
    config.signal.amplitude = amplitude;
    config.signal.noise = kNoise;
}

ScaleTruth optimalScale() {
    return ScaleTruth{ze70sim::levelAmplitude(ze70sim::LevelName::Optimal)};
}

} // namespace orvex::test::matrix
