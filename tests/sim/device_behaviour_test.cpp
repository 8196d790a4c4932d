// Position counter, status bits, index centring and software reset, seen over the line.
#include "sim_fixture.hpp"
#include "ze70_registers.hpp"

#include <atomic>
#include <cmath>
#include <gtest/gtest.h>
#include <thread>

namespace ze70sim::testing {
namespace {

using std::chrono::milliseconds;

// Drives the model clock by hand.
struct ManualClock {
    // The value is shared, not owned by this object alone, so a function handed to the simulator
    // still reads a live clock if it outlasts the ManualClock. It is atomic because the test sets
    // it while the simulator is running.
    std::shared_ptr<std::atomic<double>> seconds = std::make_shared<std::atomic<double>>(0.0);
    // Captures a copy of the pointer, not this; later calls to set() reach the functions already
    // handed out.
    std::function<double()> function() const {
        return [s = seconds] { return s->load(); };
    }
    void set(double t) const { seconds->store(t); }
};

class DeviceBehaviour : public SimulatorTest {
protected:
    // The high word must be read first, since that read latches the count for the other two.
    // Separate statements keep this order; as arguments of one call the three reads could run in
    // any order.
    int32_t positionOverTheLine() {
        const uint16_t high = valueOf(readWord(0x69));
        const uint16_t mid = valueOf(readWord(0x68));
        const uint16_t low = valueOf(readWord(0x27));
        return ze70::assemblePosition(high, mid, low);
    }
    // True only if the answer is the single byte 0x90. A timeout gives an empty answer and so
    // false, which is why callers wrap it in ASSERT_TRUE before relying on the effect.
    bool write(uint8_t registerByte, uint16_t data) {
        return client_->exchange(frame(0x50, word(registerByte, data)), 1) == Bytes{0x90};
    }
    uint16_t status() { return valueOf(readWord(0x21)); }
};

// One signal period is 4096 counts, whatever the interpolation; the interpolation only sets how
// coarse the steps within a period are.
struct PositionCase {
    double periods;
    int interpolation;
    int32_t counts;
};

class PositionRegisters : public DeviceBehaviour, public ::testing::WithParamInterface<PositionCase> {};

// The count is checked twice, as assembled from the registers and as the simulator holds it, so a
// failure of the first alone points to the register split.
TEST_P(PositionRegisters, AssembleToTheScalePositionInCounts) {
    Config config = unpaced();
    config.motion.start = GetParam().periods;
    config.interpolation = GetParam().interpolation;
    start(config);
    EXPECT_EQ(positionOverTheLine(), GetParam().counts);
    EXPECT_EQ(sim_->positionCounts(), GetParam().counts);
}

// With N = 4 a step is 1024 counts: 0.3 periods are 1.2 steps, cut to 1, giving 1024. With N =
// 1000, 0.99 of a period is 990 steps of 4.096 counts, 4055.04, cut to 4055. The largest start
// value is 131072 periods less 1/4096, one count below the end of the range.
INSTANTIATE_TEST_SUITE_P(Positions, PositionRegisters,
                         ::testing::Values(PositionCase{0.0, 4096, 0}, PositionCase{3.5, 4096, 14336},
                                           PositionCase{-0.25, 4096, -1024}, PositionCase{-1.0, 4096, -4096},
                                           // Quantised to the interpolation's step of 4096 / N counts.
                                           PositionCase{0.3, 4, 1024},
                                           PositionCase{2.99, 1000, 2 * 4096 + 4055},
                                           // The ends of the 30-bit range.
                                           PositionCase{131071.999755859375, 4096, 536870911},
                                           PositionCase{-131072.0, 4096, -536870912}));

// The second command takes effect only after the first. It is sent alone to begin with, and the
// position must stay at 7.25 periods, 29696 counts.
TEST_F(DeviceBehaviour, ZeroCounterNeedsBothWritesInOrder) {
    Config config = unpaced();
    config.motion.start = 7.25;
    start(config);
    EXPECT_EQ(positionOverTheLine(), 7 * 4096 + 1024);

    ASSERT_TRUE(write(0x80, ze70::command::ZeroCounterSecond)); // alone: nothing happens
    EXPECT_EQ(positionOverTheLine(), 7 * 4096 + 1024);

    ASSERT_TRUE(write(0x80, ze70::command::ZeroCounterFirst));
    ASSERT_TRUE(write(0x80, ze70::command::ZeroCounterSecond));
    EXPECT_EQ(positionOverTheLine(), 0);

    // Zeroing moves the origin to where the scale stood, 7.25 periods. Going to 7.0 is a quarter
    // period back, so the count is -1024; a counter merely held at zero would fail here.
    sim_->setMotion(MotionConfig{MotionKind::Still, 7.0, 0.0, 0.0, 2.0, {}});
    EXPECT_EQ(positionOverTheLine(), -1024);
}

TEST_F(DeviceBehaviour, PositionReadAsThreeRegistersDoesNotTearWhileMoving) {
    ManualClock clock;
    Config config = unpaced();
    config.modelClock = clock.function();
    config.motion.kind = MotionKind::Constant;
    config.motion.start = 0.99;
    config.motion.velocity = 1.0;
    start(config);
    // The high word latches the count at 0.99 periods; the scale crosses a period before the rest is read.
    const uint16_t high = valueOf(readWord(0x69));
    // The scale is now at 1.04 periods, 4259 counts live. Only words taken from the latch can
    // still assemble to 4055.
    clock.set(0.05);
    const uint16_t mid = valueOf(readWord(0x68));
    const uint16_t low = valueOf(readWord(0x27));
    EXPECT_EQ(ze70::assemblePosition(high, mid, low), 4055); // floor(0.99 × 4096)

    // Without the high word first, the words are live.
    EXPECT_EQ(valueOf(readWord(0x68)), 1);
    // A latch not followed up within 100 ms is forgotten.
    valueOf(readWord(0x69));
    // At 1.5 s the scale is at 2.49 periods, so a live middle word is 2. The latch taken at 0.05 s
    // would still give 1, and it is now 1.45 s old on the model clock.
    clock.set(1.5);
    EXPECT_EQ(valueOf(readWord(0x68)), 2);
}

// The expected status is the complete word, not a mask, so a case fails on unexpected bits as well
// as on missing ones.
struct LevelCase {
    LevelName level;
    uint16_t alarmBits;
    double lowL; // the band the program puts it in: lowL < L <= highL
    double highL;
};

class LevelStatus : public DeviceBehaviour, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelStatus, AlarmBitsFollowTheBandOfTheSignalLevel) {
    Config config = unpaced();
    config.motion.start = 0.37; // away from the index
    config.signal.amplitude = levelAmplitude(GetParam().level);
    start(config);
    EXPECT_EQ(status(), GetParam().alarmBits);

    // The level the program computes from the A/D readings lands in the named band.
    const double x = ze70::decodeAD(valueOf(readWord(0x65)));
    const double y = ze70::decodeAD(valueOf(readWord(0x64)));
    // The hypotenuse of the two readings does not depend on where in the period the scale stands.
    // The factors come to 0.325: readings on a circle of radius 1000 give 325, inside the Optimal
    // band of 230 to 512.
    const double level = std::hypot(x, y) * 0.25 * 1.3;
    EXPECT_GT(level, GetParam().lowL);
    EXPECT_LE(level, GetParam().highL);
}

// The lower bound is exclusive, so Poor starts at -1 to let a level of exactly 0 pass. The 1e9 for
// Over stands for no upper limit. Over, Optimal and Good raise no alarm bit, so just the computed
// level tells them apart.
INSTANTIATE_TEST_SUITE_P(
    Bands, LevelStatus,
    ::testing::Values(LevelCase{LevelName::Over, 0, 512, 1e9}, LevelCase{LevelName::Optimal, 0, 230, 512},
                      LevelCase{LevelName::Good, 0, 154, 230},
                      LevelCase{LevelName::Marginal, ze70::status::YellowAlarm, 123, 154},
                      LevelCase{LevelName::Poor, ze70::status::RedAlarm, -1, 123}));

TEST_F(DeviceBehaviour, ScriptedLevelDrivesTheAlarmsOverTime) {
    ManualClock clock;
    Config config = unpaced();
    config.motion.start = 0.5;
    config.modelClock = clock.function();
    // Two points at the same time make a step: at 1.0 s the level jumps from Optimal to Marginal,
    // at 2.0 s to Poor. Equal values at both ends of a stretch keep it flat, and the last one
    // holds afterwards, as the reading at 2.5 s shows.
    config.signal.amplitudeScript = {{0.0, levelAmplitude(LevelName::Optimal)},
                                     {1.0, levelAmplitude(LevelName::Optimal)},
                                     {1.0, levelAmplitude(LevelName::Marginal)},
                                     {2.0, levelAmplitude(LevelName::Marginal)},
                                     {2.0, levelAmplitude(LevelName::Poor)}};
    start(config);
    EXPECT_EQ(status(), 0);
    clock.set(1.5);
    EXPECT_EQ(status(), ze70::status::YellowAlarm);
    clock.set(2.5);
    EXPECT_EQ(status(), ze70::status::RedAlarm);
    // A level set by hand takes over from the script: the clock still stands at 2.5 s, where the
    // script alone gives Poor.
    sim_->setSignalLevel(LevelName::Good);
    EXPECT_EQ(status(), 0);
}

// Centring runs on the model clock, so the one second it takes passes only when the test moves the
// clock. The command is given at 0, which puts the end between the readings at 0.9 and 1.1 s.
TEST_F(DeviceBehaviour, IndexCentringSequence) {
    ManualClock clock;
    Config config = unpaced();
    config.modelClock = clock.function();
    config.indexPosition = 12.0;
    config.motion.start = 12.1; // within the index window
    config.centringSeconds = 1.0;
    start(config);
    EXPECT_EQ(status(), ze70::status::AtIndex);

    // The scale is still inside the index window, so the two centring bits are masked out and
    // compared on their own.
    ASSERT_TRUE(write(0x80, ze70::command::StartIndexCentring));
    EXPECT_EQ(status() & (ze70::status::IndexCentring | ze70::status::IndexCentred),
              ze70::status::IndexCentring);
    clock.set(0.9);
    EXPECT_TRUE((status() & ze70::status::IndexCentring) != 0);
    clock.set(1.1);
    EXPECT_EQ(status(), ze70::status::AtIndex | ze70::status::IndexCentred);

    // One full period from the index. The expected 0 means that IndexCentred is dropped together
    // with AtIndex, not kept from the finished sequence.
    sim_->setMotion(MotionConfig{MotionKind::Still, 13.0, 0.0, 0.0, 2.0, {}});
    EXPECT_EQ(status(), 0); // away from the index
}

// At one period per second the scale stands at t periods, and the window reaches from 1.75 to
// 2.25. The times lie 0.05 or more from its edges, so rounding at an edge cannot decide the
// result.
TEST_F(DeviceBehaviour, IndexWindowFollowsAMovingScale) {
    ManualClock clock;
    Config config = unpaced();
    config.modelClock = clock.function();
    config.indexPosition = 2.0;
    config.indexHalfWidth = 0.25;
    config.motion.kind = MotionKind::Constant;
    config.motion.velocity = 1.0;
    start(config);
    const std::vector<std::pair<double, bool>> table{
        {0.0, false}, {1.7, false}, {1.8, true}, {2.2, true}, {2.3, false}};
    for (const auto& [t, atIndex] : table) {
        clock.set(t);
        EXPECT_EQ((status() & ze70::status::AtIndex) != 0, atIndex) << "t = " << t;
    }
}

// A register write and a zeroed counter come first, so there is changed state for the reset to
// undo; without them a reset that restored nothing could pass the position check.
TEST_F(DeviceBehaviour, SoftwareResetIsSilentThenRestoresPowerOnValues) {
    Config config = unpaced();
    config.motion.start = 5.5;
    config.resetSeconds = 0.3;
    config.powerOnCycles = 10;
    start(config);
    ASSERT_TRUE(write(0x83, 0x00F0));
    ASSERT_TRUE(write(0x80, ze70::command::ZeroCounterFirst));
    ASSERT_TRUE(write(0x80, ze70::command::ZeroCounterSecond));
    EXPECT_EQ(positionOverTheLine(), 0);

    // Sent with write(), not exchange(), because no answer is expected. The 50 ms spent listening
    // are well within the 0.3 s of the reboot, so the checks that follow still find it going on.
    client_->write(frame(0x64, addressRequest(0, 0)));
    EXPECT_TRUE(client_->collect(milliseconds(50)).empty()); // no answer to the reset itself
    EXPECT_TRUE(sim_->rebooting());
    EXPECT_FALSE(sync()); // still rebooting

    ASSERT_TRUE(eventually([&] { return !sim_->rebooting(); }, milliseconds(3000)));
    EXPECT_TRUE(sync());
    EXPECT_EQ(valueOf(readWord(0x03)), 0xFFF0);
    // The zero point set above is lost in the reset: the scale never moved from 5.5 periods, and
    // the count is 22528 again.
    EXPECT_EQ(positionOverTheLine(), 5 * 4096 + 2048);
    const Bytes cycles = client_->exchange(frame(0x63, addressRequest(0, 4)), 10);
    ASSERT_EQ(cycles.size(), 10u);
    // The reset itself counts as a power-on cycle, taking the configured 10 to 11.
    EXPECT_EQ(cycles[4], 11);
    EXPECT_EQ(sim_->counters().resets, 1u);
}

TEST_F(DeviceBehaviour, SecondFormResetAlsoReboots) {
    Config config = unpaced();
    config.resetSeconds = 0.2;
    start(config);
    client_->write(frame(0x84, addressRequest(0, 0)));
    // Waits on the simulator's own counter, as the line stays silent during a reboot and offers
    // nothing to wait for.
    ASSERT_TRUE(sim_->waitFor([](const Counters& c) { return c.resets == 1; }, milliseconds(1000)));
    EXPECT_EQ(sim_->powerOnCycles(), config.powerOnCycles + 1);
}

TEST(Determinism, NoisyReadingsRepeatWithTheSeed) {
    // Each call builds a fresh home, simulator and client, so the seed is the one thing that
    // differs between runs. The home is declared first and therefore destroyed last, after the
    // client and the simulator that use it.
    const auto readings = [](uint64_t seed) {
        TemporaryConfigHome home;
        Config config;
        config.pacing = false;
        config.seed = seed;
        config.signal.noise = 25.0;
        config.motion.start = 0.2;
        Simulator sim(config);
        sim.start();
        PtyClient client(sim.portPath(), 38400);
        std::vector<Bytes> replies;
        for (const uint8_t reg : Bytes{0x65, 0x64, 0x66, 0x65, 0x64, 0x66, 0x6A, 0x65}) {
            replies.push_back(client.exchange(frame(0x51, word(reg)), 8));
        }
        return replies;
    };
    const auto first = readings(5);
    EXPECT_EQ(first, readings(5));
    // Guards the comparison above: if noise were off or the seed ignored, equal runs would prove
    // nothing.
    EXPECT_NE(first, readings(6));
}

} // namespace
} // namespace ze70sim::testing
