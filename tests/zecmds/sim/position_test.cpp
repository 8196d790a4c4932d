// Positions read through the three angle registers: the counter zero, negative positions with their
// sign extension, and the older family's 28-bit reads.
#include "sim_link_fixture.hpp"
#include "ze70_registers.hpp"

namespace zecmds_sim_test {
namespace {

// Turns the periods used by the motion settings into counts: an eighth of a period is 512 counts.
constexpr double kCountsPerPeriod = 4096.0;

class PositionTest : public SimLinkTest {
protected:
    // The scale follows `motion` on a model clock the test sets.
    void startWith(const ze70sim::MotionConfig& motion) {
        auto config = unpacedConfig();
        config.motion = motion;
        config.modelClock = clock_.function();
        ASSERT_NO_FATAL_FAILURE(startAndOpen(config));
    }

    // Syncs first, because the position read syncs between its registers but not before the first.
    // Failure of either step gives an empty result, so it cannot be mistaken for position 0.
    static std::optional<int32_t> shiftedPosition() {
        int32_t position = 0;
        if (!resync() || ReadShiftedPositionZE70(kPort, &position) != 0) {
            return std::nullopt;
        }
        return position;
    }

    // Time moves only when a test sets it. The three registers of one position are therefore read
    // at the same model time, and the scale cannot move between them.
    ManualModelClock clock_;
};

TEST_F(PositionTest, ZeroCounterOnAStillScale) {
    ze70sim::MotionConfig still;
    still.start = 12.3;
    startWith(still);
    const auto before = shiftedPosition();
    ASSERT_TRUE(before.has_value());
    // 12.3 periods are 50380.8 counts, so one count of tolerance covers the rounding.
    EXPECT_NEAR(*before, 12.3 * kCountsPerPeriod, 1.0);

    // Zeroing takes two commands written to the same register, first and second in this order.
    ASSERT_TRUE(writeRegister(0x80, ze70::command::ZeroCounterFirst));
    ASSERT_TRUE(writeRegister(0x80, ze70::command::ZeroCounterSecond));
    const auto after = shiftedPosition();
    ASSERT_TRUE(after.has_value());
    EXPECT_NEAR(*after, 0, 1);
}

// The scale follows motion until modelSeconds, where it should stand at expectedPeriods. For
// BackwardsPastZero that is 1.0 - 2.5 * 2.0 = -4.0 periods, or -16384 counts.
struct MotionCase {
    const char* name;
    ze70sim::MotionConfig motion;
    double modelSeconds;
    double expectedPeriods;
};

ze70sim::MotionConfig constantMotion(double start, double velocity) {
    ze70sim::MotionConfig m;
    m.kind = ze70sim::MotionKind::Constant;
    m.start = start;
    m.velocity = velocity;
    return m;
}

// Each point pairs a model time in seconds with a position in periods.
ze70sim::MotionConfig scriptedMotion(std::vector<ze70sim::TimePoint> script) {
    ze70sim::MotionConfig m;
    m.kind = ze70sim::MotionKind::Script;
    m.script = std::move(script);
    return m;
}

class MovingPositionTest : public PositionTest, public ::testing::WithParamInterface<MotionCase> {};

TEST_P(MovingPositionTest, NegativePositionsAreSignExtendedFromBit29) {
    const MotionCase& c = GetParam();
    startWith(c.motion);
    clock_.set(c.modelSeconds);
    const auto position = shiftedPosition();
    ASSERT_TRUE(position.has_value());
    EXPECT_NEAR(*position, c.expectedPeriods * kCountsPerPeriod, 1.0);
    // The check above allows for rounding against the table. This one is exact, because the
    // simulator's own count is taken at the same halted time.
    EXPECT_EQ(*position, sim_->positionCounts());
}

// A signed 30-bit count reaches 131072 periods either way, so 100000 periods, or 409600000 counts,
// still fit. The case names become part of the test names, so they may hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Motions, MovingPositionTest,
    ::testing::Values(
        MotionCase{"BackwardsPastZero", constantMotion(1.0, -2.5), 2.0, -4.0},
        MotionCase{"JustBelowZero", constantMotion(0.0, -0.125), 1.0, -0.125},
        // Bits 28..29 of the counter in use: a long way back.
        MotionCase{"ScriptedFarBack", scriptedMotion({{0.0, 0.0}, {1.0, -100000.0}}), 1.0, -100000.0},
        MotionCase{"ScriptedFarForward", scriptedMotion({{0.0, 0.0}, {1.0, 100000.0}}), 1.0, 100000.0}),
    [](const ::testing::TestParamInfo<MotionCase>& param) { return std::string(param.param.name); });

TEST_F(PositionTest, OlderPositionReadsAssemble28Bits) {
    // With no velocity both reads below see the same position and can be compared with one count.
    startWith(constantMotion(-5.0, 0.0));
    const int32_t counts = sim_->positionCounts();
    ASSERT_EQ(counts, -5 * 4096);

    int32_t shifted = 0;
    int32_t raw = 0;
    ASSERT_TRUE(resync());
    ASSERT_EQ(ReadShiftedPosition(kPort, &shifted), 0);
    ASSERT_TRUE(resync());
    ASSERT_EQ(ReadPosition(kPort, &raw), 0);
    // -20480 is 0xFFFFB000. Its low 28 bits extend back to the same number, while the raw read
    // below keeps 30 bits and gives 0x3FFFB000.
    EXPECT_EQ(shifted, ze70::signExtend(static_cast<uint32_t>(counts), 28));
    EXPECT_EQ(shifted, counts);
    // Without the sign extension: the six high bits as the electronics hold them.
    EXPECT_EQ(static_cast<uint32_t>(raw), static_cast<uint32_t>(counts) & 0x3FFFFFFFu);
}

TEST_F(PositionTest, SecondResyncFailingEndsThePositionReadAndRestoresTheTimeout) {
    startWith(constantMotion(3.0, 0.0));
    // 0x69 and 0x68 are answered, then the electronics fall silent, syncs included.
    sim_->setSilentAfterFrames(2);
    int32_t position = 777;
    int32_t result = 0;
    const auto took = elapsedOf([&] { result = ReadShiftedPositionZE70(kPort, &position); });
    EXPECT_EQ(result, -1);
    EXPECT_EQ(position, 777);
    EXPECT_LT(took, kHangBound);
    // The sync between the two reads is not counted as a frame. A count of 2 shows that the
    // request for 0x27 was never sent.
    EXPECT_EQ(sim_->counters().framesReceived, 2u);
    EXPECT_EQ(portConfig(), std::make_pair(kTimeoutMs, kBaud));
}

} // namespace
} // namespace zecmds_sim_test
