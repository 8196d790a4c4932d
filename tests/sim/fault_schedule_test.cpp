// When the timed faults fall due, on a clock the test sets.
#include "fault_schedule.hpp"

#include <gtest/gtest.h>

namespace ze70sim {
namespace {

using Event = FaultSchedule::Event;
using Events = std::vector<Event>;
using std::chrono::milliseconds;

// A start well away from the clock's zero, so that a time counted from zero and not from the start
// gives a wrong result.
const FaultSchedule::Time kStart{std::chrono::seconds(1000)};

FaultSchedule::Time at(int ms) {
    return kStart + milliseconds(ms);
}

// A negative time leaves that event out; a start of 0 means the line faults apply from the
// beginning and need no event.
FaultConfig timed(double startSeconds, double disconnectAfter, double reconnectAfter) {
    FaultConfig f;
    f.startSeconds = startSeconds;
    f.disconnectAfterSeconds = disconnectAfter;
    f.reconnectAfterSeconds = reconnectAfter;
    return f;
}

TEST(FaultSchedule, NothingTimedGivesNoEvents) {
    FaultSchedule schedule(FaultConfig{}, kStart);
    EXPECT_FALSE(FaultSchedule::delaysLineFaults(FaultConfig{}));
    EXPECT_FALSE(schedule.next().has_value());
    EXPECT_EQ(schedule.due(at(1'000'000)), Events{});
    schedule.lineClosed(at(5));
    EXPECT_FALSE(schedule.next().has_value()) << "no reconnect unless asked for";
}

// An event is due at its exact time, not a millisecond before, and is handed out once: asking
// again at 5000 gives nothing.
TEST(FaultSchedule, LineFaultsBeginOnceAtTheirTime) {
    const FaultConfig faults = timed(2.0, -1.0, -1.0);
    EXPECT_TRUE(FaultSchedule::delaysLineFaults(faults));
    FaultSchedule schedule(faults, kStart);
    EXPECT_EQ(schedule.next(), at(2000));
    EXPECT_EQ(schedule.due(at(1999)), Events{});
    EXPECT_EQ(schedule.due(at(2000)), Events{Event::FaultsBegin});
    EXPECT_EQ(schedule.due(at(5000)), Events{});
    EXPECT_FALSE(schedule.next().has_value());
}

// The disconnect, planned for 1000, is carried out at 1010. The reconnect is due 500 ms after the
// reported closing, at 1510, so asking at 1500 must still give nothing.
TEST(FaultSchedule, AReconnectFollowsEveryClosingOfTheLine) {
    FaultSchedule schedule(timed(0.0, 1.0, 0.5), kStart);
    EXPECT_EQ(schedule.next(), at(1000));
    EXPECT_EQ(schedule.due(at(1010)), Events{Event::Disconnect});
    schedule.lineClosed(at(1010));
    EXPECT_EQ(schedule.next(), at(1510)) << "counted from the closing itself";
    EXPECT_EQ(schedule.due(at(1500)), Events{});
    EXPECT_EQ(schedule.due(at(1510)), Events{Event::Reconnect});
    schedule.lineOpened();

    // A closing by hand is followed the same way; opening the line by hand drops the reconnect.
    schedule.lineClosed(at(3000));
    EXPECT_EQ(schedule.next(), at(3500));
    schedule.lineOpened();
    EXPECT_FALSE(schedule.next().has_value());
    EXPECT_EQ(schedule.due(at(9000)), Events{});
}

TEST(FaultSchedule, EventsDueTogetherComeEarliestFirst) {
    FaultSchedule schedule(timed(3.0, 1.0, -1.0), kStart);
    EXPECT_EQ(schedule.next(), at(1000));
    // Both events are overdue and come out by time, 1000 before 3000. The parentheses keep the
    // macro from splitting the list at its comma.
    EXPECT_EQ(schedule.due(at(4000)), (Events{Event::Disconnect, Event::FaultsBegin}));
}

} // namespace
} // namespace ze70sim
