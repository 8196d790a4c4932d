/*
 * Corrects a pair of channel readings for offset, gain and phase, and converts the correction to
 * and from five 16-bit registers. calibratedFor() derives a correction from a signal's configured
 * errors and sends it through the registers, so the result carries their rounding and limits.
 */
#include "signal_correction.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ze70sim {

namespace {

constexpr double kUnitGain = 32768.0;
constexpr double kPhaseStep = 0.01;     // degrees per register step
// Staying short of 90 keeps cos(phase), the divisor in apply(), above zero.
constexpr double kLargestPhase = 89.99; // degrees

double radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

uint16_t gainRegister(double gain) {
    // 1.0 becomes 0x8000; the top value 0xFFFF is just below 2.0, and a negative gain becomes 0.
    return static_cast<uint16_t>(std::clamp(std::lround(gain * kUnitGain), 0L, 0xFFFFL));
}

uint16_t signedRegister(double value) {
    // The step through int16_t gives two's complement, so -1 becomes 0xFFFF and signedValue() can
    // undo it.
    return static_cast<uint16_t>(static_cast<int16_t>(std::clamp(std::lround(value), -32768L, 32767L)));
}

double signedValue(uint16_t r) {
    return static_cast<double>(static_cast<int16_t>(r));
}

// The phase error within +/-90 degrees that remains once a mirrored pair is taken as it is.
double foldedPhase(double degrees) {
    // 170 folds to 10 and -170 to -10; exactly 90 stays as it is.
    if (degrees > 90.0) {
        return 180.0 - degrees;
    }
    if (degrees < -90.0) {
        return -180.0 - degrees;
    }
    return degrees;
}

} // namespace

SignalCorrection::Pair SignalCorrection::apply(double x, double y) const {
    // The phase register can hold angles far beyond 90 degrees, so the limit is applied here as
    // well.
    const double phase = radians(std::clamp(phaseDegrees, -kLargestPhase, kLargestPhase));
    const double xc = (x - offsetX) * gainX;
    // With x = cos a and y = sin(a + phase), taking away x * sin(phase) leaves sin a * cos(phase),
    // and the division restores sin a. It needs the corrected xc, not the raw x.
    const double yc = ((y - offsetY) * gainY - xc * std::sin(phase)) / std::cos(phase);
    return {xc, yc};
}

SignalCorrection SignalCorrection::fromRegisters(const std::array<uint16_t, 5>& r) {
    return SignalCorrection{r[0] / kUnitGain, signedValue(r[1]), r[2] / kUnitGain, signedValue(r[3]),
                            signedValue(r[4]) * kPhaseStep};
}

std::array<uint16_t, 5> SignalCorrection::registers() const {
    return {gainRegister(gainX), signedRegister(offsetX), gainRegister(gainY), signedRegister(offsetY),
            signedRegister(phaseDegrees / kPhaseStep)};
}

SignalCorrection SignalCorrection::calibratedFor(const SignalConfig& signal) {
    SignalCorrection c;
    c.offsetX = signal.offsetX;
    c.offsetY = signal.offsetY;
    // Amplitudes of 1140 and 912 give a gain of 1.25, register 0xA000. A missing or non-positive
    // amplitudeY leaves the gain at 1.0.
    if (signal.amplitudeY && *signal.amplitudeY > 0.0) {
        c.gainY = signal.amplitude / *signal.amplitudeY;
    }
    c.phaseDegrees = std::clamp(foldedPhase(signal.phaseErrorDegrees), -kLargestPhase, kLargestPhase);
    // What the registers can hold is what the electronics apply.
    return fromRegisters(c.registers());
}

int countingDirection(const SignalConfig& signal) {
    // The cosine is negative exactly where the error lies beyond 90 degrees, and it also copes
    // with angles past a full turn.
    return std::cos(radians(signal.phaseErrorDegrees)) < 0.0 ? -1 : 1;
}

} // namespace ze70sim
