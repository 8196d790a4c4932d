// A window side for the three stream displays that keeps every sample drawn, each with the number of
// records the simulated electronics had made when it was drawn, and counts the full redraws.
#pragma once

#include "link/encoder_plot.h"
#include "link/position_graph.h"
#include "link/strength_graph.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

namespace orvex::bench {

struct DrawnSample {
    int32_t position = 0;  // signal strength and position displays
    float velocity = 0.0f; // position display
    orvex::link::EncoderReading
        signal;    // encoder signal display; xAD and yAD on the signal strength display too
    long made = 0; // records made by then
};

class StreamSink final : public orvex::link::EncoderPlot,
                         public orvex::link::StrengthGraph,
                         public orvex::link::PositionGraph {
public:
    // `recordsMade` tells how many records the electronics have made so far.
    explicit StreamSink(std::function<long()> recordsMade) : recordsMade_(std::move(recordsMade)) {}

    void ClearEncoderPlot() override {}
    void PlotEncoderSample(bool, uint16_t, uint16_t, uint16_t, uint16_t, float) override {}
    void PlotEncoderBatch(bool, const orvex::link::EncoderBatch& draw, const orvex::link::EncoderBatch&,
                          float) override;

    void ClearGraph() override {}
    void ShowPositionScale(float, float) override {}
    void PlotStrengthSample(int32_t position, uint32_t xAD, uint32_t yAD, float, int32_t, int32_t,
                            int32_t& height) override;
    void RedrawStrengthTrace(std::span<const int32_t>, int32_t, int32_t, int,
                             std::span<const int32_t>) override {
        ++redraws;
    }

    void ShowTimeScale(float, float) override {}
    void ShowPositionVelocityScales(int32_t, int32_t, float, float) override {}
    void PlotPositionSegment(int32_t position, int32_t, float, float velocity, float, float, float, float,
                             int32_t, int32_t, float, float, bool) override;
    void RedrawPositionTraces(std::span<const int32_t>, std::span<const float>, std::span<const float>, float,
                              float, int32_t, int32_t, float, float, int) override {
        ++redraws;
    }

    std::vector<DrawnSample> samples;
    int redraws = 0;
    // Samples are kept while this is true. The window draws after the thread has read, and at the end
    // of a stream it draws what is still queued while the electronics answer the stop: samples drawn
    // then would be compared with records made long after they were read.
    bool keeping = true;

private:
    std::function<long()> recordsMade_;
};

} // namespace orvex::bench
