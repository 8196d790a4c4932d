// The encoder signal thread behind the Encoder Signal display. Live, it streams xAD, yAD, the low
// angle bits and the magnitude, stores each sample in the EncoderSignal ring and hands the samples to
// the plot in batches of five, together with the tail samples that leave the plot; replaying, it
// re-plots the ring one sample at a time at twice the recorded pace.
#pragma once

#include "link/data_set.h"
#include "link/encoder_plot.h"
#include "link/threads/worker_thread.h"

namespace orvex {

class LissajousThread final : public WorkerThread {
public:
    // Created on the GUI thread: clears the plot; `plotLength` is the number of samples kept visible.
    LissajousThread(const WorkerContext& context, ThreadMode mode, EncoderSignalRing& ring, int plotLength);

    void ThreadDone() override;

private:
    void Execute() override;
    void liveStep();
    void replayStep();
    EncoderSample sampleAt(int slot) const;

    ThreadMode mode_;
    EncoderSignalRing& ring_;
    int plotLength_;
    int cursor_ = 0;
    int counter_ = 0; // live: the write index; replay: samples replayed so far
    int tail_ = 0;    // oldest sample still visible
    bool erase_ = false;
    bool caughtUp_ = false;
    EncoderBatch drawBatch_{};
    EncoderBatch eraseBatch_{};
    int batchCount_ = 0;
    int failures_ = 0;
    int64_t lastSampleMs_ = 0;
};

} // namespace orvex
