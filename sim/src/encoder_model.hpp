// The scale and the sensor: position over time, and the sine and cosine channels the A/D converters read.
#pragma once

#include "ze70sim/config.hpp"

namespace ze70sim {

struct EncoderSample {
    double periods = 0.0; // scale position in signal periods
    // The position the interpolator reads from the signals: the scale position plus the interpolation
    // error that the channels' offsets and phase error cause (the angle of the distorted pair is not
    // the scale's phase). Equal to `periods` for an undistorted signal.
    double interpolatedPeriods = 0.0;
    double amplitude = 0.0; // signal amplitude in A/D units, without offsets and noise
    int x = 0;              // A/D readings, -2048..2047
    int y = 0;
};

class EncoderModel {
public:
    EncoderModel(MotionConfig motion, SignalConfig signal);

    // The motion and the amplitude script start at model time `now`.
    void setMotion(MotionConfig motion, double now);
    void setAmplitude(double amplitude);
    void setAmplitudeScript(std::vector<TimePoint> script, double now);

    double position(double t) const;
    double amplitude(double t) const;
    // xAD = A cos θ + offset + noise, yAD = A sin(θ + phase error) + offset + noise, θ = 2π × fraction.
    // The interpolated position follows the angle of the pair without the noise: the electronics'
    // interpolator averages many conversions, while each A/D reading is one.
    EncoderSample sample(double t, double noiseX, double noiseY) const;

    const MotionConfig& motion() const { return motion_; }
    const SignalConfig& signal() const { return signal_; }

private:
    MotionConfig motion_;
    double motionEpoch_ = 0.0;
    SignalConfig signal_;
    double signalEpoch_ = 0.0;
};

} // namespace ze70sim
