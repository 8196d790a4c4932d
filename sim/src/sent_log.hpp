// The simulator's own record of what it put on the line. An item is kept once its bytes have had
// their time on the line; an item a stop or a closed line cut part way is kept with the bytes that
// went out, one that never started is forgotten. Not thread safe; the simulator serialises calls.
#pragma once

#include "ze70sim/simulator.hpp"

#include <chrono>
#include <cstdint>
#include <deque>
#include <vector>

namespace ze70sim {

class SentLog {
public:
    using Time = std::chrono::steady_clock::time_point;

    explicit SentLog(std::size_t limit) : limit_(limit) {}

    // An item whose bytes finish arriving at `dues` (one per byte, in order).
    void add(SentItem item, std::vector<Time> dues);
    // Every byte due by `now` has gone out.
    void sentUntil(Time now);
    // Nothing after the bytes that went out by `lastOut` will go out.
    void cut(Time lastOut);

    std::vector<SentItem> since(uint64_t from) const;
    uint64_t nextSequence() const { return next_; }

private:
    struct Pending {
        SentItem item;
        std::vector<Time> dues;
    };
    void keep(SentItem item, std::size_t bytesOnLine);

    std::size_t limit_;
    std::deque<Pending> pending_;
    std::deque<SentItem> kept_;
    uint64_t next_ = 0;
};

} // namespace ze70sim
