// The encoder model and the register file, driven directly with model times.
#include "electronics.hpp"
#include "encoder_model.hpp"
#include "motion.hpp"
#include "noise_source.hpp"
#include "time_script.hpp"
#include "ze70_registers.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace ze70sim {
namespace {

// One row of the motion table: after `seconds` of model time the scale must stand at `periods`.
// The name becomes part of the test's name, so it must be unique in the table and hold only
// letters and digits.
struct MotionCase {
    const char* name;
    MotionConfig motion;
    double seconds;
    double periods;
};

class Motions : public ::testing::TestWithParam<MotionCase> {};

TEST_P(Motions, PositionAtTime) {
    EXPECT_NEAR(scalePositionAt(GetParam().motion, GetParam().seconds), GetParam().periods, 1e-9);
}

// Linear between points and flat outside them: time 3.0 lies halfway from 20 at 2.0 to 0 at 4.0,
// so it gives 10. Times before 1.0 hold the first value and times after 4.0 the last.
const std::vector<TimePoint> kScript{{1.0, 10.0}, {2.0, 20.0}, {4.0, 0.0}};

// MotionConfig is filled by position, so a reordered field would silently change these rows. Still
// carries a velocity and an amplitude of 9 to show that both are ignored. Sine with start 1,
// amplitude 5 and period 4 peaks a quarter period in, at 1 + 5 = 6. Triangle climbs from 0 to 8 in
// its first second, so 0.5 s gives 4, and 5.0 s is the peak of the next cycle.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Motions,
    ::testing::Values(
        MotionCase{"Still", {MotionKind::Still, 3.0, 9.0, 9.0, 2.0, {}}, 5.0, 3.0},
        MotionCase{"Constant", {MotionKind::Constant, 1.0, -2.5, 0.0, 2.0, {}}, 2.0, -4.0},
        MotionCase{"SinePeak", {MotionKind::Sine, 1.0, 0.0, 5.0, 4.0, {}}, 1.0, 6.0},
        MotionCase{"SineTrough", {MotionKind::Sine, 1.0, 0.0, 5.0, 4.0, {}}, 3.0, -4.0},
        MotionCase{"TriangleRising", {MotionKind::Triangle, 0.0, 0.0, 8.0, 4.0, {}}, 0.5, 4.0},
        MotionCase{"TriangleFalling", {MotionKind::Triangle, 0.0, 0.0, 8.0, 4.0, {}}, 2.5, -4.0},
        MotionCase{"TriangleNextCycle", {MotionKind::Triangle, 0.0, 0.0, 8.0, 4.0, {}}, 5.0, 8.0},
        MotionCase{"ScriptBeforeFirstPoint", {MotionKind::Script, 0.0, 0.0, 0.0, 2.0, kScript}, 0.0, 10.0},
        MotionCase{"ScriptBetweenPoints", {MotionKind::Script, 0.0, 0.0, 0.0, 2.0, kScript}, 3.0, 10.0},
        MotionCase{"ScriptAfterLastPoint", {MotionKind::Script, 0.0, 0.0, 0.0, 2.0, kScript}, 9.0, 0.0},
        MotionCase{"EmptyScriptStays", {MotionKind::Script, 2.0, 0.0, 0.0, 2.0, {}}, 9.0, 2.0}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST(TimeScript, StepWithTwoPointsAtTheSameTime) {
    // Two points sharing time 1.0 make a jump, an interval of zero length that must not be
    // interpolated. The checks sit just beside it and leave the value at exactly 1.0 open.
    const std::vector<TimePoint> step{{0.0, 1.0}, {1.0, 1.0}, {1.0, 5.0}, {2.0, 5.0}};
    EXPECT_DOUBLE_EQ(scriptValue(step, 0.999, 0.0), 1.0);
    EXPECT_DOUBLE_EQ(scriptValue(step, 1.001, 0.0), 5.0);
}

TEST(Signals, ChannelsFollowThePhaseOffsetsAndPhaseError) {
    SignalConfig signal;
    signal.amplitude = 1000.0;
    signal.offsetX = 20.0;
    signal.offsetY = -30.0;
    signal.phaseErrorDegrees = 90.0;
    // The two whole periods drop out of the angle, and the remaining 0.25 sets it.
    const MotionConfig quarter{MotionKind::Still, 2.25, 0.0, 0.0, 2.0, {}}; // θ = 90°
    EncoderModel model(quarter, signal);
    const EncoderSample s = model.sample(0.0, 0.0, 0.0);
    EXPECT_EQ(s.x, 20);  // 1000 cos 90° + 20
    EXPECT_EQ(s.y, -30); // 1000 sin(90° + 90°) - 30
    signal.phaseErrorDegrees = 0.0;
    EncoderModel straight(quarter, signal);
    // With the phase error gone Y is back at its peak: 1000 sin 90° - 30 = 970.
    EXPECT_EQ(straight.sample(0.0, 0.0, 0.0).y, 970);
    EXPECT_EQ(straight.sample(0.0, 1.0, -1.0).y, 970); // no noise configured: draws have no effect
}

TEST(Signals, ReadingsClampToTheConverterRange) {
    SignalConfig signal;
    signal.amplitude = 2047.0;
    // At a cosine of 1 the sum is 2047 + 500 = 2547, which must stop at 2047 and not wrap.
    signal.offsetX = 500.0;
    EncoderModel model(MotionConfig{}, signal);
    EXPECT_EQ(model.sample(0.0, 0.0, 0.0).x, 2047);
}

TEST(Noise, SameSeedSameSequenceAndPeekDoesNotAdvance) {
    NoiseSource a(7);
    NoiseSource b(7);
    NoiseSource c(8);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        // Peek has to come before next, as it foretells that draw. Generator b is never peeked, so
        // its equality with a shows that peeking leaves the sequence where it was.
        const double p = a.peek();
        const double x = a.next();
        EXPECT_EQ(p, x);
        EXPECT_EQ(x, b.next());
        // One differing draw in the hundred is enough, since two seeds may agree on single values.
        differs = differs || x != c.next();
    }
    EXPECT_TRUE(differs);
}

// The seed is fixed, so the result repeats from run to run. For 20000 draws the mean has a
// standard error of about 0.007 and the deviation one of about 0.005, which leaves the 0.05 bounds
// wide.
TEST(Noise, IsStandardNormal) {
    NoiseSource n(1);
    double sum = 0.0;
    double squares = 0.0;
    constexpr int kDraws = 20000;
    for (int i = 0; i < kDraws; ++i) {
        const double x = n.next();
        sum += x;
        squares += x * x;
    }
    const double mean = sum / kDraws;
    EXPECT_NEAR(mean, 0.0, 0.05);
    EXPECT_NEAR(std::sqrt(squares / kDraws - mean * mean), 1.0, 0.05);
}

class Registers : public ::testing::Test {
protected:
    // Sets only the start position and relies on the default motion being one that stands still.
    // Each test gets its own Config to alter before building the electronics.
    static Config still(double periods) {
        Config c;
        c.motion.start = periods;
        return c;
    }
};

TEST_F(Registers, MagnitudeCarriesTheGainAndIsCapped) {
    Config config = still(0.0);
    config.signal.amplitude = 1000.0;
    Electronics e(config);
    // The 12-bit value sits in the upper bits of the 16-bit word: 1000 × 1.646 = 1646, shifted
    // left by four.
    EXPECT_EQ(e.read(0x66, 0.0), 1646 << 4);
    config.signal.amplitude = 2047.0;
    config.signal.offsetY = 2047.0; // (2047, 2047): 2895 × 1.646 is beyond 12 bits
    Electronics big(config);
    EXPECT_EQ(big.read(0x66, 0.0), 4095 << 4);
}

// The electronics interpolate the pair they digitise: with offsets and a phase error the angle bits
// and Mag are those of the distorted pair (to the A/D's rounding), and the counter keeps counting
// whole periods where the scale is.
TEST_F(Registers, AngleAndMagnitudeFollowTheDistortedPair) {
    // The fractions fall in different quadrants. 7.95 and -2.4 add whole periods on both sides of
    // zero, and -2.4 has the fraction 0.6.
    for (const double periods : {0.1, 0.3, 0.55, 0.8, 7.95, -2.4}) {
        Config config = still(periods);
        config.signal.amplitude = 900.0;
        config.signal.offsetX = 80.0;
        config.signal.offsetY = -60.0;
        config.signal.phaseErrorDegrees = 8.0;
        Electronics e(config);
        const int x = ze70::decodeAD(e.read(0x65, 0.0));
        const int y = ze70::decodeAD(e.read(0x64, 0.0));
        double turns = std::atan2(static_cast<double>(y), x) / (2.0 * std::numbers::pi);
        // atan2 gives -0.5 to 0.5 turns, while the register counts from 0 up; taking off the floor
        // turns -0.25 into 0.75.
        turns -= std::floor(turns);
        const int angle = e.read(0x67, 0.0) >> 4;
        const double counts = turns * 4096.0;
        // Distance around the circle, not along the number line: 4095 against 1 is 2 counts apart,
        // not 4094.
        const double apart = std::remainder(angle - counts, 4096.0);
        EXPECT_LE(std::abs(apart), 2.0) << periods; // rounding of the readings: under 1/900 rad
        EXPECT_NEAR(e.read(0x66, 0.0) >> 4, std::hypot(x, y) * 1.646, 1.0) << periods;
        // A tenth of a period leaves room for the distortion but not for a counter that is a whole
        // period off.
        EXPECT_NEAR(e.positionCounts(0.0), periods * 4096.0, 4096.0 * 0.1) << periods;
        EXPECT_GT(std::abs(std::remainder(angle - periods * 4096.0, 4096.0)), 10.0)
            << periods << ": the distortion must show as an interpolation error";
    }
}

TEST_F(Registers, UndistortedSignalCountsExactlyWhereTheScaleIs) {
    for (const double periods : {0.0, 0.3, 12.5, -3.25, 100.7}) {
        Electronics e(still(periods));
        // The counter is the floor of the position in 4096ths of a period: 0.3 gives 1228.8, so
        // 1228.
        EXPECT_EQ(e.positionCounts(0.0), static_cast<int32_t>(std::floor(periods * 4096.0))) << periods;
    }
}

TEST_F(Registers, OlderPositionPartsAssembleLikeTheOlderRead) {
    // 32767.5 periods is close to the top of a signed 28-bit count, which ends at 32768 periods.
    // -3.5 needs the sign extension to come out negative.
    for (const double periods : {0.0, 5.75, -3.5, 32767.5}) {
        Electronics e(still(periods));
        // ReadShiftedPosition: low byte of 0x0800, then 0x0700, then 0x4600, sign-extended from bit 27.
        uint32_t p = e.readAddress(0x0800, 0.0) & 0xFF;
        // Multiplying by 4096 makes room for the next 12 bits, so the order of the three reads
        // fixes their weight. For 5.75 periods the parts are 0, 5 and 0xC00, which make 5 × 4096 +
        // 3072 = 23552.
        p = (p * 4096) | e.readAddress(0x0700, 0.0);
        p = (p * 4096) | e.readAddress(0x4600, 0.0);
        EXPECT_EQ(ze70::signExtend(p, 28), static_cast<int32_t>(std::floor(periods * 4096.0))) << periods;
    }
}

TEST_F(Registers, OlderAddressesReachTheSameRegisters) {
    Electronics e(still(0.0));
    // Each register gets a different value, so two addresses mapped the wrong way round would
    // fail.
    e.write(0x90, 0x1111, 0.0);
    e.write(0x94, 0x5555, 0.0);
    e.write(0x84, 0x0444, 0.0);
    EXPECT_EQ(e.readAddress(0x5200, 0.0), 0x1111);
    EXPECT_EQ(e.readAddress(0x5600, 0.0), 0x5555);
    EXPECT_EQ(e.readAddress(0x5100, 0.0), 0x0444);
    EXPECT_EQ(e.readAddress(0x4000, 0.0), e.read(0x21, 0.0));
    EXPECT_EQ(e.readAddress(0x4100, 0.0), 0x0415);
}

TEST_F(Registers, EpotWriteFlashAndRead) {
    Electronics e(still(0.0));
    e.writeEpot(0x1234);
    // The low half is the value just written and the high half the flash copy, still 0x0080 here.
    EXPECT_EQ(e.readEpot(), 0x00801234u); // written, flash copy unchanged
    e.flashEpot();
    EXPECT_EQ(e.readEpot(), 0x12341234u);
    e.softwareReset(0.0);
    // Only the flashed half is checked after the reset; nothing is claimed here about the working
    // half.
    EXPECT_EQ(e.readEpot() >> 16, 0x1234u); // the flashed value survives a reset
}

TEST_F(Registers, GenReg0StaysWithinTheStreamLimit) {
    Electronics e(still(0.0));
    for (const uint16_t data : std::initializer_list<uint16_t>{0x0002, 0x0004, 0x0014, 0xFFFF, 0x1234}) {
        // A write goes to the register number with the top bit set, so 0x80 is read back at 0x00.
        // Whatever the data, even 0xFFFF, the word read back must not exceed the limit.
        e.write(0x80, data, 0.0);
        EXPECT_LE(e.read(0x00, 0.0), ze70::kMaxStreamedControlWord);
    }
}

TEST_F(Registers, PowerOnHoursGrowWithModelTime) {
    Config config = still(0.0);
    config.powerOnHours = 100;
    Electronics e(config);
    EXPECT_EQ(e.powerOnHours(0.0), 100u);
    // 2.5 hours add two, as only completed hours count.
    EXPECT_EQ(e.powerOnHours(2.5 * 3600.0), 102u);
}

TEST_F(Registers, ReadsAdvanceNoiseButPeekDoesNot) {
    Config config = still(0.3);
    config.signal.noise = 40.0;
    config.seed = 99;
    Electronics e(config);
    // This must come before the first read at the same time, because it foretells what that read
    // returns.
    const uint16_t peeked = e.peek(0x65, 0.0);
    EXPECT_EQ(e.read(0x65, 0.0), peeked);
    Electronics twin(config);
    EXPECT_EQ(twin.read(0x65, 0.0), peeked);
    for (int i = 0; i < 50; ++i) {
        // Both have now made one read, but only e was peeked. Had the peek used up a draw, e would
        // run ahead of its twin and these noisy readings would part.
        EXPECT_EQ(e.read(0x64, 0.0), twin.read(0x64, 0.0));
    }
}

} // namespace
} // namespace ze70sim
