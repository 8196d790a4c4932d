#include "link/threads/signal_strength_thread.h"

#include "link/threads/range_rules.h"
#include "ze70_registers.hpp"
#include "zecmds.h"

#include <algorithm>

namespace orvex::link {

namespace {
constexpr int kSlots = SignalStrengthRing::N;
constexpr int kStopCount = 8;
constexpr int kValueCount = static_cast<int>(ze70::kSignalStrengthStream.size());

} // namespace

SignalStrengthThread::SignalStrengthThread(const WorkerContext& context, ThreadMode mode,
                                           SignalStrengthRing& ring, SignalPlotValues& plot,
                                           const PositionZero& zero, const plausible::StreamLimits& limits)
    : StreamingThread(context, "SignalStrengthThread", mode, ring.state, kSlots, kValueCount, limits),
      ring_(ring), plot_(plot), zero_(zero), plotLength_(std::min(plot.signalPoints, kMaxSweepPoints)) {
    StrengthGraph* graph = context_.window.strengthGraph;
    if (graph != nullptr) {
        graph->ClearGraph();
    }
    RingState& state = ring_.state;
    const bool live = mode_ == ThreadMode::Live;
    if (graph != nullptr && (live || plot_.signalManualRange)) {
        graph->ShowPositionScale(static_cast<float>(plot_.signalMinPosition),
                                 static_cast<float>(plot_.signalMaxPosition));
    }
    if (live) {
        counter_ = state.writeIndex;
        cursor_ = state.writeIndex;
        ClearRxBuffer(context_.port);
    } else {
        clampReplayIndex();
        cursor_ = state.replayIndex;
        if (plot_.signalManualRange) {
            ownMin_ = plot_.signalMinPosition;
            ownMax_ = plot_.signalMaxPosition;
        }
    }
    plot_.signalRescale = true;
}

int32_t& SignalStrengthThread::rangeMax() {
    return mode_ == ThreadMode::Live ? plot_.signalMaxPosition : ownMax_;
}

int32_t& SignalStrengthThread::rangeMin() {
    return mode_ == ThreadMode::Live ? plot_.signalMinPosition : ownMin_;
}

std::span<const uint8_t> SignalStrengthThread::streamRegisters() const {
    return ze70::kSignalStrengthStream;
}

int SignalStrengthThread::stopCount() const {
    return kStopCount;
}

bool SignalStrengthThread::sweepAndRange(int32_t position) {
    if (++k_ > plotLength_) {
        k_ = 1;
        plot_.signalRescale = true;
    }
    if (!plot_.signalRescale && !plot_.signalManualRange) {
        const bool widenedUp = widenMaximum(rangeMax(), position);
        const bool widenedDown = widenMinimum(rangeMin(), position);
        if (widenedUp || widenedDown) {
            plot_.signalRedraw = true;
            fullRedraw_ = true;
        }
    }
    if (plot_.signalRescale) {
        fullRedraw_ = false;
        synchronise([this] {
            if (StrengthGraph* graph = context_.window.strengthGraph) {
                graph->ClearGraph();
            }
        });
        plot_.signalRedraw = true;
        plot_.signalRescale = false;
        if (!plot_.signalManualRange) {
            resetRangeAround(position, rangeMin(), rangeMax());
        }
    }
    bool redrawn = false;
    if (plot_.signalRedraw) {
        plot_.signalRedraw = false;
        redrawn = fullRedraw_;
        synchronise([this] { rescale(); });
    }
    return redrawn;
}

void SignalStrengthThread::rescale() {
    StrengthGraph* graph = context_.window.strengthGraph;
    if (graph == nullptr) {
        fullRedraw_ = false;
        return;
    }
    graph->ShowPositionScale(static_cast<float>(rangeMin()), static_cast<float>(rangeMax()));
    if (fullRedraw_) {
        fullRedraw_ = false;
        graph->ClearGraph();
        // The points already drawn in this sweep; the current one is drawn next by its sample call.
        const int n = std::min(k_ - 1, plotLength_);
        if (n > 0) {
            graph->RedrawStrengthTrace(sweepPositions_, rangeMax(), rangeMin(), n, sweepHeights_);
        }
    }
}

void SignalStrengthThread::plotSample(int32_t position, uint32_t xAD, uint32_t yAD, float elapsed) {
    const auto k = static_cast<std::size_t>(k_);
    sweepPositions_[k] = position;
    if (StrengthGraph* graph = context_.window.strengthGraph) {
        graph->PlotStrengthSample(position, xAD, yAD, elapsed, rangeMax(), rangeMin(), sweepHeights_[k]);
    }
}

void SignalStrengthThread::liveStep() {
    StreamRecordReader::Record record;
    if (!reader_.next(record)) {
        reader_.purge();
        noteReadFailure();
        return;
    }
    const int64_t now = context_.clock.nowMs();
    // Stream order: xAD, yAD, angle 29:28, angle 27:12, angle 11:0, GenReg0.
    const auto& v = record.values;
    if (!frameValid(record, plausible::signalStrengthRecordValid(v[0], v[1], v[2], v[3], v[4], v[5]))) {
        dropRecord(record); // its time counts in the interval of the next sample kept
        return;
    }
    failures_ = 0;
    const int32_t raw = ze70::assemblePosition(v[2], v[3], v[4]);
    if (!positionCanFollow(raw, now, record)) {
        dropRecord(record);
        return;
    }
    countKeptRecord();
    commit(Kept{record, raw, sentSeconds(record, now)});
}

void SignalStrengthThread::commit(const Kept& kept) {
    const auto& v = kept.record.values;
    const int32_t position = kept.raw - zero_.zeroOffset.load();

    if (sweepAndRange(position)) {
        reader_.purge();
    }

    const float interval = sampleInterval(kept.sentAt);
    const auto slot = static_cast<std::size_t>(cursor_);
    ring_.position[slot] = position;
    ring_.xAD[slot] = v[0];
    ring_.yAD[slot] = v[1];
    ring_.interval[slot] = interval;
    ++counter_;
    ring_.state.totalTime += interval;

    const uint32_t xAD = v[0];
    const uint32_t yAD = v[1];
    synchronise([this, position, xAD, yAD] { plotSample(position, xAD, yAD, ring_.state.totalTime); });

    wrapWriteIndex();
}

void SignalStrengthThread::replayStep() {
    RingState& state = ring_.state;
    const int64_t stepStart = context_.clock.nowMs();
    if (replayCaughtUp()) {
        return;
    }
    const auto slot = static_cast<std::size_t>(cursor_);
    const int32_t position = ring_.position[slot];
    sweepAndRange(position);
    ++counter_;
    state.replayTime += ring_.interval[slot];
    synchronise([this, position, slot] {
        plotSample(position, ring_.xAD[slot], ring_.yAD[slot], ring_.state.replayTime);
    });
    stepReplayIndex();

    const float next = ring_.interval[static_cast<std::size_t>(cursor_)];
    const float taken = static_cast<float>(context_.clock.nowMs() - stepStart) * 0.001f;
    if (taken < next) {
        waitSeconds(next * 0.25f);
    }
}

} // namespace orvex::link
