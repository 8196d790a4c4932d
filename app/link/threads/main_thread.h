// The status polling thread behind the Status and Setup display. Live, it polls status, xAD, yAD and
// the position (each after a purge and a sync) and stores each sample in the SetupStatus ring;
// replaying, it walks the ring from the replay index at the recorded pace. Every sample is shown
// through ShowStatusSample on the GUI thread.
#pragma once

#include "link/data_set.h"
#include "link/link_flags.h"
#include "link/threads/worker_thread.h"

namespace orvex::link {

class MainThread final : public WorkerThread {
public:
    // Created on the GUI thread. Live: purges the receive queue and starts at writeIndex. Replay:
    // starts at replayIndex with backCount samples to show.
    MainThread(const WorkerContext& context, ThreadMode mode, SetupStatusRing& ring, PositionZero& zero);

    void ThreadDone() override;

private:
    void Execute() override;
    void liveStep();
    void replayStep();
    // One failed exchange: the first abandons the sample, the second in a row ends the thread, and so
    // does the one that abandons the kAbandonedSamplesLimit-th sample in a row.
    void failedExchange();
    // GUI thread: the magnitude average over four samples, then EvaluateStatus.
    void ShowStatusSample();

    ThreadMode mode_;
    SetupStatusRing& ring_;
    PositionZero& zero_;
    int cursor_ = 0;
    int counter_ = 0; // live: the write index; replay: samples still to show
    int64_t lastSampleMs_ = 0;
    bool errorLatch_ = false;
    // A good sync clears the latch, so electronics that answer every sync but no read (an adapter that
    // delivers each answer after the sync has given up waiting, a line that spoils every longer reply)
    // would be polled for ever, the display "live" and empty. This many samples abandoned in a row,
    // some ten seconds of them, count as a lost connection; a line that brings one sample in ten
    // still shows something every second.
    static constexpr int kAbandonedSamplesLimit = 80;
    int abandonedInRow_ = 0;
    int averageCount_ = 0;
    float accumulator_ = 0.0f;
};

} // namespace orvex::link
