/*
 * Holds up to three pending moments, each empty when nothing is planned. The constructor sets the
 * first two from the configuration and due() empties those it hands out, but a reconnect gets its
 * moment only once the caller reports the closing through lineClosed().
 */
#include "fault_schedule.hpp"

#include <algorithm>
#include <utility>

namespace ze70sim {

namespace {

FaultSchedule::Clock::duration seconds(double s) {
    return std::chrono::duration_cast<FaultSchedule::Clock::duration>(std::chrono::duration<double>(s));
}

} // namespace

FaultSchedule::FaultSchedule(const FaultConfig& faults, Time start) {
    if (delaysLineFaults(faults)) {
        faultsBegin_ = start + seconds(faults.startSeconds);
    }
    // Zero is due at the start itself; a negative value means no disconnect.
    if (faults.disconnectAfterSeconds >= 0.0) {
        disconnect_ = start + seconds(faults.disconnectAfterSeconds);
    }
    if (faults.reconnectAfterSeconds >= 0.0) {
        reconnectDelay_ = seconds(faults.reconnectAfterSeconds);
    }
}

std::vector<FaultSchedule::Event> FaultSchedule::due(Time now) {
    std::vector<std::pair<Time, Event>> events;
    const auto take = [&](std::optional<Time>& when, Event event) {
        if (when && *when <= now) {
            events.emplace_back(*when, event);
            when.reset();
        }
    };
    take(faultsBegin_, Event::FaultsBegin);
    take(disconnect_, Event::Disconnect);
    take(reconnect_, Event::Reconnect);
    // With faults at 3 s and a disconnect at 2 s, a call at 4 s gives Disconnect first; equal
    // times keep the order of the takes above.
    std::stable_sort(events.begin(), events.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Event> result;
    result.reserve(events.size());
    for (const auto& e : events) {
        result.push_back(e.second);
    }
    return result;
}

void FaultSchedule::lineClosed(Time now) {
    if (reconnectDelay_) {
        // A repeated call replaces the pending moment, counting again from the newer closing.
        reconnect_ = now + *reconnectDelay_;
    }
}

void FaultSchedule::lineOpened() {
    reconnect_.reset();
}

// A moment already past is still returned until due() takes it.
std::optional<FaultSchedule::Time> FaultSchedule::next() const {
    std::optional<Time> earliest;
    for (const auto& when : {faultsBegin_, disconnect_, reconnect_}) {
        if (when && (!earliest || *when < *earliest)) {
            earliest = when;
        }
    }
    return earliest;
}

} // namespace ze70sim
