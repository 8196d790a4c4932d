/*
 * Runs one status sample after another until a stop is requested, either polled from the
 * electronics or replayed from the ring. A live sample is read completely before it is stored at
 * the cursor, and only then shown and the write index moved on. A replay waits out the stored
 * interval, shows the slot and steps forward until its count runs out. Both paths meet in the
 * display step, which reads the slot under the cursor, so the cursor may move only after the
 * sample has been shown.
 */
#include "link/threads/main_thread.h"

#include "ze70_registers.hpp"
#include "zecmds.h"

#include <cmath>

namespace orvex::link {

namespace {
constexpr int kSlots = SetupStatusRing::N;
}

MainThread::MainThread(const WorkerContext& context, ThreadMode mode, SetupStatusRing& ring,
                       PositionZero& zero)
    : WorkerThread(context, "MainThread"), mode_(mode), ring_(ring), zero_(zero) {
    RingState& state = ring_.state;
    if (mode_ == ThreadMode::Live) {
        ClearRxBuffer(context_.port);
        cursor_ = state.writeIndex;
        counter_ = state.writeIndex;
    } else {
        // A replay index of -1 (a live run that ended exactly at a wrap) is the last slot.
        if (state.replayIndex < 0 || state.replayIndex >= kSlots) {
            state.replayIndex = kSlots - 1;
        }
        cursor_ = state.replayIndex;
        counter_ = state.backCount;
    }
}

void MainThread::Execute() {
    // The clock starts with the run, not at construction, so time spent before the thread runs
    // does not count towards the first sample.
    lastSampleMs_ = context_.clock.nowMs();
    recordEpoch_ = static_cast<double>(lastSampleMs_) * 0.001;
    context_.flags.threadRunning = true;
    ring_.state.threadActive = true;
    while (!stopRequested()) {
        if (mode_ == ThreadMode::Live) {
            liveStep();
        } else {
            replayStep();
        }
    }
}

void MainThread::failedExchange() {
    // The latch is tested first, so a second failure with no success between ends the run without
    // touching the count. If a sync succeeds but its read fails, the latch clears and sets again,
    // and only the count can end the run.
    if (!errorLatch_ && ++abandonedInRow_ < kAbandonedSamplesLimit) {
        errorLatch_ = true; // the sample is abandoned; the next step starts with the status read
        return;
    }
    errorFlag_ = true;
    requestStop();
}

void MainThread::liveStep() {
    const int port = context_.port;
    uint16_t values[3] = {};
    constexpr uint8_t kPolled[3] = {ze70::reg::Status, ze70::reg::xAD, ze70::reg::yAD};
    for (int read = 0; read < 3; ++read) {
        ClearRxBuffer(port);
        if (!SyncElectronics(ze70::SyncPurge::BeforeFirstAndAfterEachFailure)) {
            failedExchange();
            return;
        }
        errorLatch_ = false;
        if (ReadRegisterZE70(port, ze70::registerWord(kPolled[read]), &values[read]) < 0) {
            failedExchange();
            return;
        }
        errorLatch_ = false;
    }
    ClearRxBuffer(port);
    if (!SyncElectronics(ze70::SyncPurge::BeforeFirstAndAfterEachFailure)) {
        failedExchange();
        return;
    }
    errorLatch_ = false;
    int32_t position = 0;
    if (ReadShiftedPositionZE70(port, &position) < 0) {
        failedExchange();
        return;
    }
    errorLatch_ = false;
    // Handled only once the position has been read, so a request outlives an abandoned sample. The
    // sample that sets the zero is itself stored as 0.
    if (zero_.zeroRequested.load()) {
        zero_.zeroOffset = position;
        zero_.zeroRequested = false;
    }
    // Both are 30-bit positions: the difference fits 32 bits.
    const int32_t relative = position - zero_.zeroOffset.load();

    // All four reads have succeeded by here; an abandoned sample leaves the slot, the counter and
    // the total time as they were.
    abandonedInRow_ = 0;
    const float interval = takeInterval(lastSampleMs_);
    ring_.status[static_cast<std::size_t>(cursor_)] = values[0];
    ring_.xAD[static_cast<std::size_t>(cursor_)] = values[1];
    ring_.yAD[static_cast<std::size_t>(cursor_)] = values[2];
    ring_.position[static_cast<std::size_t>(cursor_)] = relative;
    ring_.interval[static_cast<std::size_t>(cursor_)] = interval;
    ++counter_;
    ring_.state.totalTime += interval;
    recorder_.status(static_cast<double>(lastSampleMs_) * 0.001 - recordEpoch_, relative, values[1],
                     values[2], values[0]);

    synchronise([this] { ShowStatusSample(); });

    // After the last slot is written, counter_ equals kSlots and both indices return to 0.
    if (counter_ > kSlots - 1) {
        counter_ = 0;
        cursor_ = 0;
        ring_.state.ringFull = true;
    } else {
        cursor_ = counter_;
    }
    ring_.state.writeIndex = counter_;
}

void MainThread::replayStep() {
    RingState& state = ring_.state;
    if (counter_ <= 0) {
        // Nothing (more) to show: never show a slot that holds no sample.
        state.backCount = 0;
        requestStop();
        return;
    }
    waitSeconds(ring_.interval[static_cast<std::size_t>(cursor_)]);
    synchronise([this] { ShowStatusSample(); });
    --counter_;
    if (counter_ <= 0) {
        state.backCount = 0;
        requestStop();
        return;
    }
    // Adds the interval of the slot just shown, so it must come before the cursor moves.
    state.replayTime += ring_.interval[static_cast<std::size_t>(cursor_)];
    state.replayIndex = stepForward(state.replayIndex, kSlots);
    cursor_ = state.replayIndex;
}

void MainThread::ShowStatusSample() {
    ++averageCount_;
    const auto slot = static_cast<std::size_t>(cursor_);
    const auto x = static_cast<float>(ze70::decodeAD(static_cast<uint16_t>(ring_.xAD[slot])));
    const auto y = static_cast<float>(ze70::decodeAD(static_cast<uint16_t>(ring_.yAD[slot])));
    // Each sample adds a quarter of its magnitude, and the fourth scales the sum by another
    // quarter: four magnitudes of 400 add up to 400 and give 100.
    accumulator_ += std::sqrt(x * x + y * y) * 0.25f;
    bool valid = false;
    if (averageCount_ > 3) {
        valid = true;
        averageCount_ = 0;
        accumulator_ *= 0.25f;
    }
    if (StatusDisplay* display = context_.window.status) {
        const bool replay = mode_ == ThreadMode::Replay;
        const float elapsed = replay ? ring_.state.replayTime : ring_.state.totalTime;
        display->EvaluateStatus(ring_.position[slot], accumulator_, static_cast<uint16_t>(ring_.status[slot]),
                                elapsed, replay, valid);
    }
    // Cleared only after the display has received the finished value; the three samples before it
    // pass a partial sum with valid false.
    if (averageCount_ == 0) {
        accumulator_ = 0.0f;
    }
}

void MainThread::ThreadDone() {
    RingState& state = ring_.state;
    const bool replay = mode_ == ThreadMode::Replay;
    if (replay) {
        // Keeps the number of samples still to show, which the constructor reads back when a
        // stopped replay is resumed.
        state.backCount = counter_ > 0 ? counter_ : 0;
    }
    finishRingRun(state, replay, counter_);
}

} // namespace orvex::link
