// A window side for the encoder signal stream that does what the plot does: erase five tail points,
// redraw the grid and draw five points into an off-screen image. It times every batch.
#pragma once

#include "link/encoder_plot.h"

#include <QImage>
#include <chrono>
#include <functional>

namespace orvex::bench {

class EncoderImageSink final : public orvex::link::EncoderPlot {
public:
    EncoderImageSink();

    void ClearEncoderPlot() override;
    void PlotEncoderSample(bool erase, uint16_t xAD, uint16_t yAD, uint16_t magnitude, uint16_t angle,
                           float elapsed) override;
    void PlotEncoderBatch(bool erase, const orvex::link::EncoderBatch& draw,
                          const orvex::link::EncoderBatch& eraseSamples, float elapsed) override;

    long batches() const { return batches_; }
    std::chrono::nanoseconds timeInBatches() const { return timeInBatches_; }
    std::chrono::nanoseconds longestBatch() const { return longest_; }
    std::function<void()> afterBatch;

private:
    void drawGrid();
    void drawSample(const orvex::link::EncoderReading& sample, bool erase);

    QImage image_;
    long batches_ = 0;
    std::chrono::nanoseconds timeInBatches_{0};
    std::chrono::nanoseconds longest_{0};
};

} // namespace orvex::bench
