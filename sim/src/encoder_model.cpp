#include "encoder_model.hpp"

#include "motion.hpp"
#include "time_script.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ze70sim {

namespace {

// The angle of the distorted pair less the scale's phase, in periods within [-0.5, 0.5): what the
// offsets and the phase error add to the position the interpolator reports. Exactly 0 when the pair
// is undistorted, so an ideal signal counts exactly as the scale moves.
double interpolationError(double x, double y, double idealX, double idealY) {
    const double turns = (std::atan2(y, x) - std::atan2(idealY, idealX)) / (2.0 * std::numbers::pi);
    return turns - std::floor(turns + 0.5);
}

int adReading(double value) {
    return static_cast<int>(std::clamp(std::lround(value), -2048L, 2047L));
}

} // namespace

EncoderModel::EncoderModel(MotionConfig motion, SignalConfig signal)
    : motion_(std::move(motion)), signal_(std::move(signal)) {}

void EncoderModel::setMotion(MotionConfig motion, double now) {
    motion_ = std::move(motion);
    motionEpoch_ = now;
}

void EncoderModel::setAmplitude(double amplitude) {
    signal_.amplitude = amplitude;
    signal_.amplitudeScript.clear();
}

void EncoderModel::setAmplitudeScript(std::vector<TimePoint> script, double now) {
    signal_.amplitudeScript = std::move(script);
    signalEpoch_ = now;
}

double EncoderModel::position(double t) const {
    return scalePositionAt(motion_, t - motionEpoch_);
}

double EncoderModel::amplitude(double t) const {
    const double a = scriptValue(signal_.amplitudeScript, t - signalEpoch_, signal_.amplitude);
    return std::clamp(a, 0.0, 2047.0);
}

EncoderSample EncoderModel::sample(double t, double noiseX, double noiseY) const {
    EncoderSample s;
    s.periods = position(t);
    s.amplitude = amplitude(t);
    const double fraction = s.periods - std::floor(s.periods);
    const double theta = 2.0 * std::numbers::pi * fraction;
    const double phaseError = signal_.phaseErrorDegrees * std::numbers::pi / 180.0;
    const double idealX = s.amplitude * std::cos(theta);
    const double idealY = s.amplitude * std::sin(theta);
    const double x = idealX + signal_.offsetX;
    const double y = s.amplitude * std::sin(theta + phaseError) + signal_.offsetY;
    s.interpolatedPeriods = s.periods + interpolationError(x, y, idealX, idealY);
    s.x = adReading(x + noiseX * signal_.noise);
    s.y = adReading(y + noiseY * signal_.noise);
    return s;
}

} // namespace ze70sim
