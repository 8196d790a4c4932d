// Window side of the Encoder Signal display (the Lissajous figure), as the encoder signal thread sees
// it. Every call runs on the GUI thread while the thread waits.
#pragma once

#include <array>
#include <cstdint>

namespace orvex::link {

// One streamed encoder-signal sample as the plot draws it: raw register values (the measurement keeps
// the same values with their time as link::EncoderSample).
struct EncoderReading {
    uint16_t xAD = 0;       // register 0x65, signed 12-bit reading in bits 4..15
    uint16_t yAD = 0;       // register 0x64
    uint16_t magnitude = 0; // register 0x26, unsigned 12 bits in bits 4..15
    uint16_t angle = 0;     // register 0x67, angle bits 11..0 in bits 4..15
};

constexpr int kEncoderBatchSize = 5;
using EncoderBatch = std::array<EncoderReading, kEncoderBatchSize>;

class EncoderPlot {
public:
    virtual ~EncoderPlot() = default;

    // Fill the plot with black and draw its grid (called when a thread is created).
    virtual void ClearEncoderPlot() = 0;

    // Replay: erase (paint black) or draw one sample; when drawing, redraw the grid and show elapsed.
    virtual void PlotEncoderSample(bool erase, uint16_t xAD, uint16_t yAD, uint16_t magnitude, uint16_t angle,
                                   float elapsed) = 0;

    // Live: when erase is true first erase the five tail samples, then redraw the grid, draw the five
    // new samples and show elapsed. A batch position that has no tail sample to erase (the tail began
    // to follow within this batch) repeats the draw sample of that position, which is drawn again.
    virtual void PlotEncoderBatch(bool erase, const EncoderBatch& draw, const EncoderBatch& eraseSamples,
                                  float elapsed) = 0;
};

} // namespace orvex::link
