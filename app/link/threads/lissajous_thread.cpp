/*
 * Feeds the encoder plot from the live stream or from samples already in the ring. Live, liveStep
 * checks each record and commit puts it into the ring, the recorder and a batch, which drawPending
 * later takes from the queue and draws. In replay, replayStep draws sample by sample through
 * synchronise. In both modes tail_ marks the oldest sample still plotted, the next to be erased.
 */
#include "link/threads/lissajous_thread.h"

#include "ze70_registers.hpp"
#include "zecmds.h"

#include <algorithm>

namespace orvex::link {

namespace {
constexpr int kSlots = EncoderSignalRing::N;
constexpr int kStopCount = 4;
// Follows the register list, but liveStep reads values 0 to 3 by position, so the list's order and
// length matter there.
constexpr int kValueCount = static_cast<int>(ze70::kEncoderSignalStream.size());
} // namespace

LissajousThread::LissajousThread(const WorkerContext& context, ThreadMode mode, EncoderSignalRing& ring,
                                 int plotLength, const plausible::StreamLimits& limits)
    : StreamingThread(context, "LissajousThread", mode, ring.state, kSlots, kValueCount, limits), ring_(ring),
      plotLength_(plotLength) {
    if (EncoderPlot* plot = context_.window.encoderPlot) {
        plot->ClearEncoderPlot();
    }
    RingState& state = ring_.state;
    if (mode_ == ThreadMode::Replay) {
        clampReplayIndex();
        counter_ = 0;
        tail_ = state.replayIndex;
        cursor_ = state.replayIndex;
    } else {
        counter_ = state.writeIndex;
        // The tail trails the write index by the plot length, wrapping into a full ring.
        tail_ = state.writeIndex - plotLength_;
        if (tail_ < 0) {
            // With writeIndex 100 and a plot length of 300 the difference is -200: a full ring
            // gives slot kSlots - 200, a partly filled one starts at 0.
            tail_ = state.ringFull ? tail_ + kSlots : 0;
        }
        // A plot length above writeIndex + kSlots is still negative after the wrap; sampleAt needs
        // a slot inside the ring.
        tail_ = std::clamp(tail_, 0, kSlots - 1);
        cursor_ = state.writeIndex;
        ClearRxBuffer(context_.port);
    }
}

EncoderReading LissajousThread::sampleAt(int slot) const {
    const auto s = static_cast<std::size_t>(slot);
    return {ring_.xAD[s], ring_.yAD[s], ring_.mag[s], ring_.angle[s]};
}

std::span<const uint8_t> LissajousThread::streamRegisters() const {
    return ze70::kEncoderSignalStream;
}

int LissajousThread::stopCount() const {
    return kStopCount;
}

void LissajousThread::liveStep() {
    StreamRecordReader::Record record;
    if (!reader_.next(record)) {
        noteReadFailure();
        return;
    }
    // Reset before the validity check, so a record that arrives but is refused does not count as a
    // failed read.
    failures_ = 0;
    const int64_t now = context_.clock.nowMs();
    // Stream order: xAD, yAD, angle, magnitude.
    const auto& v = record.values;
    // EncoderReading takes magnitude before angle, the reverse of the stream, hence v[3] before
    // v[2].
    const EncoderReading sample{v[0], v[1], v[3], v[2]};
    if (!frameValid(record, plausible::encoderSignalRecordValid(sample.xAD, sample.yAD, sample.angle,
                                                                sample.magnitude))) {
        dropRecord(record);
        return;
    }
    countKeptRecord();
    commit({sample, sentSeconds(record, now)});
}

void LissajousThread::commit(const Kept& kept) {
    const EncoderReading& sample = kept.sample;
    const auto position = static_cast<std::size_t>(batchCount_);
    drawBatch_[position] = sample;
    // From an empty ring with a plot length of 300, the first 300 samples erase nothing; the next
    // finds counter_ at 300 and erases slot 0.
    if (plotLength_ <= counter_ || ring_.state.ringFull) {
        erase_ = true;
        // Must be read before the ring is written below: when the plot length equals kSlots, tail_
        // and cursor_ are the same slot and the old sample would be lost.
        eraseBatch_[position] = sampleAt(tail_);
        tail_ = stepForward(tail_, kSlots);
    } else {
        eraseBatch_[position] = sample; // nothing to erase here: erasing then redrawing it keeps it
    }
    const float interval = sampleInterval(kept.sentAt);
    ring_.state.totalTime += interval;

    const auto slot = static_cast<std::size_t>(cursor_);
    ring_.xAD[slot] = sample.xAD;
    ring_.yAD[slot] = sample.yAD;
    ring_.mag[slot] = sample.magnitude;
    ring_.angle[slot] = sample.angle;
    // replayStep paces itself by this stored interval.
    ring_.interval[slot] = interval;
    ++counter_;
    wrapWriteIndex();
    // The recorder takes angle before magnitude, unlike EncoderReading; both parameters are
    // uint16_t, so a swap would compile.
    recorder_.encoder(kept.sentAt - recordEpoch_, sample.xAD, sample.yAD, sample.angle, sample.magnitude);

    // True once kEncoderBatchSize samples are collected; a partly filled batch is not queued here.
    if (++batchCount_ > kEncoderBatchSize - 1) {
        batchCount_ = 0;
        handOver(queue_, Batch{erase_, drawBatch_, eraseBatch_, ring_.state.totalTime});
    }
}

void LissajousThread::drawPending() {
    queue_.drain([this](const Batch& batch) {
        if (EncoderPlot* plot = context_.window.encoderPlot) {
            plot->PlotEncoderBatch(batch.erase, batch.draw, batch.erased, batch.elapsed);
        }
    });
}

void LissajousThread::replayStep() {
    RingState& state = ring_.state;
    // backCount is the number of samples to replay: with 500, counter_ values 0 to 499 each draw
    // one and the following call stops the thread.
    if (state.backCount <= counter_) {
        replaySettled_ = true;
        state.backCount = 0;
        requestStop();
        return;
    }
    EncoderPlot* plot = context_.window.encoderPlot;
    // tail_ starts on the same slot as cursor_ and moves only after plotLength_ samples are drawn,
    // which keeps that many on the plot.
    if (plotLength_ <= counter_) {
        erase_ = true;
        const EncoderReading tail = sampleAt(tail_);
        synchronise([&] {
            if (plot != nullptr) {
                plot->PlotEncoderSample(true, tail.xAD, tail.yAD, tail.magnitude, tail.angle,
                                        state.replayTime);
            }
        });
        tail_ = stepForward(tail_, kSlots);
    }
    const float interval = ring_.interval[static_cast<std::size_t>(cursor_)];
    // Waits half the recorded interval, so replay runs at up to twice the recorded speed, while
    // replayTime advances by the full interval: 0.2 s recorded takes a 0.1 s wait.
    waitSeconds(interval * 0.5f);
    state.replayTime += interval;
    const EncoderReading sample = sampleAt(cursor_);
    synchronise([&] {
        if (plot != nullptr) {
            plot->PlotEncoderSample(false, sample.xAD, sample.yAD, sample.magnitude, sample.angle,
                                    state.replayTime);
        }
    });
    ++counter_;
    stepReplayIndex();
}

} // namespace orvex::link
