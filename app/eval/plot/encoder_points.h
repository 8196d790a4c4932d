// Where one encoder-signal sample lands on the square Lissajous plot: the pre-processed (raw) point
// from the two A/D readings and the processed point rebuilt from the magnitude and angle registers.
#pragma once

#include "link/encoder_plot.h"

#include <QPoint>
#include <cstdint>

namespace orvex::plot {

struct EncoderPoints {
    QPoint raw;
    QPoint processed;
    friend bool operator==(const EncoderPoints&, const EncoderPoints&) = default;
};

// Pixel of one A/D reading on a plot `side` pixels wide: the signed 12-bit reading s scaled to
// s / 4096 x 1.15 in single precision, then floor(side x f) + side div 2. Full scale (+-2048) lies
// 1.15 x side / 2 from the centre, outside the square.
int rawPixel(uint16_t reading, int side);

// Both points of a sample. Screen y grows downwards: positive readings and angles below the centre.
EncoderPoints encoderPoints(const link::EncoderReading& sample, int side);

} // namespace orvex::plot
