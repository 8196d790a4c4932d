#include "link/threads/position_thread.h"

#include "ze70_registers.hpp"
#include "zecmds.h"

#include <algorithm>

namespace orvex::link {

namespace {
constexpr int kSlots = PositionVelocityRing::N;
constexpr int kStopCount = 6;
constexpr float kShortestInterval = 0.00001f;
constexpr int kValueCount = static_cast<int>(ze70::kPositionStream.size());

// Where the display starts: the elapsed time, and the replayed slot's sample for a replay's ranges.
float startTime(const PositionVelocityRing& ring, ThreadMode mode) {
    return mode == ThreadMode::Live ? ring.state.totalTime : ring.state.replayTime;
}
PositionItem replayedSample(const PositionVelocityRing& ring, ThreadMode mode) {
    if (mode == ThreadMode::Live) {
        return {};
    }
    const int slot = ring.state.replayIndex;
    // A replay starting out of the ring starts from the last slot (clampReplayIndex).
    const auto s = static_cast<std::size_t>(
        slot < 0 || slot >= PositionVelocityRing::N ? PositionVelocityRing::N - 1 : slot);
    return {ring.position[s], ring.velocity[s], ring.interval[s], 0.0f};
}
} // namespace

PositionThread::PositionThread(const WorkerContext& context, ThreadMode mode, PositionVelocityRing& ring,
                               PositionPlotValues& plot, const PositionZero& zero,
                               const plausible::StreamLimits& limits)
    : StreamingThread(context, "PositionThread", mode, ring.state, kSlots, kValueCount, limits), ring_(ring),
      plot_(plot), zero_(zero), drawer_(context.window.positionGraph, plot, mode == ThreadMode::Replay,
                                        startTime(ring, mode), replayedSample(ring, mode)) {
    RingState& state = ring_.state;
    if (state.writeIndex > 0) {
        previousPosition_ = ring_.position[static_cast<std::size_t>(state.writeIndex - 1)];
    } else if (state.ringFull) {
        previousPosition_ = ring_.position[kSlots - 1];
    }
    if (mode_ == ThreadMode::Live) {
        counter_ = state.writeIndex;
        cursor_ = state.writeIndex;
        ClearRxBuffer(context_.port);
    } else {
        clampReplayIndex();
        cursor_ = state.replayIndex;
    }
    plot_.velocityRestart = true;
}

std::span<const uint8_t> PositionThread::streamRegisters() const {
    return ze70::kPositionStream;
}

int PositionThread::stopCount() const {
    return kStopCount;
}

void PositionThread::liveStep() {
    StreamRecordReader::Record record;
    if (!reader_.next(record)) {
        reader_.purge();
        noteReadFailure();
        lastSampleSeconds_ = static_cast<double>(context_.clock.nowMs()) * 0.001;
        return;
    }
    const int64_t now = context_.clock.nowMs();
    Kept kept{record, 0, sentSeconds(record, now)};
    // Stream order: angle 11:0, angle 29:28, angle 27:12, GenReg0.
    const uint16_t low = record.values[0];
    const uint16_t high = record.values[1];
    const uint16_t mid = record.values[2];
    if (!frameValid(record, plausible::positionRecordValid(low, high, mid, record.values[3]))) {
        dropRecord(record);
        return;
    }
    failures_ = 0;
    kept.raw = ze70::assemblePosition(high, mid, low);
    if (!positionCanFollow(kept.raw, now, record)) {
        dropRecord(record);
        return;
    }
    countKeptRecord();
    commit(kept);
}

float PositionThread::velocitySince(const Kept& kept, int32_t position, float interval) const {
    const float distance = static_cast<float>(position) - static_cast<float>(previousPosition_);
    if (!lastCommitted_) {
        return distance / std::max(interval, static_cast<float>(recordSeconds()));
    }
    if (lastCommitted_->record.run != kept.record.run) {
        // A purge came between the two: how long the earlier record had waited in the receive queue
        // is unknown, so the time between them is too.
        return previousVelocity_;
    }
    // The electronics send records back to back: two of one run were the line time of the bytes
    // between them apart, whenever they were read (a record that waited in the receive queue was
    // read late, not sent late).
    return distance / static_cast<float>(lineSeconds(lastCommitted_->record, kept.record));
}

void PositionThread::commit(const Kept& kept) {
    const int32_t position = kept.raw - zero_.zeroOffset.load();
    // From the sample before, records dropped in between included: the time axis and the saved
    // times keep pace with the line however many records a noisy line spoils. Only a failed read
    // restarts the clock, and a record sent before it then counts the shortest interval.
    const float interval = std::max(sampleInterval(kept.sentAt), kShortestInterval);

    RingState& state = ring_.state;
    float velocity = 0.0f;
    const bool firstOfEmptyRing = counter_ == 0 && !state.ringFull;
    const bool restart = plot_.velocityRestart.exchange(false);
    if (!restart && !firstOfEmptyRing) {
        velocity = velocitySince(kept, position, interval);
    }
    previousPosition_ = position;
    previousVelocity_ = velocity;
    lastCommitted_ = kept;

    const auto slot = static_cast<std::size_t>(cursor_);
    ring_.position[slot] = position;
    ring_.velocity[slot] = velocity;
    ring_.interval[slot] = interval;
    ++counter_;
    state.totalTime += interval;
    recorder_.position(kept.sentAt - recordEpoch_, position, velocity);
    handOver(queue_, PositionItem{position, velocity, interval, state.totalTime});

    wrapWriteIndex();
}

void PositionThread::drawPending() {
    queue_.drain([this](const PositionItem& item) { drawer_.draw(item); });
}

void PositionThread::replayStep() {
    RingState& state = ring_.state;
    const int64_t stepStart = context_.clock.nowMs();
    if (replayCaughtUp()) {
        return;
    }
    const auto slot = static_cast<std::size_t>(cursor_);
    const float interval = ring_.interval[slot];
    ++counter_;
    state.replayTime += interval;
    const PositionItem item{ring_.position[slot], ring_.velocity[slot], interval, state.replayTime};
    synchronise([&] { drawer_.draw(item); });
    stepReplayIndex();

    // Pace at an eighth of the recorded intervals, pausing at least every other step.
    const float next = ring_.interval[static_cast<std::size_t>(cursor_)];
    const float taken = static_cast<float>(context_.clock.nowMs() - stepStart) * 0.001f;
    if (taken >= next || skippedPause_) {
        waitSeconds(next * 0.125f);
        skippedPause_ = false;
    } else {
        skippedPause_ = true;
    }
}

} // namespace orvex::link
