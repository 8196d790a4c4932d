// The signal strength thread behind the Signal Strength display. Live, it streams xAD, yAD, the three
// position registers and GenReg0, stores position, xAD and yAD in the SignalStrength ring and hands
// every sample to the window side without waiting for it; replaying, it re-plots the ring at about
// four times the recorded pace through the blocking hand-over. The window side (StrengthDrawer) keeps
// the sweeps and the position range and draws each sample.
#pragma once

#include "link/data_set.h"
#include "link/drawing/strength_drawer.h"
#include "link/link_flags.h"
#include "link/plot_values.h"
#include "link/threads/streaming_thread.h"

namespace orvex::link {

class SignalStrengthThread final : public StreamingThread {
public:
    static constexpr int kMaxSweepPoints = StrengthDrawer::kMaxSweepPoints;

    // Created on the GUI thread: clears the graph, writes the position axis (live, or a manual range)
    // and asks for a new sweep.
    SignalStrengthThread(const WorkerContext& context, ThreadMode mode, SignalStrengthRing& ring,
                         SignalPlotValues& plot, const PositionZero& zero,
                         const plausible::StreamLimits& limits);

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
    // Steps 3 to 10 of a live sample, for a record that passed the checks.
    void commit(const Kept& kept);

    SignalStrengthRing& ring_;
    const PositionZero& zero_;
    StrengthDrawer drawer_; // window thread only
    DrawQueue<StrengthItem> queue_;
};

} // namespace orvex::link
