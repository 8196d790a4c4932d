// What the three streaming threads (encoder signal, signal strength, position) share: live, they start
// a stream of registers, read it record by record into their ring and end the stream; replaying, they
// step through the ring. Each says which registers it streams, how many stop sequences end the stream
// and what one live or replay step does. Records are read where they start (StreamRecordReader); a
// record the electronics could not have sent is dropped and counted in the ring's droppedRecords, and
// every record received, kept or not, in its receivedRecords.
#pragma once

#include "link/data_set.h"
#include "link/drawing/draw_queue.h"
#include "link/threads/record_plausibility.h"
#include "link/threads/stream_record_reader.h"
#include "link/threads/worker_thread.h"

#include <cstdint>
#include <optional>
#include <span>

namespace orvex::link {

class StreamingThread : public WorkerThread {
public:
    // Draws what the window side has not drawn yet, writes the ring bookkeeping back (live: where the
    // next sample goes; replay: what is left to show), clears the running flags and reports the end to
    // the controller.
    void ThreadDone() override;

protected:
    // `slotCount` is the number of slots in the ring that `state` belongs to; `valueCount` the number
    // of registers in the stream; `limits` what the electronics allow at the stream's settings.
    StreamingThread(const WorkerContext& context, const char* name, ThreadMode mode, RingState& state,
                    int slotCount, int valueCount, const plausible::StreamLimits& limits);

    // The registers of the live stream, in the order the electronics send them.
    virtual std::span<const uint8_t> streamRegisters() const = 0;
    // How many stop sequences the end of this stream sends.
    virtual int stopCount() const = 0;
    virtual void liveStep() = 0;
    virtual void replayStep() = 0;
    // Window thread: draws every sample handed over and not yet drawn.
    virtual void drawPending() = 0;

    // Live: hands `item` to the window side without waiting. The window thread draws it (through
    // drawPending) when it gets to it, together with whatever else has come by then.
    template <typename Item>
    void handOver(DrawQueue<Item>& queue, Item item) {
        if (queue.push(std::move(item))) {
            // Queued on this object, which lives in the window thread: a call still pending when the
            // thread object goes is dropped with it.
            QMetaObject::invokeMethod(
                this, [this] { drawPending(); }, Qt::QueuedConnection);
        }
    }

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

    // Live: a record that fails a check is dropped. The search for the next record resumes at its
    // second byte; a record that came where one was expected counts as received and refused.
    void dropRecord(const StreamRecordReader::Record& record);
    // Live: whether a record passes the checks every record must pass: it is whole (the next record
    // starts right behind it) and its values use only the bits the electronics set.
    static bool frameValid(const StreamRecordReader::Record& record, bool valuesValid) {
        return record.whole && valuesValid;
    }
    // Live: a record kept counts as received.
    void countKeptRecord();
    // Live: whether a record whose 30-bit position is `raw`, read at `nowMs`, can follow the last
    // record that passed this check in the time between them (or, after a jump, the refused record
    // before it); if so it becomes that record.
    bool positionCanFollow(int32_t raw, int64_t nowMs, const StreamRecordReader::Record& record);
    // The line time of one record.
    double recordSeconds() const;
    // The line time of the bytes from one record's start to a later one's, when no purge came between
    // them; else the line time of one record.
    double lineSeconds(const StreamRecordReader::Record& from, const StreamRecordReader::Record& to) const;
    // Live: when `record`, read at `readMs`, left the electronics, in seconds on the thread's clock.
    // The electronics send records back to back at the line rate, so a record that came in the same
    // unbroken run as the one before left the line time of the bytes between them after it, however
    // late or bunched the reads were; never after it was read (a line that delivers faster than its
    // nominal rate). Across a purge or at the start of the stream, the clock when it was read.
    double sentSeconds(const StreamRecordReader::Record& record, int64_t readMs);
    // Live: the interval of a sample whose record left at `sentAt`, from the sample before (the thread's
    // start for the first); the sample becomes the one before.
    float sampleInterval(double sentAt);
    // The longest two records read `measuredMs` apart can have been apart on the line: the measured
    // time (plus the clock's step) or the line time between them, whichever is longer; across a purge,
    // the measured time plus a record.
    double secondsApartAtMost(int64_t measuredMs, const StreamRecordReader::Record& from,
                              const StreamRecordReader::Record& to) const;

    const ThreadMode mode_;
    RingState& state_;
    const int slotCount_;
    const plausible::StreamLimits limits_;
    StreamRecordReader reader_;
    int cursor_ = 0;
    int counter_ = 0; // live: the write index; replay: samples replayed so far
    int failures_ = 0;
    double lastSampleSeconds_ = 0.0; // live: when the record of the last sample left the electronics
    bool replaySettled_ = false;     // the replay has already settled backCount itself

private:
    // The last record whose position passed the speed check.
    struct PassedPosition {
        int32_t raw = 0;
        int64_t readMs = 0;
        StreamRecordReader::Record record;
    };
    std::optional<PassedPosition> lastPassed_;
    std::optional<PassedPosition> refused_;          // the record just refused, if the one before it was
    std::optional<StreamRecordReader::Record> sent_; // the record last given a sending time
    double sentAt_ = 0.0;

    // Live: synchronises and starts the stream, once more after a failed start.
    bool startStream();
    void Execute() final;
};

} // namespace orvex::link
