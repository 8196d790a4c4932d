// Whole captures of a known scene, made the way the electronics make them: the scale moves as the
// scene says, the signals carry its offsets, phase error and amplitudes, scaled over time (a dip) or
// along the travel (a zone); the counter follows the pair the electronics see: the motion plus the
// interpolation error of the distorted pair, and against the motion when a channel is inverted (the
// phase error beyond +-90 degrees mirrors the pair), as the simulator counts.
#pragma once

#include "link/measurement/measurement.h"
#include "synthetic_signal.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace orvex::alignment::test {

struct Scene {
    Figure figure;                                // amplitudes, offsets, phase, noise (A/D units)
    std::function<double(double)> periodsAt;      // scale position in periods at t seconds
    std::function<double(double, double)> gainAt; // amplitude factor at (t, periods); none: 1
    double recordsPerSecond = 350.0;
    double seconds = 10.0;
    int keepEvery = 1; // keep one record in n (a starved line)
    // Electronics whose counter keeps its whole periods with the motion even when the pair is
    // mirrored: the low bits follow the pair, the whole periods do not.
    bool wholePeriodsFollowMotion = false;
    uint32_t seed = 1;
};

// Constant velocity and back-and-forth motions, in periods.
std::function<double(double)> constantMotion(double periodsPerSecond, double start = 0.0);
std::function<double(double)> backAndForth(double amplitude, double cycleSeconds, double centre = 0.0);
// A gain of `level` from `from` to `to` seconds (a dip), or over [from, to) periods (a zone).
std::function<double(double, double)> dipAt(double from, double to, double level);
std::function<double(double, double)> zoneAt(double from, double to, double level);

std::vector<link::EncoderSample> encoderCapture(const Scene& scene);
std::vector<link::StrengthSample> strengthCapture(const Scene& scene);
std::vector<link::StatusSample> statusCapture(const Scene& scene);

} // namespace orvex::alignment::test
