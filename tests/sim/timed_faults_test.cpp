// Faults that start at a given time, so a program can reach a display first: line faults from
// Config::faults.startSeconds, a closed line after disconnectAfterSeconds and a new one
// reconnectAfterSeconds later.
#include "sim_fixture.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <thread>

namespace ze70sim::testing {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr double kFaultAt = 1.0; // seconds: room for the checks before it on a busy machine

// The exact start of the simulator is unknown, so two clock readings enclose it. The faults begin
// between before_ + kFaultAt and after_ + kFaultAt: a check that must precede them uses the early
// bound, a wait that must outlast them the late one.
class TimedFaults : public SimulatorTest {
protected:
    // Starts the simulator; `before_` is no later than its start.
    void startTimed(Config config) {
        before_ = Clock::now();
        start(std::move(config));
        after_ = Clock::now();
    }
    Clock::time_point faultTime(Clock::time_point from) const {
        // The clock counts in whole ticks, and a duration in double does not convert to them
        // without the cast.
        return from + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFaultAt));
    }
    // Whether everything so far certainly happened before the faults began.
    bool beforeTheFault() const { return Clock::now() < faultTime(before_); }
    void waitForTheFault() const { std::this_thread::sleep_until(faultTime(after_)); }

    Clock::time_point before_;
    Clock::time_point after_;
};

struct LineFaultCase {
    const char* name;
    std::function<void(FaultConfig&)> set;
};

// Cases print by name in test reports.
void PrintTo(const LineFaultCase& c, std::ostream* os) {
    *os << c.name;
}

// TimedFaults already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class LineFaultsLater : public TimedFaults, public ::testing::WithParamInterface<LineFaultCase> {};

TEST_P(LineFaultsLater, TheLineIsCleanUntilTheFaultBegins) {
    Config config = unpaced();
    config.faults.startSeconds = kFaultAt;
    GetParam().set(config.faults);
    startTimed(config);
    const Bytes early = readWord(0x20);
    // Asked after the reply has arrived: if the fault time has not come by now, the whole exchange
    // lay before it. On a machine too slow for that, the check is skipped rather than failed.
    if (beforeTheFault()) {
        EXPECT_EQ(valueOf(early), 0x0415) << "answered as usual before the fault";
    }
    waitForTheFault();
    const Bytes late = readWord(0x20, kNoAnswer);
    // The full correct reply for the value 0x0415. Comparing for inequality suits all three cases,
    // whether nothing comes, bytes are missing or bytes are changed.
    EXPECT_NE(late, (Bytes{0x90, 0x51, 0x02, 0x02, 0x15, 0x04, 0xFE, 0x00})) << hex(late);
    EXPECT_EQ(sim_->config().faults.startSeconds, kFaultAt);
}

// The probabilities are 1.0 so that the outcome does not depend on chance.
INSTANTIATE_TEST_SUITE_P(
    Faults, LineFaultsLater,
    ::testing::Values(LineFaultCase{"Silence", [](FaultConfig& f) { f.silentAfterFrames = 0; }},
                      LineFaultCase{"Drops", [](FaultConfig& f) { f.dropProbability = 1.0; }},
                      LineFaultCase{"Corruption", [](FaultConfig& f) { f.corruptProbability = 1.0; }}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(TimedFaults, SilenceAfterNFramesCountsFromTheFaultTime) {
    Config config = unpaced();
    config.faults.startSeconds = kFaultAt;
    config.faults.silentAfterFrames = 1;
    startTimed(config);
    // Three frames are more than the one allowed after the fault time. If these counted, the line
    // would already be silent when the wait below ends.
    for (int i = 0; i < 3; ++i) {
        const Bytes early = readWord(0x21);
        if (beforeTheFault()) {
            EXPECT_EQ(early.size(), 8u);
        }
    }
    waitForTheFault();
    EXPECT_EQ(readWord(0x21).size(), 8u) << "one frame after the fault time is still answered";
    EXPECT_TRUE(readWord(0x21, kNoAnswer).empty());
    EXPECT_FALSE(sync());
}

TEST_F(TimedFaults, SilenceAtItsTimeStopsTheStreamThatRuns) {
    Config config = unpaced();
    config.faults.startSeconds = kFaultAt;
    config.faults.silentAfterFrames = 0;
    startTimed(config);
    client_->write(streamStart(0x65, {0x65, 0x64}));
    // Ten records prove that the stream was running, so the silence has something to stop.
    ASSERT_TRUE(sim_->waitFor([](const Counters& c) { return c.records >= 10; }, milliseconds(5000)));
    waitForTheFault();
    ASSERT_TRUE(eventually([&] { return sim_->silent(); }, milliseconds(5000)));
    const uint64_t records = sim_->counters().records; // no record is made from here on
    // Records made before the silence may still be going out. Clearing the input before they have
    // passed would leave some of them for the collect, which must find nothing.
    ASSERT_TRUE(lineQuiet(*sim_, milliseconds(100), milliseconds(5000)));
    client_->clearInput();
    EXPECT_TRUE(client_->collect(milliseconds(200)).empty());
    EXPECT_EQ(sim_->counters().records, records);
}

TEST_F(TimedFaults, TheLineClosesAtItsTimeAndOpensAgainUnderTheSameNumber) {
    Config config = unpaced();
    config.faults.disconnectAfterSeconds = kFaultAt;
    config.faults.reconnectAfterSeconds = 1.0; // long enough to see the line down on a busy machine
    startTimed(config);
    // Kept from before the disconnect, so that the checks below follow the same entry through the
    // closing and the reopening.
    const fs::path entry = sim_->portPath();
    const bool answered = sync();
    if (beforeTheFault()) {
        EXPECT_TRUE(answered);
    }
    ASSERT_TRUE(eventually([&] { return !sim_->connected(); }, milliseconds(5000)));
    EXPECT_TRUE(fs::is_symlink(entry)) << "the entry stays";
    EXPECT_TRUE(client_->read(1, milliseconds(50)).empty());

    ASSERT_TRUE(eventually([&] { return sim_->connected(); }, milliseconds(5000)));
    // exists() follows the link, so unlike is_symlink() above it also needs the device behind the
    // entry. canonical() then shows that the entry leads to the device in use now.
    ASSERT_TRUE(fs::exists(entry));
    EXPECT_EQ(fs::canonical(entry).string(), sim_->devicePath());
    // The first client was opened on the line that closed; the new line needs a new one.
    client_ = std::make_unique<PtyClient>(entry, 38400);
    EXPECT_TRUE(sync());
    EXPECT_EQ(sim_->portNumber(), 5);
}

TEST_F(TimedFaults, AReconnectAlsoFollowsADisconnectByHand) {
    Config config = unpaced();
    // No disconnect time is set, so the call below is what starts the wait for the reconnect.
    config.faults.reconnectAfterSeconds = 1.0;
    start(config);
    sim_->disconnect();
    EXPECT_FALSE(sim_->connected());
    ASSERT_TRUE(eventually([&] { return sim_->connected(); }, milliseconds(5000)));
    client_ = std::make_unique<PtyClient>(sim_->portPath(), 38400);
    EXPECT_TRUE(sync());
}

} // namespace
} // namespace ze70sim::testing
