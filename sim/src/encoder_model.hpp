// The scale and the sensor: position over time, and the sine and cosine channels the A/D converters read.
#pragma once

#include "signal_correction.hpp"
#include "ze70sim/config.hpp"

namespace ze70sim {

struct EncoderSample {
    double periods = 0.0; // scale position in signal periods
    // The position the interpolator reads from the signals it sees: the scale position plus the
    // interpolation error that the channels' offsets, amplitude mismatch and phase error cause (the
    // angle of the distorted pair is not the scale's phase), counted backwards when one channel is
    // inverted. Equal to `periods` for an undistorted signal.
    double interpolatedPeriods = 0.0;
    double amplitude = 0.0;  // x channel amplitude in A/D units, without offsets and noise
    double amplitudeY = 0.0; // y channel amplitude
    int x = 0;               // A/D readings, -2048..2047
    int y = 0;
    // The pair the interpolator and the magnitude are formed from: the readings, corrected when the
    // electronics correct.
    double seenX = 0.0;
    double seenY = 0.0;
};

// The amplitudes of both channels at one moment.
struct ChannelAmplitudes {
    double x = 0.0;
    double y = 0.0;
};

class EncoderModel {
public:
    EncoderModel(MotionConfig motion, SignalConfig signal);

    // The motion and the amplitude script start at model time `now`.
    void setMotion(MotionConfig motion, double now);
    // A new level; the y amplitude and the zones' levels keep their proportion to it.
    void setAmplitude(double amplitude);
    void setAmplitudeScript(std::vector<TimePoint> script, double now);

    double position(double t) const;
    // Periods per second (the slope over a tenth of a millisecond around t).
    double velocity(double t) const;
    // The x amplitude: the level script (or level) at t, the zone's level where the scale is in one.
    double amplitude(double t) const;
    ChannelAmplitudes amplitudes(double t) const;
    // xAD = Ax cos θ + offset + noise, yAD = Ay sin(θ + phase error) + offset + noise, θ = 2π × fraction.
    // The interpolated position follows the angle of the seen pair without the noise: the
    // electronics' interpolator averages many conversions, while each A/D reading is one.
    // `correction`: the electronics correct the pair before they interpolate; null: they do not.
    EncoderSample sample(double t, double noiseX, double noiseY,
                         const SignalCorrection* correction = nullptr) const;

    const MotionConfig& motion() const { return motion_; }
    const SignalConfig& signal() const { return signal_; }

private:
    ChannelAmplitudes amplitudesAt(double t, double periods) const;

    MotionConfig motion_;
    double motionEpoch_ = 0.0;
    SignalConfig signal_;
    double signalEpoch_ = 0.0;
};

} // namespace ze70sim
