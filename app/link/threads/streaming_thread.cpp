#include "link/threads/streaming_thread.h"

#include "zecmds.h"

#include <algorithm>

namespace orvex {

namespace {
constexpr int kFailuresTolerated = 2;
} // namespace

StreamingThread::StreamingThread(const WorkerContext& context, const char* name, ThreadMode mode,
                                 RingState& state, int slotCount)
    : WorkerThread(context, name), mode_(mode), state_(state), slotCount_(slotCount) {}

void StreamingThread::Execute() {
    state_.threadActive = true;
    context_.flags.threadRunning = true;
    if (isLive()) {
        const std::span<const uint8_t> registers = streamRegisters();
        if (!SyncElectronics(true) ||
            BeginAsyncZE70(context_.port, static_cast<int32_t>(registers.size()), registers.data()) < 0) {
            errorFlag_ = true;
            requestStop();
        }
    }
    lastSampleMs_ = context_.clock.nowMs();
    while (!stopRequested()) {
        if (isLive()) {
            liveStep();
        } else {
            replayStep();
        }
    }
    // The stream is ended here rather than in the end handling, so the GUI thread never waits on the
    // line; the port is still this thread's until the end handling has cleared the running flag.
    if (isLive() && !errorFlag_) {
        endStream(stopCount());
    }
}

void StreamingThread::clampReplayIndex() {
    if (state_.replayIndex < 0 || state_.replayIndex >= slotCount_) {
        state_.replayIndex = slotCount_ - 1;
    }
}

void StreamingThread::noteReadFailure() {
    if (++failures_ > kFailuresTolerated) {
        errorFlag_ = true;
        requestStop();
    }
}

void StreamingThread::wrapWriteIndex() {
    if (counter_ > slotCount_ - 1) {
        counter_ = 0;
        state_.ringFull = true;
    }
    cursor_ = counter_;
    state_.writeIndex = counter_;
}

bool StreamingThread::replayCaughtUp() {
    if (counter_ >= state_.backCount) {
        requestStop(); // the end handling settles backCount
        return true;
    }
    return false;
}

void StreamingThread::stepReplayIndex() {
    state_.replayIndex = stepForward(state_.replayIndex, slotCount_);
    cursor_ = state_.replayIndex;
}

void StreamingThread::ThreadDone() {
    const bool replay = !isLive();
    if (replay && !replaySettled_) {
        state_.backCount = std::max(state_.backCount - counter_, 0);
    }
    finishRingRun(state_, replay, counter_);
}

} // namespace orvex
