/*
 * Reports each alarm condition once when it begins, and again only after it has ended. A call
 * returns at most one kind, so conditions that begin together come out over successive calls and
 * the caller has to keep asking.
 */
#include "eval/status/alarm_conditions.h"

#include "ze70_registers.hpp"

namespace orvex::status {

namespace {

std::size_t slot(AlarmKind kind) {
    return static_cast<std::size_t>(kind);
}

} // namespace

void AlarmConditions::reset() {
    overSignal_.reset();
    logged_ = {};
}

std::optional<AlarmKind> AlarmConditions::next(std::uint16_t status, std::optional<bool> overSignal) {
    // An absent value keeps the last known level, so a call without a new average does not end the
    // condition.
    if (overSignal.has_value()) {
        overSignal_ = overSignal;
    }
    const bool red = (status & ze70::status::RedAlarm) != 0;
    // Red hides yellow. If red clears while the yellow bit is still set, yellow counts as newly
    // begun.
    const bool yellow = !red && (status & ze70::status::YellowAlarm) != 0;
    const bool over = overSignal_.value_or(false);
    // Green needs a measured level: until the first average nobody knows it is not over.
    const bool green = !red && !yellow && overSignal_.has_value() && !over;

    std::array<bool, 4> holds{};
    holds[slot(AlarmKind::Red)] = red;
    holds[slot(AlarmKind::Yellow)] = yellow;
    holds[slot(AlarmKind::OverSignal)] = over;
    holds[slot(AlarmKind::Green)] = green;
    for (std::size_t i = 0; i < holds.size(); ++i) {
        if (!holds[i]) {
            logged_[i] = false; // ended: its next beginning is news again
        }
    }
    // The order sets the priority: when red and over-signal begin together, this call returns
    // OverSignal and the next one Red, if it still holds.
    for (const AlarmKind kind :
         {AlarmKind::OverSignal, AlarmKind::Red, AlarmKind::Yellow, AlarmKind::Green}) {
        if (holds[slot(kind)] && !logged_[slot(kind)]) {
            logged_[slot(kind)] = true;
            return kind;
        }
    }
    return std::nullopt;
}

} // namespace orvex::status
