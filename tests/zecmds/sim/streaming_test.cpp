// Streaming each of the program's three register lists from moving electronics, the stop sequence and
// the return to command mode, and the older point mode.
#include "sim_link_fixture.hpp"
#include "ze70_registers.hpp"

#include <array>
#include <span>
#include <string>
#include <thread>

namespace zecmds_sim_test {
namespace {

// One period is 4096 position counts, so the simulated scale moves between -12288 and +12288.
constexpr double kAmplitudePeriods = 3.0;
constexpr int kRecords = 120;

// The list decides both what is streamed and how each value of a record is checked.
struct StreamCase {
    const char* name;
    std::vector<uint8_t> list;
    int32_t stopCount; // the program's EndAsync argument for this stream
};

// The checks the program applies to a streamed record, and the bit layout of each value.
::testing::AssertionResult wellFormed(std::span<const uint8_t> list, std::span<const int16_t> values) {
    // Each stays empty unless the list holds that word, so a list without a full position skips
    // the movement check below.
    std::optional<uint16_t> high;
    std::optional<uint16_t> mid;
    std::optional<uint16_t> low;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Compared unsigned: 0xFFF0 arrives as -16 and would pass the upper limits below if it
        // stayed signed.
        const auto v = static_cast<uint16_t>(values[i]);
        switch (list[i]) {
        case ze70::reg::xAD:
        case ze70::reg::yAD:
        case ze70::reg::MagStreamed:
        case ze70::reg::AngleLow:
            if ((v & 0x000F) != 0) {
                return ::testing::AssertionFailure() << "value " << i << " has bits 0..3 set: " << v;
            }
            // The low position word obeys the same rule on bits 0..3 as the signal values, but is
            // also needed to assemble the position.
            if (list[i] == ze70::reg::AngleLow) {
                low = v;
            }
            break;
        case ze70::reg::AngleHigh:
            if (v > ze70::kMaxStreamedHighPosition) {
                return ::testing::AssertionFailure() << "high position word " << v;
            }
            high = v;
            break;
        case ze70::reg::AngleMid:
            mid = v;
            break;
        case ze70::reg::GenReg0:
        case ze70::reg::GenReg0Alt:
            if (v > ze70::kMaxStreamedControlWord) {
                return ::testing::AssertionFailure() << "control word " << v;
            }
            break;
        default:
            break;
        }
    }
    if (high && mid && low) {
        // The scale swings ±3 periods about zero, so the position is often negative.
        const int32_t position = ze70::assemblePosition(*high, *mid, *low);
        // The extra 0.01 period allows about 41 counts for noise and rounding: the limit is 3.01 ×
        // 4096 = 12328.96, so 12328 passes and 12329 fails.
        if (std::abs(position) > (kAmplitudePeriods + 0.01) * 4096.0) {
            return ::testing::AssertionFailure() << "position " << position << " outside the movement";
        }
    }
    return ::testing::AssertionSuccess();
}

// Runs each test once per register list, with a fresh simulator on a moving scale, so the stream
// counters start from zero.
class StreamingTest : public SimLinkTest, public ::testing::WithParamInterface<StreamCase> {
protected:
    void SetUp() override {
        auto config = unpacedConfig();
        config.motion.kind = ze70sim::MotionKind::Sine;
        config.motion.amplitude = kAmplitudePeriods;
        config.motion.cycleSeconds = 0.5;
        // Noise and an offset make the signal values imperfect, so the checks do not depend on
        // ideal readings.
        config.signal.noise = 8.0;
        config.signal.offsetX = -30.0;
        ASSERT_NO_FATAL_FAILURE(startAndOpen(config));
    }

    // The stop sequence, then the program's check that the electronics answer again.
    void stopAndReturnToCommandMode(int32_t stopCount) {
        // EndAsync returns the number of stop bytes sent, not 0: a count of 4 gives 13, 6 gives 17
        // and 8 gives 21.
        EXPECT_EQ(EndAsync(kPort, stopCount), 2 * stopCount + 5);
        // The pause lets the simulator take in the stop bytes. The re-synchronisation then clears
        // stream bytes still queued, which could otherwise be taken for its answer.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_TRUE(resync());
        EXPECT_GE(ReadStatus(kPort), 0);
        EXPECT_FALSE(sim_->streamActive());
        EXPECT_EQ(sim_->counters().streamsStopped, 1u);
    }
};

TEST_P(StreamingTest, RecordsAreWellFormedAndTheStopReturnsToCommandMode) {
    const StreamCase& c = GetParam();
    const auto n = static_cast<int32_t>(c.list.size());
    ASSERT_TRUE(resync());
    // A record carries no length of its own, so the start and every read must use the same count.
    ASSERT_EQ(BeginAsyncZE70(kPort, n, c.list.data()), 0);
    std::vector<int16_t> values(c.list.size());
    for (int i = 0; i < kRecords; ++i) {
        ASSERT_EQ(ReadAsyncZE70(kPort, n, values.data()), 0) << "record " << i;
        // Stops at the first bad record, because a lost record boundary would spoil the following
        // ones too.
        ASSERT_TRUE(wellFormed(c.list, values)) << "record " << i;
    }
    stopAndReturnToCommandMode(c.stopCount);
}

// Each burst reads 30 records after a 60 ms pause, so the reader works through a backlog first. A
// read that lost its place in the queue would show up as values breaking the layout rules.
TEST_P(StreamingTest, ReaderThatFallsBehindStillFindsWholeRecords) {
    const StreamCase& c = GetParam();
    const auto n = static_cast<int32_t>(c.list.size());
    ASSERT_TRUE(resync());
    ASSERT_EQ(BeginAsyncZE70(kPort, n, c.list.data()), 0);
    std::vector<int16_t> values(c.list.size());
    for (int burst = 0; burst < 3; ++burst) {
        // Records pile up in the receive queue while the caller is busy elsewhere.
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        for (int i = 0; i < 30; ++i) {
            ASSERT_EQ(ReadAsyncZE70(kPort, n, values.data()), 0);
            ASSERT_TRUE(wellFormed(c.list, values)) << "burst " << burst << " record " << i;
        }
    }
    EXPECT_EQ(sim_->counters().overrunBytes, 0u);
    stopAndReturnToCommandMode(c.stopCount);
}

// The names become part of the test names, so they may hold only letters, digits and underscores.
// The stop counts differ per list and give stop sequences of 13, 21 and 17 bytes.
INSTANTIATE_TEST_SUITE_P(
    ProgramLists, StreamingTest,
    ::testing::Values(
        StreamCase{
            "EncoderSignal", {ze70::kEncoderSignalStream.begin(), ze70::kEncoderSignalStream.end()}, 4},
        StreamCase{
            "SignalStrength", {ze70::kSignalStrengthStream.begin(), ze70::kSignalStrengthStream.end()}, 8},
        StreamCase{"Position", {ze70::kPositionStream.begin(), ze70::kPositionStream.end()}, 6}),
    [](const ::testing::TestParamInfo<StreamCase>& param) { return std::string(param.param.name); });

// Keeps the simulator's default motion, unlike StreamingTest, which the point mode test needs for
// its fixed x and y values.
class OtherStreamingTest : public SimLinkTest {
protected:
    void SetUp() override { startAndOpen(unpacedConfig()); }
};

TEST_F(OtherStreamingTest, OtherFamilyStreamCarriesTheSameRecords) {
    const auto& list = ze70::kPositionStream;
    ASSERT_TRUE(resync());
    ASSERT_EQ(BeginAsyncZQB(kPort, static_cast<int32_t>(list.size()), list.data()), 0);
    std::array<int16_t, list.size()> values{};
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(ReadAsyncZQB(kPort, static_cast<int32_t>(list.size()), values.data()), 0);
        EXPECT_TRUE(wellFormed(list, values));
    }
    // 2 × 6 + 5 stop bytes, the same sequence that ends the other family's stream.
    EXPECT_EQ(EndAsync(kPort, 6), 17);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(resync());
}

TEST_F(OtherStreamingTest, PointModeDeliversSamplesUntilStopped) {
    ASSERT_TRUE(resync());
    ASSERT_EQ(BeginLissMode(kPort), 0);
    for (int i = 0; i < 20; ++i) {
        // Starting at 1 sets a low bit, so an output the call leaves unwritten fails the check of
        // bits 0..3.
        int16_t x = 1;
        int16_t y = 1;
        int16_t angle = 1;
        int16_t mag = 1;
        ASSERT_EQ(ReadLissPoint(kPort, &x, &y, &angle, &mag), 0);
        for (const int16_t v : {x, y, angle, mag}) {
            EXPECT_EQ(v & 0x000F, 0);
        }
        // Still scale at phase zero: xAD carries the whole amplitude and yAD none, so the first two
        // values of the point really come out swapped.
        EXPECT_GT(ze70::decodeAD(static_cast<uint16_t>(x)), 1000);
        EXPECT_NEAR(ze70::decodeAD(static_cast<uint16_t>(y)), 0, 2);
    }
    EXPECT_EQ(EndLissMode(kPort), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(resync());
    EXPECT_GE(ReadStatus(kPort), 0);
}

TEST_F(OtherStreamingTest, StreamReadOnAQuietLineFailsAfterTheTimeouts) {
    // Command mode: nothing is streamed, so the record search runs out of time.
    ASSERT_TRUE(resync());
    // Only a successful re-synchronisation precedes the read, so no record start can be waiting in
    // the queue.
    std::array<int16_t, 4> values{};
    int32_t result = 0;
    const auto took = elapsedOf([&] { result = ReadAsyncZE70(kPort, 4, values.data()); });
    EXPECT_EQ(result, -1);
    // The time-out is 100 ms here, so the 3 s bound fails only if the search does not end by
    // itself.
    EXPECT_LT(took, kHangBound);
}

} // namespace
} // namespace zecmds_sim_test
