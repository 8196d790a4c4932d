#include "link/threads/streaming_thread.h"

#include "zecmds.h"

#include <algorithm>

namespace orvex::link {

namespace {
constexpr int kFailuresTolerated = 2;
} // namespace

StreamingThread::StreamingThread(const WorkerContext& context, const char* name, ThreadMode mode,
                                 RingState& state, int slotCount, int valueCount,
                                 const plausible::StreamLimits& limits)
    : WorkerThread(context, name), mode_(mode), state_(state), slotCount_(slotCount), limits_(limits),
      reader_(context.port, valueCount) {
    if (isLive()) {
        state_.droppedRecords = 0;
        state_.receivedRecords = 0;
    }
}

void StreamingThread::Execute() {
    state_.threadActive = true;
    context_.flags.threadRunning = true;
    if (isLive() && !startStream()) {
        errorFlag_ = true;
        requestStop();
    }
    lastSampleSeconds_ = static_cast<double>(context_.clock.nowMs()) * 0.001;
    recordEpoch_ = lastSampleSeconds_;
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

bool StreamingThread::startStream() {
    const std::span<const uint8_t> registers = streamRegisters();
    const auto begin = [&] {
        return BeginAsyncZE70(context_.port, static_cast<int32_t>(registers.size()), registers.data()) >= 0;
    };
    if (!SyncElectronics(ze70::SyncPurge::BeforeEachAttempt)) {
        return false; // nothing answers
    }
    if (begin()) {
        return true;
    }
    // The electronics answered the sync, so the line works: the start's one acknowledge byte may have
    // been lost or spoilt while the electronics began streaming. Whatever they send is ended, and the
    // stream is started once more before it counts as a failure.
    return endStream(stopCount()) && SyncElectronics(ze70::SyncPurge::BeforeEachAttempt) && begin();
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

void StreamingThread::dropRecord(const StreamRecordReader::Record& record) {
    reader_.reject();
    if (record.expected) {
        state_.droppedRecords.fetch_add(1);
        state_.receivedRecords.fetch_add(1);
        recorder_.refused();
    }
}

void StreamingThread::countKeptRecord() {
    state_.receivedRecords.fetch_add(1);
}

bool StreamingThread::positionCanFollow(int32_t raw, int64_t nowMs,
                                        const StreamRecordReader::Record& record) {
    const auto follows = [&](const PassedPosition& earlier) {
        return plausible::positionStepPlausible(
            earlier.raw, raw, secondsApartAtMost(nowMs - earlier.readMs, earlier.record, record), limits_);
    };
    const PassedPosition current{raw, nowMs, record};
    if (lastPassed_ && !follows(*lastPassed_)) {
        // A counter that really jumped (set anew) goes on from its new place: the record after the
        // jump follows the one refused before it, where a corrupted record has no follower.
        const bool confirmed = refused_ && follows(*refused_);
        refused_ = current;
        if (!confirmed) {
            return false;
        }
    }
    refused_.reset();
    lastPassed_ = current;
    return true;
}

double StreamingThread::recordSeconds() const {
    return static_cast<double>(reader_.recordSize()) * limits_.secondsPerByte;
}

double StreamingThread::lineSeconds(const StreamRecordReader::Record& from,
                                    const StreamRecordReader::Record& to) const {
    if (from.run == to.run && to.start > from.start) {
        return static_cast<double>(to.start - from.start) * limits_.secondsPerByte;
    }
    return recordSeconds();
}

double StreamingThread::sentSeconds(const StreamRecordReader::Record& record, int64_t readMs) {
    const double read = static_cast<double>(readMs) * 0.001;
    const bool sameRun = sent_ && sent_->run == record.run && record.start > sent_->start;
    sentAt_ = sameRun ? std::min(sentAt_ + lineSeconds(*sent_, record), std::max(read, sentAt_))
                      : std::max(read, sentAt_);
    sent_ = record;
    return sentAt_;
}

float StreamingThread::sampleInterval(double sentAt) {
    const double interval = std::max(sentAt - lastSampleSeconds_, 0.0);
    lastSampleSeconds_ = std::max(lastSampleSeconds_, sentAt);
    return static_cast<float>(interval);
}

double StreamingThread::secondsApartAtMost(int64_t measuredMs, const StreamRecordReader::Record& from,
                                           const StreamRecordReader::Record& to) const {
    constexpr double kClockStep = 0.001;
    const double measured = static_cast<double>(std::max<int64_t>(measuredMs, 0)) * 0.001 + kClockStep;
    if (from.run == to.run) {
        // The line brought every byte between them: at least that long, longer only when the
        // electronics paused, which the clock sees.
        return std::max(measured, lineSeconds(from, to));
    }
    // A purge came between them: the earlier record may have waited in the receive queue.
    return measured + recordSeconds();
}

void StreamingThread::ThreadDone() {
    if (!reportSuppressed_) {
        drawPending(); // the window side is still there
    }
    const bool replay = !isLive();
    if (replay && !replaySettled_) {
        state_.backCount = std::max(state_.backCount - counter_, 0);
    }
    finishRingRun(state_, replay, counter_);
}

} // namespace orvex::link
