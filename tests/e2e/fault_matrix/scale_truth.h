// What the simulated electronics of the fault matrix really send. The scale moves forward at a steady
// speed and its signal sits at the optimal level with a little noise. The simulator's model clock
// advances one step with every streamed record and every answered request instead of with real time,
// so the scale's position at any record is known exactly, however fast or slow the machine runs and
// however long a question waits for its answer.
#pragma once

#include "ze70sim/config.hpp"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace orvex::test::matrix {

// The model clock: each reading is one step later than the one before.
class StepClock {
public:
    static constexpr double kSecondsPerStep = 0.001;

    std::function<double()> modelClock() const {
        return [made = made_] { return static_cast<double>(made->fetch_add(1)) * kSecondsPerStep; };
    }
    // Steps taken so far: every record and answered request made up to now lies below this.
    long steps() const { return made_->load(); }

private:
    std::shared_ptr<std::atomic<long>> made_ = std::make_shared<std::atomic<long>>(0);
};

struct ScaleTruth {
    static constexpr double kStartPeriods = 100.0;     // far from the index at 0: no status bit is set
    static constexpr double kPeriodsPerSecond = 0.5;   // of model time: about 2 counts a step
    static constexpr double kNoise = 2.0;              // A/D units, standard deviation on each channel
    static constexpr double kCountsPerPeriod = 4096.0; // interpolation 4096 (the simulator's default)

    double amplitude = 0.0; // A/D units of the optimal level

    // The counter (zero at 0) at model step `step`.
    int32_t countsAt(double step) const;
    // The model step at which the counter reads `counts` (fractional; before 0 for counts behind the start).
    double stepAt(int32_t counts) const;
    // How far the counter moves in one step.
    double countsPerStep() const;
    // How far the signal's phase turns in one step, in radians.
    double radiansPerStep() const;
    // The simulator's settings of the scale and the signal.
    void applyTo(ze70sim::Config& config) const;
};

ScaleTruth optimalScale();

} // namespace orvex::test::matrix
