#include "encoder_model.hpp"

#include "motion.hpp"
#include "time_script.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ze70sim {

namespace {

// The angle of the seen pair less the angle of the undistorted pair, in periods within [-0.5, 0.5):
// what the distortion adds to the position the interpolator reports. Exactly 0 when the pair is
// undistorted, so an ideal signal counts exactly as the scale moves.
double interpolationError(double x, double y, double idealX, double idealY) {
    const double turns = (std::atan2(y, x) - std::atan2(idealY, idealX)) / (2.0 * std::numbers::pi);
    return turns - std::floor(turns + 0.5);
}

int adReading(double value) {
    return static_cast<int>(std::clamp(std::lround(value), -2048L, 2047L));
}

// `level` is given for the signal at `base`; now the signal is at `current`.
double followLevel(double level, double base, double current) {
    return base > 0.0 ? level * current / base : level;
}

constexpr double kVelocityStep = 1e-4; // seconds

} // namespace

EncoderModel::EncoderModel(MotionConfig motion, SignalConfig signal)
    : motion_(std::move(motion)), signal_(std::move(signal)) {}

void EncoderModel::setMotion(MotionConfig motion, double now) {
    motion_ = std::move(motion);
    motionEpoch_ = now;
}

void EncoderModel::setAmplitude(double amplitude) {
    // The y channel and the zones keep their proportion to the level: they belong to the head and
    // the scale, not to the light.
    if (signal_.amplitude > 0.0) {
        const double factor = amplitude / signal_.amplitude;
        if (signal_.amplitudeY) {
            *signal_.amplitudeY *= factor;
        }
        for (SignalZone& zone : signal_.zones) {
            zone.level *= factor;
        }
    }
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

double EncoderModel::velocity(double t) const {
    return (position(t + kVelocityStep) - position(t - kVelocityStep)) / (2.0 * kVelocityStep);
}

ChannelAmplitudes EncoderModel::amplitudesAt(double t, double periods) const {
    const double scripted = scriptValue(signal_.amplitudeScript, t - signalEpoch_, signal_.amplitude);
    double x = scripted;
    for (const SignalZone& zone : signal_.zones) {
        if (periods >= zone.start && periods < zone.end) {
            x = followLevel(zone.level, signal_.amplitude, scripted);
        }
    }
    x = std::clamp(x, 0.0, 2047.0);
    const double y = signal_.amplitudeY ? followLevel(*signal_.amplitudeY, signal_.amplitude, x) : x;
    return {x, std::clamp(y, 0.0, 2047.0)};
}

ChannelAmplitudes EncoderModel::amplitudes(double t) const {
    return amplitudesAt(t, position(t));
}

double EncoderModel::amplitude(double t) const {
    return amplitudes(t).x;
}

EncoderSample EncoderModel::sample(double t, double noiseX, double noiseY,
                                   const SignalCorrection* correction) const {
    EncoderSample s;
    s.periods = position(t);
    const ChannelAmplitudes a = amplitudesAt(t, s.periods);
    s.amplitude = a.x;
    s.amplitudeY = a.y;
    const double fraction = s.periods - std::floor(s.periods);
    const double theta = 2.0 * std::numbers::pi * fraction;
    const double phaseError = signal_.phaseErrorDegrees * std::numbers::pi / 180.0;
    const double x = a.x * std::cos(theta) + signal_.offsetX;
    const double y = a.y * std::sin(theta + phaseError) + signal_.offsetY;
    s.x = adReading(x + noiseX * signal_.noise);
    s.y = adReading(y + noiseY * signal_.noise);

    // The interpolator follows the pair it sees; with one channel inverted that pair turns the other
    // way round, and the counter runs against the motion.
    const int direction = countingDirection(signal_);
    const double idealX = a.x * std::cos(theta);
    const double idealY = direction * a.x * std::sin(theta);
    SignalCorrection::Pair clean{x, y};
    SignalCorrection::Pair seen{static_cast<double>(s.x), static_cast<double>(s.y)};
    if (correction) {
        clean = correction->apply(x, y);
        seen = correction->apply(seen.x, seen.y);
    }
    s.seenX = seen.x;
    s.seenY = seen.y;
    s.interpolatedPeriods = direction * s.periods + interpolationError(clean.x, clean.y, idealX, idealY);
    return s;
}

} // namespace ze70sim
