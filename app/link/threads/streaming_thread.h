// What the three streaming threads (encoder signal, signal strength, position) share: live, they start
// a stream of registers, read it sample by sample into their ring and end the stream; replaying, they
// step through the ring. Each says which registers it streams, how many stop sequences end the stream
// and what one live or replay step does.
#pragma once

#include "link/data_set.h"
#include "link/threads/worker_thread.h"

#include <cstdint>
#include <span>

namespace orvex {

class StreamingThread : public WorkerThread {
public:
    // Writes the ring bookkeeping back (live: where the next sample goes; replay: what is left to show),
    // clears the running flags and reports the end to the controller.
    void ThreadDone() override;

protected:
    // `slotCount` is the number of slots in the ring that `state` belongs to.
    StreamingThread(const WorkerContext& context, const char* name, ThreadMode mode, RingState& state,
                    int slotCount);

    // The registers of the live stream, in the order the electronics send them.
    virtual std::span<const uint8_t> streamRegisters() const = 0;
    // How many stop sequences the end of this stream sends.
    virtual int stopCount() const = 0;
    virtual void liveStep() = 0;
    virtual void replayStep() = 0;

    bool isLive() const { return mode_ == ThreadMode::Live; }
    // A replay starts from the last slot when the stored replay index is out of the ring.
    void clampReplayIndex();
    // A failed stream read: the thread gives up after a few in a row.
    void noteReadFailure();
    // Live, after a sample was counted: wraps the write index at the ring's end.
    void wrapWriteIndex();
    // Replay: true (and a stop requested) once every sample still to show has been shown.
    bool replayCaughtUp();
    // Replay, after a sample was shown: moves on to the next slot.
    void stepReplayIndex();

    const ThreadMode mode_;
    RingState& state_;
    const int slotCount_;
    int cursor_ = 0;
    int counter_ = 0; // live: the write index; replay: samples replayed so far
    int failures_ = 0;
    int64_t lastSampleMs_ = 0;
    bool replaySettled_ = false; // the replay has already settled backCount itself

private:
    void Execute() final;
};

} // namespace orvex
