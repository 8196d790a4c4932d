/*
 * Turns stream records into ring samples when live, and ring samples back into drawing when
 * replaying. A live record passes the bit check and then the position check before commit()
 * stores, records and queues it; drawPending() later draws the queue. Replay skips the queue and
 * draws each sample inside the blocking hand-over. Both ways share cursor_ as the ring slot in
 * hand, and the times in the ring's state.
 */
#include "link/threads/signal_strength_thread.h"

#include "ze70_registers.hpp"
#include "zecmds.h"

#include <algorithm>

namespace orvex::link {

namespace {
constexpr int kSlots = SignalStrengthRing::N;
constexpr int kStopCount = 8;
// Taken from the register list, so the reader's record length follows it; the indices in
// liveStep() depend on the same order.
constexpr int kValueCount = static_cast<int>(ze70::kSignalStrengthStream.size());

} // namespace

SignalStrengthThread::SignalStrengthThread(const WorkerContext& context, ThreadMode mode,
                                           SignalStrengthRing& ring, SignalPlotValues& plot,
                                           const PositionZero& zero, const plausible::StreamLimits& limits)
    : StreamingThread(context, "SignalStrengthThread", mode, ring.state, kSlots, kValueCount, limits),
      ring_(ring), zero_(zero), drawer_(context.window.strengthGraph, plot, mode == ThreadMode::Replay) {
    RingState& state = ring_.state;
    if (mode_ == ThreadMode::Live) {
        // A live run goes on behind the samples already in the ring.
        counter_ = state.writeIndex;
        cursor_ = state.writeIndex;
        ClearRxBuffer(context_.port);
    } else {
        // The clamp has to come first, because cursor_ takes the index over and is used to address
        // the ring.
        clampReplayIndex();
        cursor_ = state.replayIndex;
    }
}

std::span<const uint8_t> SignalStrengthThread::streamRegisters() const {
    return ze70::kSignalStrengthStream;
}

int SignalStrengthThread::stopCount() const {
    return kStopCount;
}

void SignalStrengthThread::liveStep() {
    StreamRecordReader::Record record;
    if (!reader_.next(record)) {
        // The purge drops any partial record and starts a new run, so the next record has to be
        // searched for.
        reader_.purge();
        noteReadFailure();
        return;
    }
    // Taken before the checks, so that the time stays close to the record's arrival.
    const int64_t now = context_.clock.nowMs();
    // Stream order: xAD, yAD, angle 29:28, angle 27:12, angle 11:0, GenReg0.
    const auto& v = record.values;
    if (!frameValid(record, plausible::signalStrengthRecordValid(v[0], v[1], v[2], v[3], v[4], v[5]))) {
        dropRecord(record); // its time counts in the interval of the next sample kept
        return;
    }
    // Cleared as soon as the bits are right, even if the position is refused below.
    failures_ = 0;
    const int32_t raw = ze70::assemblePosition(v[2], v[3], v[4]);
    // Compares raw counts: with the zero offset taken off, a new zero set during the stream would
    // look like a jump.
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

    const float interval = sampleInterval(kept.sentAt);
    const auto slot = static_cast<std::size_t>(cursor_);
    ring_.position[slot] = position;
    ring_.xAD[slot] = v[0];
    ring_.yAD[slot] = v[1];
    ring_.interval[slot] = interval;
    ++counter_;
    // Added before the hand-over, so the drawn time includes this sample's own interval: 1.000 s
    // and 0.002 s give 1.002 s.
    ring_.state.totalTime += interval;
    recorder_.strength(kept.sentAt - recordEpoch_, position, v[0], v[1]);
    handOver(queue_, StrengthItem{position, v[0], v[1], ring_.state.totalTime});

    // Comes last, once all four arrays hold the sample.
    wrapWriteIndex();
}

void SignalStrengthThread::drawPending() {
    queue_.drain([this](const StrengthItem& item) { drawer_.draw(item); });
}

void SignalStrengthThread::replayStep() {
    RingState& state = ring_.state;
    const int64_t stepStart = context_.clock.nowMs();
    if (replayCaughtUp()) {
        return;
    }
    const auto slot = static_cast<std::size_t>(cursor_);
    ++counter_;
    state.replayTime += ring_.interval[slot];
    const StrengthItem item{ring_.position[slot], ring_.xAD[slot], ring_.yAD[slot], state.replayTime};
    // The lambda refers to the local item, which works only because this call waits until it is
    // drawn.
    synchronise([&] { drawer_.draw(item); });
    stepReplayIndex();

    const float next = ring_.interval[static_cast<std::size_t>(cursor_)];
    const float taken = static_cast<float>(context_.clock.nowMs() - stepStart) * 0.001f;
    // With a next interval of 0.020 s, a step that took 5 ms is followed by a 5 ms wait; one that
    // took 20 ms or longer gets none, so slow drawing is not delayed further.
    if (taken < next) {
        waitSeconds(next * 0.25f);
    }
}

} // namespace orvex::link
