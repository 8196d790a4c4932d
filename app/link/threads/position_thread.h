// The position and velocity thread behind the Encoder Position display. Live, it streams the three
// position registers and GenReg0, computes the velocity from consecutive samples, stores position,
// velocity and interval in the PositionVelocity ring, keeps the ranges (autoscaling unless fixed) and
// hands every sample to the graph as one segment; replaying, it re-plots the ring. The plot works in
// time windows of the plot length in seconds.
#pragma once

#include "link/data_set.h"
#include "link/link_flags.h"
#include "link/plot_values.h"
#include "link/threads/streaming_thread.h"

#include <array>
#include <memory>
#include <optional>

namespace orvex::link {

class PositionThread final : public StreamingThread {
public:
    // A window holds at most this many points (indexed 1..kMaxWindowPoints - 1); a window that would
    // collect more ends early and the next one begins.
    static constexpr int kMaxWindowPoints = 20000;

    // Created on the GUI thread: writes the time and range axes, asks for a new sweep. `limits`: what
    // the electronics allow at the stream's line speed, interpolation and output frequency.
    PositionThread(const WorkerContext& context, ThreadMode mode, PositionVelocityRing& ring,
                   PositionPlotValues& plot, const PositionZero& zero, const plausible::StreamLimits& limits);

private:
    // A record that passed the checks.
    struct Kept {
        StreamRecordReader::Record record;
        int32_t raw = 0;     // 30-bit position as the electronics count it
        double sentAt = 0.0; // when it left the electronics (sentSeconds)
    };

    std::span<const uint8_t> streamRegisters() const override;
    int stopCount() const override;
    void liveStep() override;
    void replayStep() override;
    // Steps 3 to 12 of a live sample, for a record that passed the checks.
    void commit(const Kept& kept);
    // The velocity from the previous sample to `position`: over the time between them, never shorter
    // than the line took to bring the records between; across a purge, the previous sample's.
    float velocitySince(const Kept& kept, int32_t position, float interval) const;
    // Window bookkeeping for a sample of `interval` seconds ending at `sampleTime`.
    void advanceWindow(float interval, float sampleTime, bool strictlyLonger);
    // Autoscale and new-sweep rules on the ranges in use.
    void applyRanges(int32_t position, float velocity);
    void sampleOperation(int32_t position, float velocity, float elapsed); // GUI thread
    bool rescaleOperation();                                               // GUI thread; true: redrawn
    // The sample call, the previous drawn values and, when flagged, the rescale; true when the graph
    // was redrawn in full.
    bool drawSample(int32_t position, float velocity, float elapsed);

    struct Ranges {
        int32_t positionMin = 0;
        int32_t positionMax = 0;
        float velocityMin = 0.0f;
        float velocityMax = 0.0f;
    };
    Ranges rangesInUse() const;
    void storeRanges(const Ranges& ranges);

    struct Window {
        std::array<int32_t, kMaxWindowPoints> position{};
        std::array<float, kMaxWindowPoints> velocity{};
        std::array<float, kMaxWindowPoints> time{};
    };

    PositionVelocityRing& ring_;
    PositionPlotValues& plot_;
    const PositionZero& zero_;
    float windowLength_;
    int32_t previousPosition_ = 0; // for the velocity
    float previousVelocity_ = 0.0f;
    float windowStart_ = 0.0f;
    float windowEnd_ = 0.0f;
    float inWindow_ = 0.0f;
    int k_ = 0;
    int32_t previousDrawnPosition_ = 0;
    float previousDrawnVelocity_ = 0.0f;
    Ranges own_; // replay: the thread's own ranges
    bool skippedPause_ = false;
    std::unique_ptr<Window> window_;    // about 240 kB: kept off the stack and out of the thread object
    std::optional<Kept> lastCommitted_; // the velocity is taken over the time since it
};

} // namespace orvex::link
