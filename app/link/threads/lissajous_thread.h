// The encoder signal thread behind the Encoder Signal display. Live, it streams xAD, yAD, the low
// angle bits and the magnitude, stores each sample in the EncoderSignal ring and hands the samples to
// the plot in batches of five, together with the tail samples that leave the plot, without waiting for
// the window side; replaying, it re-plots the ring one sample at a time at twice the recorded pace
// through the blocking hand-over.
#pragma once

#include "link/data_set.h"
#include "link/encoder_plot.h"
#include "link/threads/streaming_thread.h"

namespace orvex::link {

class LissajousThread final : public StreamingThread {
public:
    // Created on the GUI thread: clears the plot; `plotLength` is the number of samples kept visible.
    LissajousThread(const WorkerContext& context, ThreadMode mode, EncoderSignalRing& ring, int plotLength,
                    const plausible::StreamLimits& limits);

private:
    // A record that passed the checks.
    struct Kept {
        EncoderReading sample;
        double sentAt = 0.0; // when it left the electronics (sentSeconds)
    };

    std::span<const uint8_t> streamRegisters() const override;
    int stopCount() const override;
    void liveStep() override;
    void replayStep() override;
    void drawPending() override;
    // Steps 4 to 8 of a live sample, for a record that passed the checks.
    void commit(const Kept& kept);
    EncoderReading sampleAt(int slot) const;

    EncoderSignalRing& ring_;
    int plotLength_;
    int tail_ = 0; // oldest sample still visible
    bool erase_ = false;
    EncoderBatch drawBatch_{};
    EncoderBatch eraseBatch_{};
    int batchCount_ = 0;
    // A live batch as PlotEncoderBatch draws it.
    struct Batch {
        bool erase = false;
        EncoderBatch draw{};
        EncoderBatch erased{};
        float elapsed = 0.0f;
    };
    DrawQueue<Batch> queue_;
};

} // namespace orvex::link
