// The signal strength thread behind the Signal Strength display. Live, it streams xAD, yAD, the three
// position registers and GenReg0, stores position, xAD and yAD in the SignalStrength ring, keeps the
// plot's position range (autoscaling unless it is fixed) and hands every sample to the graph;
// replaying, it re-plots the ring at about four times the recorded pace. The plot works in sweeps of
// at most the plot length's number of points.
#pragma once

#include "core/plot_setting_ranges.h"
#include "link/data_set.h"
#include "link/link_flags.h"
#include "link/plot_values.h"
#include "link/threads/streaming_thread.h"

#include <array>

namespace orvex::link {

class SignalStrengthThread final : public StreamingThread {
public:
    // The longest sweep the plot settings allow.
    static constexpr int kMaxSweepPoints = core::kPlotSettingRanges.signalStrengthPoints.maximum;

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
    // Steps 3 to 10 of a live sample, for a record that passed the checks.
    void commit(const Kept& kept);
    // Steps 4 to 7 of a sample: sweep count, autoscale, new sweep, rescale. Returns true when the
    // graph was redrawn in full (live: the bytes that piled up meanwhile are dropped).
    bool sweepAndRange(int32_t position);
    void rescale();                                                               // GUI thread
    void plotSample(int32_t position, uint32_t xAD, uint32_t yAD, float elapsed); // GUI thread
    int32_t& rangeMax();
    int32_t& rangeMin();

    SignalStrengthRing& ring_;
    SignalPlotValues& plot_;
    const PositionZero& zero_;
    int plotLength_;
    int k_ = 0; // points in the current sweep
    bool fullRedraw_ = false;
    int32_t ownMin_ = 0; // replay: the thread's own range
    int32_t ownMax_ = 0;
    std::array<int32_t, kMaxSweepPoints + 1> sweepPositions_{}; // indexed 1..k
    std::array<int32_t, kMaxSweepPoints + 1> sweepHeights_{};
};

} // namespace orvex::link
