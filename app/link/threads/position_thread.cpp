#include "link/threads/position_thread.h"

#include "link/threads/range_rules.h"
#include "ze70_registers.hpp"
#include "zecmds.h"

#include <algorithm>
#include <limits>

namespace orvex::link {

namespace {
constexpr int kSlots = PositionVelocityRing::N;
constexpr int kStopCount = 6;
constexpr float kShortestInterval = 0.00001f;
constexpr int kValueCount = static_cast<int>(ze70::kPositionStream.size());

// One count beside p, staying inside the 32-bit range.
int32_t countBelow(int32_t p) {
    return p > std::numeric_limits<int32_t>::min() ? p - 1 : p;
}
int32_t countAbove(int32_t p) {
    return p < std::numeric_limits<int32_t>::max() ? p + 1 : p;
}
} // namespace

PositionThread::PositionThread(const WorkerContext& context, ThreadMode mode, PositionVelocityRing& ring,
                               PositionPlotValues& plot, const PositionZero& zero,
                               const plausible::StreamLimits& limits)
    : StreamingThread(context, "PositionThread", mode, ring.state, kSlots, kValueCount, limits), ring_(ring),
      plot_(plot), zero_(zero), windowLength_(plot.positionSeconds), window_(std::make_unique<Window>()) {
    RingState& state = ring_.state;
    if (state.writeIndex > 0) {
        previousPosition_ = ring_.position[static_cast<std::size_t>(state.writeIndex - 1)];
    } else if (state.ringFull) {
        previousPosition_ = ring_.position[kSlots - 1];
    }
    const bool live = mode_ == ThreadMode::Live;
    if (live) {
        counter_ = state.writeIndex;
        cursor_ = state.writeIndex;
        windowStart_ = state.totalTime;
    } else {
        clampReplayIndex();
        cursor_ = state.replayIndex;
        windowStart_ = state.replayTime;
        if (plot_.positionManualRange) {
            own_ = {plot_.positionMinPosition, plot_.positionMaxPosition, plot_.velocityMin,
                    plot_.velocityMax};
        } else {
            const auto slot = static_cast<std::size_t>(cursor_);
            const int32_t p = ring_.position[slot];
            const float v = ring_.velocity[slot];
            own_ = {countBelow(p), countAbove(p), v - 1.0f, v + 1.0f};
        }
    }
    windowEnd_ = windowStart_ + windowLength_;
    if (PositionGraph* graph = context_.window.positionGraph) {
        graph->ShowTimeScale(windowStart_, windowEnd_);
        graph->ShowPositionVelocityScales(plot_.positionMinPosition, plot_.positionMaxPosition,
                                          plot_.velocityMin, plot_.velocityMax);
    }
    if (live) {
        ClearRxBuffer(context_.port);
    }
    plot_.positionRescale = true;
}

PositionThread::Ranges PositionThread::rangesInUse() const {
    if (mode_ == ThreadMode::Replay) {
        return own_;
    }
    return {plot_.positionMinPosition, plot_.positionMaxPosition, plot_.velocityMin, plot_.velocityMax};
}

void PositionThread::storeRanges(const Ranges& ranges) {
    if (mode_ == ThreadMode::Replay) {
        own_ = ranges;
        return;
    }
    plot_.positionMinPosition = ranges.positionMin;
    plot_.positionMaxPosition = ranges.positionMax;
    plot_.velocityMin = ranges.velocityMin;
    plot_.velocityMax = ranges.velocityMax;
}

std::span<const uint8_t> PositionThread::streamRegisters() const {
    return ze70::kPositionStream;
}

int PositionThread::stopCount() const {
    return kStopCount;
}

void PositionThread::advanceWindow(float interval, float sampleTime, bool strictlyLonger) {
    inWindow_ += interval;
    const bool lengthReached = strictlyLonger ? inWindow_ > windowLength_ : inWindow_ >= windowLength_;
    if (lengthReached || k_ + 1 >= kMaxWindowPoints) {
        windowStart_ = sampleTime;
        windowEnd_ = windowStart_ + windowLength_;
        inWindow_ = 0.0f;
        k_ = 1;
        synchronise([this] {
            if (PositionGraph* graph = context_.window.positionGraph) {
                graph->ShowTimeScale(windowStart_, windowEnd_);
            }
        });
        plot_.positionRedraw = true;
    } else {
        ++k_;
    }
}

void PositionThread::applyRanges(int32_t position, float velocity) {
    Ranges r = rangesInUse();
    if (!plot_.positionRescale && !plot_.positionManualRange) {
        const bool a = widenMaximum(r.positionMax, position);
        const bool b = widenMinimum(r.positionMin, position);
        const bool c = widenMaximum(r.velocityMax, velocity);
        const bool d = widenMinimum(r.velocityMin, velocity);
        if (a || b || c || d) {
            plot_.positionRedraw = true;
        }
    }
    if (plot_.positionRescale) {
        plot_.positionRedraw = true;
        plot_.positionRescale = false;
        if (!plot_.positionManualRange) {
            resetRangeAround(position, r.positionMin, r.positionMax);
            r.velocityMin = velocity - 0.01f;
            r.velocityMax = velocity + 0.01f;
        }
    }
    storeRanges(r);
}

void PositionThread::sampleOperation(int32_t position, float velocity, float elapsed) {
    if (k_ == 1) {
        previousDrawnPosition_ = position;
        previousDrawnVelocity_ = velocity;
    }
    const auto k = static_cast<std::size_t>(k_);
    window_->position[k] = position;
    window_->velocity[k] = velocity;
    window_->time[k] = elapsed;
    const float previousTime = k_ >= 2 ? window_->time[k - 1] : elapsed;
    if (PositionGraph* graph = context_.window.positionGraph) {
        const Ranges r = rangesInUse();
        graph->PlotPositionSegment(position, previousDrawnPosition_, previousDrawnVelocity_, velocity,
                                   elapsed, windowStart_, windowLength_, previousTime, r.positionMax,
                                   r.positionMin, r.velocityMax, r.velocityMin, plot_.positionManualRange);
    }
}

bool PositionThread::rescaleOperation() {
    PositionGraph* graph = context_.window.positionGraph;
    if (graph == nullptr) {
        return false;
    }
    if (plot_.positionManualRange) {
        graph->ShowPositionVelocityScales(plot_.positionMinPosition, plot_.positionMaxPosition,
                                          plot_.velocityMin, plot_.velocityMax);
    }
    graph->ClearGraph();
    if (k_ < 2) {
        return false;
    }
    const Ranges r = rangesInUse();
    graph->ShowPositionVelocityScales(r.positionMin, r.positionMax, r.velocityMin, r.velocityMax);
    graph->RedrawPositionTraces(window_->position, window_->velocity, window_->time, windowStart_,
                                windowLength_, r.positionMax, r.positionMin, r.velocityMax, r.velocityMin,
                                k_);
    return true;
}

bool PositionThread::drawSample(int32_t position, float velocity, float elapsed) {
    synchronise([&] { sampleOperation(position, velocity, elapsed); });
    previousDrawnPosition_ = position;
    previousDrawnVelocity_ = velocity;
    bool redrawn = false;
    if (plot_.positionRedraw) {
        plot_.positionRedraw = false;
        synchronise([&] { redrawn = rescaleOperation(); });
    }
    return redrawn;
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
    if (!plot_.positionRescale && !firstOfEmptyRing) {
        velocity = velocitySince(kept, position, interval);
    }
    previousPosition_ = position;
    previousVelocity_ = velocity;
    lastCommitted_ = kept;

    advanceWindow(interval, state.totalTime + interval, false);
    applyRanges(position, velocity);

    const auto slot = static_cast<std::size_t>(cursor_);
    ring_.position[slot] = position;
    ring_.velocity[slot] = velocity;
    ring_.interval[slot] = interval;
    ++counter_;
    state.totalTime += interval;

    if (drawSample(position, velocity, state.totalTime)) {
        reader_.purge(); // the bytes that piled up during the full redraw are stale
    }

    wrapWriteIndex();
}

void PositionThread::replayStep() {
    RingState& state = ring_.state;
    const int64_t stepStart = context_.clock.nowMs();
    if (replayCaughtUp()) {
        return;
    }
    const auto slot = static_cast<std::size_t>(cursor_);
    const float interval = ring_.interval[slot];
    const int32_t position = ring_.position[slot];
    const float velocity = ring_.velocity[slot];
    advanceWindow(interval, state.replayTime + interval, true);
    applyRanges(position, velocity);
    ++counter_;
    state.replayTime += interval;
    drawSample(position, velocity, state.replayTime);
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
