// When the timed faults happen: the line faults begin, the line is closed, a new line is opened.
// Pure bookkeeping on the line's clock; the simulator carries the events out.
#pragma once

#include "ze70sim/config.hpp"

#include <chrono>
#include <optional>
#include <vector>

namespace ze70sim {

class FaultSchedule {
public:
    using Clock = std::chrono::steady_clock;
    using Time = Clock::time_point;

    enum class Event {
        FaultsBegin, // silence after N frames, dropped and corrupted bytes start now
        Disconnect,  // the line closes
        Reconnect,   // a new line opens under the same port number
    };

    FaultSchedule() = default;
    // The schedule of `faults` for a line started at `start`.
    FaultSchedule(const FaultConfig& faults, Time start);

    // Whether the line faults wait for a later FaultsBegin (the line starts clean).
    static bool delaysLineFaults(const FaultConfig& faults) { return faults.startSeconds > 0.0; }

    // The events due by `now`, earliest first; each is given once.
    std::vector<Event> due(Time now);
    // The line was closed at `now`, by the schedule or by hand: a reconnect follows when configured.
    void lineClosed(Time now);
    // The line is open again: a reconnect still pending is dropped.
    void lineOpened();
    // When the next event falls due.
    std::optional<Time> next() const;

private:
    std::optional<Time> faultsBegin_;
    std::optional<Time> disconnect_;
    std::optional<Time> reconnect_;
    std::optional<Clock::duration> reconnectDelay_;
};

} // namespace ze70sim
