// The position and velocity thread behind the Encoder Position display. Live, it streams the three
// position registers and GenReg0, computes the velocity from consecutive samples, stores position,
// velocity and interval in the PositionVelocity ring and hands every sample to the window side without
// waiting for it; replaying, it re-plots the ring through the blocking hand-over. The window side
// (PositionDrawer) keeps the time windows and the ranges and draws one segment per sample.
#pragma once

#include "link/data_set.h"
#include "link/drawing/position_drawer.h"
#include "link/link_flags.h"
#include "link/plot_values.h"
#include "link/threads/streaming_thread.h"

#include <optional>

namespace orvex::link {

class PositionThread final : public StreamingThread {
public:
    static constexpr int kMaxWindowPoints = PositionDrawer::kMaxWindowPoints;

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
    void drawPending() override;
    // Steps 3 to 12 of a live sample, for a record that passed the checks.
    void commit(const Kept& kept);
    // The velocity from the previous sample to `position`: over the time between them, never shorter
    // than the line took to bring the records between; across a purge, the previous sample's.
    float velocitySince(const Kept& kept, int32_t position, float interval) const;

    PositionVelocityRing& ring_;
    PositionPlotValues& plot_;
    const PositionZero& zero_;
    int32_t previousPosition_ = 0; // for the velocity
    float previousVelocity_ = 0.0f;
    bool skippedPause_ = false;
    std::optional<Kept> lastCommitted_; // the velocity is taken over the time since it
    PositionDrawer drawer_;             // window thread only
    DrawQueue<PositionItem> queue_;
};

} // namespace orvex::link
