// Splits the bytes arriving from the program into syncs, request frames and streaming starts.
//
// A lone 0x80 (nothing after it within the sync gap) is a sync. A frame whose second length byte
// differs from the first, or whose checksum is wrong, is dropped without an answer; bytes outside
// frames are garbage. A frame left incomplete for longer than the frame time-out is abandoned.
// Quiet is measured on the bytes' arrival times: the gap before the next byte, or before `now` when
// no byte follows yet, so bytes handed over late (a busy reader) are judged as the line carried them.
// Every request starts with 0x80, so a start byte followed after the sync gap by another one is a
// sync; followed by any other byte it is taken as a frame handed over in parts, unless the gap
// reached the frame time-out.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace ze70sim {

struct Request {
    enum class Kind { Sync, Frame, StreamStart };
    Kind kind = Kind::Sync;
    uint8_t command = 0;
    std::vector<uint8_t> payload; // the frame payload, or the register list of a streaming start
    std::chrono::steady_clock::time_point arrived; // when its last byte was on the line
};

class FrameParser {
public:
    using Time = std::chrono::steady_clock::time_point;
    using Duration = std::chrono::steady_clock::duration;

    FrameParser(Duration syncGap, Duration frameTimeout);

    void setTimings(Duration syncGap, Duration frameTimeout);
    // A byte that finished arriving at `arrival` (arrivals never go back in time).
    void push(uint8_t byte, Time arrival);
    // The next complete request, if the bytes so far (and the quiet time up to `now`) make one.
    std::optional<Request> next(Time now);
    // When next() may yield without new bytes; empty when nothing is pending.
    std::optional<Time> deadline() const;
    // Forgets every pending byte (counted as garbage).
    void clear();
    bool idle() const { return bytes_.empty(); }
    // When the oldest byte still waiting arrived.
    std::optional<Time> firstArrival() const {
        return bytes_.empty() ? std::nullopt : std::optional<Time>(bytes_.front().arrival);
    }

    uint64_t garbageBytes() const { return garbage_; }
    uint64_t badFrames() const { return badFrames_; }

private:
    enum class Step { Wait, Retry, Done };
    Step parseFront(Time now, std::optional<Request>& out);
    bool quietFor(Time now, Duration d) const { return now - lastArrival_ >= d; }
    // The first two bytes waiting tell on their own that the first is a sync.
    bool syncByArrivals() const;
    // Somewhere among the first `count` bytes the next one came `d` or more after the one before.
    bool gapWithin(std::size_t count, Duration d) const;
    void dropFront(std::size_t count);
    uint8_t at(std::size_t i) const { return bytes_[i].byte; }
    std::vector<uint8_t> takeFront(std::size_t count);

    Duration syncGap_;
    Duration frameTimeout_;
    struct Received {
        uint8_t byte;
        Time arrival;
    };
    std::deque<Received> bytes_;
    Time lastArrival_{};
    uint64_t garbage_ = 0;
    uint64_t badFrames_ = 0;
};

} // namespace ze70sim
