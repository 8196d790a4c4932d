#include "eval/plot/encoder_points.h"

#include "ze70_registers.hpp"

#include <cmath>

namespace orvex::plot {

namespace {

constexpr double kPerCount = 0.000244140625; // 1 / 4096
constexpr double kPlotGain = 1.15;           // the square shows about 87 % of full scale
constexpr double kTwoPi = 6.28318530717958;  // as the processed angle has always used it
constexpr double kPerMagnitude = 1.0 / (4096.0 * ze70::kMagnitudeGain);

int pixel(float fraction, int side) {
    // fraction is at most about 0.7 in size: the product is small and exact in double.
    return static_cast<int>(std::floor(static_cast<double>(side) * static_cast<double>(fraction))) + side / 2;
}

} // namespace

int rawPixel(uint16_t reading, int side) {
    const auto fraction = static_cast<float>(ze70::decodeAD(reading) * kPerCount * kPlotGain);
    return pixel(fraction, side);
}

EncoderPoints encoderPoints(const link::EncoderReading& sample, int side) {
    const double theta = ze70::twelveBitValue(sample.angle) * kPerCount * kTwoPi;
    const double radius = ze70::twelveBitValue(sample.magnitude) * kPerMagnitude * kPlotGain;
    const auto across = static_cast<float>(radius * std::cos(theta));
    const auto down = static_cast<float>(radius * std::sin(theta));
    return EncoderPoints{QPoint(rawPixel(sample.xAD, side), rawPixel(sample.yAD, side)),
                         QPoint(pixel(across, side), pixel(down, side))};
}

} // namespace orvex::plot
