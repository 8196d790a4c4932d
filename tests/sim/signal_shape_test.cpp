// The signal's shape as the electronics see it: a y amplitude of its own, stretches of scale with
// another level, the electronics-side correction and an inverted channel. Driven with model times.
#include "electronics.hpp"
#include "signal_correction.hpp"
#include "ze70_registers.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <optional>

namespace ze70sim {
namespace {

constexpr double kMagnitudeGain = 1.646;

Config stillAt(double periods) {
    Config c;
    c.motion.start = periods;
    return c;
}

int xAD(Electronics& e) {
    return ze70::decodeAD(e.read(0x65, 0.0));
}
int yAD(Electronics& e) {
    return ze70::decodeAD(e.read(0x64, 0.0));
}
int mag(Electronics& e) {
    return e.read(0x26, 0.0) >> 4;
}
// The angle bits of the low position word, 0..4095.
int angle(Electronics& e) {
    return e.read(0x67, 0.0) >> 4;
}

struct LevelCase {
    const char* name;
    double position; // periods; .0 puts the whole x amplitude in xAD, .25 the whole y in yAD
    std::optional<double> levelY;
    std::vector<SignalZone> zones;
    std::vector<TimePoint> script;
    double expectX;
    double expectY;
};

class Levels : public ::testing::TestWithParam<LevelCase> {};

// The amplitude of each channel where the scale stands: the level (or its script), the zone's level
// inside a zone in proportion to the script, and y in proportion to x.
TEST_P(Levels, EachChannelCarriesItsAmplitude) {
    const LevelCase& c = GetParam();
    Config config = stillAt(c.position);
    config.signal.amplitude = 1000.0;
    config.signal.amplitudeY = c.levelY;
    config.signal.zones = c.zones;
    config.signal.amplitudeScript = c.script;
    Electronics e(config);
    const ChannelAmplitudes a = e.model().amplitudes(0.0);
    EXPECT_DOUBLE_EQ(a.x, c.expectX);
    EXPECT_DOUBLE_EQ(a.y, c.expectY);
    Config q = config;
    q.motion.start = std::floor(c.position) + 0.25;
    Electronics atQuarter(q);
    EXPECT_EQ(xAD(e), std::lround(c.expectX));
    EXPECT_EQ(yAD(atQuarter), std::lround(c.expectY));
    EXPECT_NEAR(mag(atQuarter), c.expectY * kMagnitudeGain, 1.0);
}

const std::vector<SignalZone> kDirtyStretch{{10.0, 12.0, 200.0}};

INSTANTIATE_TEST_SUITE_P(
    Signal, Levels,
    ::testing::Values(
        LevelCase{"Matched", 0.0, std::nullopt, {}, {}, 1000.0, 1000.0},
        LevelCase{"YOfItsOwn", 0.0, 400.0, {}, {}, 1000.0, 400.0},
        LevelCase{"YFollowsTheScript", 0.0, 400.0, {}, {{0.0, 500.0}}, 500.0, 200.0},
        LevelCase{"BeforeTheZone", 9.0, std::nullopt, kDirtyStretch, {}, 1000.0, 1000.0},
        LevelCase{"InTheZone", 10.0, std::nullopt, kDirtyStretch, {}, 200.0, 200.0},
        LevelCase{"ZoneEndIsOutside", 12.0, std::nullopt, kDirtyStretch, {}, 1000.0, 1000.0},
        LevelCase{"ZoneFollowsTheScript", 11.0, std::nullopt, kDirtyStretch, {{0.0, 250.0}}, 50.0, 50.0},
        LevelCase{"ZoneAndY", 11.0, 500.0, kDirtyStretch, {}, 200.0, 100.0},
        LevelCase{
            "LastZoneWins", 11.0, std::nullopt, {{10.0, 12.0, 200.0}, {11.0, 11.5, 0.0}}, {}, 0.0, 0.0}),
    [](const auto& tp) { return std::string(tp.param.name); });

// A new level at run time (setSignalAmplitude) keeps the mismatch and the dirty stretch in proportion.
TEST(RuntimeLevel, KeepsTheMismatchAndTheZonesInProportion) {
    SignalConfig signal;
    signal.amplitude = 1000.0;
    signal.amplitudeY = 400.0;
    signal.zones = {{10.0, 12.0, 200.0}};
    EncoderModel model(MotionConfig{}, signal);
    model.setAmplitude(500.0);
    EXPECT_DOUBLE_EQ(model.amplitudes(0.0).x, 500.0);
    EXPECT_DOUBLE_EQ(model.amplitudes(0.0).y, 200.0);
    model.setMotion(MotionConfig{MotionKind::Still, 11.0, 0.0, 0.0, 2.0, {}}, 0.0);
    EXPECT_DOUBLE_EQ(model.amplitudes(0.0).x, 100.0);
    EXPECT_DOUBLE_EQ(model.amplitudes(0.0).y, 40.0);
}

// The alarms follow the level where the scale stands.
TEST(Zones, StatusAlarmsWhereTheScaleIsDirty) {
    Config config;
    config.motion.kind = MotionKind::Constant;
    config.motion.velocity = 1.0;
    config.signal.zones = {{2.0, 3.0, levelAmplitude(LevelName::Poor)},
                           {4.0, 5.0, levelAmplitude(LevelName::Marginal)}};
    Electronics e(config);
    const uint16_t alarms = ze70::status::RedAlarm | ze70::status::YellowAlarm;
    EXPECT_EQ(e.status(1.5) & alarms, 0);
    EXPECT_EQ(e.status(2.5) & alarms, ze70::status::RedAlarm);
    EXPECT_EQ(e.status(3.5) & alarms, 0);
    EXPECT_EQ(e.status(4.5) & alarms, ze70::status::YellowAlarm);
}

struct Distortion {
    const char* name;
    double offsetX;
    double offsetY;
    std::optional<double> levelY;
    double phaseDegrees;
};

class Correction : public ::testing::TestWithParam<Distortion> {
protected:
    static Config distorted(double periods, bool corrected) {
        const Distortion& d = GetParam();
        Config c = stillAt(periods);
        c.signal.amplitude = 900.0;
        c.signal.offsetX = d.offsetX;
        c.signal.offsetY = d.offsetY;
        c.signal.amplitudeY = d.levelY;
        c.signal.phaseErrorDegrees = d.phaseDegrees;
        c.signal.corrected = corrected;
        return c;
    }
};

// Corrected electronics form angle and Mag from the straightened pair: the angle is the scale's
// phase and Mag the amplitude, while xAD and yAD stay exactly the raw readings.
TEST_P(Correction, AngleAndMagComeFromTheCorrectedPairAndTheReadingsStayRaw) {
    double worstRawAngle = 0.0;
    for (const double periods : {0.05, 0.2, 0.4, 0.55, 0.7, 0.9, 3.3}) {
        Electronics raw(distorted(periods, false));
        Electronics corrected(distorted(periods, true));
        EXPECT_EQ(xAD(corrected), xAD(raw)) << periods;
        EXPECT_EQ(yAD(corrected), yAD(raw)) << periods;
        const double scalePhase = (periods - std::floor(periods)) * 4096.0;
        EXPECT_LE(std::abs(std::remainder(angle(corrected) - scalePhase, 4096.0)), 3.0) << periods;
        EXPECT_NEAR(mag(corrected), 900.0 * kMagnitudeGain, 4.0) << periods;
        EXPECT_NEAR(corrected.positionCounts(0.0), std::floor(periods * 4096.0), 3.0) << periods;
        worstRawAngle = std::max(worstRawAngle, std::abs(std::remainder(angle(raw) - scalePhase, 4096.0)));
    }
    EXPECT_GT(worstRawAngle, 10.0) << "the raw pair must show the distortion";
}

INSTANTIATE_TEST_SUITE_P(Signal, Correction,
                         ::testing::Values(Distortion{"Offsets", 150.0, -120.0, std::nullopt, 0.0},
                                           Distortion{"AmplitudeMismatch", 0.0, 0.0, 600.0, 0.0},
                                           Distortion{"PhasePlus20", 0.0, 0.0, std::nullopt, 20.0},
                                           Distortion{"PhaseMinus20", 0.0, 0.0, std::nullopt, -20.0},
                                           Distortion{"AllAtOnce", 80.0, 60.0, 1100.0, 12.0}),
                         [](const auto& tp) { return std::string(tp.param.name); });

// The correction lives in registers 0x10..0x14 (read as 0x50..0x54): set at power-on to what the
// signal needs, changed by a write like any register, identity without the correction.
TEST(CorrectionRegisters, HoldTheCalibrationAndAWriteChangesIt) {
    Config config = stillAt(0.1);
    config.signal.amplitude = 900.0;
    config.signal.amplitudeY = 450.0;
    config.signal.offsetX = 25.0;
    config.signal.offsetY = -40.0;
    config.signal.phaseErrorDegrees = 12.5;
    Electronics plain(config);
    for (const auto& [reg, value] :
         {std::pair{0x50, 0x8000}, {0x51, 0}, {0x52, 0x8000}, {0x53, 0}, {0x54, 0}}) {
        EXPECT_EQ(plain.read(static_cast<uint8_t>(reg), 0.0), value) << reg;
    }
    config.signal.corrected = true;
    Electronics e(config);
    EXPECT_EQ(e.read(0x50, 0.0), 0x8000);
    EXPECT_EQ(e.read(0x51, 0.0), 25);
    EXPECT_EQ(e.read(0x52, 0.0), 0xFFFF); // ×2 is beyond 16 bits: the largest gain
    EXPECT_EQ(e.read(0x53, 0.0), static_cast<uint16_t>(-40));
    EXPECT_EQ(e.read(0x54, 0.0), 1250);
    const int correctedAngle = angle(e);
    e.write(0x94, 0, 0.0); // phase correction off
    EXPECT_GT(std::abs(correctedAngle - angle(e)), 20);
    e.softwareReset(0.0);
    EXPECT_EQ(e.read(0x54, 0.0), 1250);
}

TEST(CorrectionRegisters, RoundTripAndFoldTheInvertedChannel) {
    const SignalCorrection c{1.5, -12.0, 0.75, 33.0, -7.25};
    const SignalCorrection back = SignalCorrection::fromRegisters(c.registers());
    EXPECT_DOUBLE_EQ(back.gainX, 1.5);
    EXPECT_DOUBLE_EQ(back.offsetX, -12.0);
    EXPECT_DOUBLE_EQ(back.gainY, 0.75);
    EXPECT_DOUBLE_EQ(back.offsetY, 33.0);
    EXPECT_DOUBLE_EQ(back.phaseDegrees, -7.25);
    SignalConfig inverted;
    inverted.phaseErrorDegrees = 178.0;
    EXPECT_DOUBLE_EQ(SignalCorrection::calibratedFor(inverted).phaseDegrees, 2.0);
    inverted.phaseErrorDegrees = -175.0;
    EXPECT_DOUBLE_EQ(SignalCorrection::calibratedFor(inverted).phaseDegrees, -5.0);
}

struct InvertedCase {
    const char* name;
    double phaseDegrees;
    bool corrected;
    double ripple; // counts the interpolation error may add
};

class InvertedChannel : public ::testing::TestWithParam<InvertedCase> {};

// An inverted channel is real in the raw pair (yAD = -A sin θ), and the electronics count from the
// pair they see, which turns the other way: the counter runs steadily against the motion.
TEST_P(InvertedChannel, IsInTheRawPairAndTheCounterRunsAgainstTheMotion) {
    const InvertedCase& c = GetParam();
    Config config;
    config.motion.kind = MotionKind::Constant;
    config.motion.velocity = 1.0;
    config.signal.amplitude = 1000.0;
    config.signal.phaseErrorDegrees = c.phaseDegrees;
    config.signal.corrected = c.corrected;
    Electronics e(config);
    const double shift = (c.phaseDegrees - 180.0) * std::numbers::pi / 180.0;
    EXPECT_NEAR(ze70::decodeAD(e.read(0x64, 0.25)), -1000.0 * std::cos(shift), 1.0);
    const int32_t start = e.positionCounts(0.0);
    for (double t = 0.01; t < 5.0; t += 0.01) {
        const double expected = start - t * 4096.0;
        ASSERT_NEAR(e.positionCounts(t), expected, c.ripple) << t;
    }
}

INSTANTIATE_TEST_SUITE_P(Signal, InvertedChannel,
                         ::testing::Values(InvertedCase{"Inverted", 180.0, false, 1.0},
                                           InvertedCase{"InvertedCorrected", 180.0, true, 2.0},
                                           InvertedCase{"Near180", 178.0, false, 25.0},
                                           InvertedCase{"Near180Corrected", 178.0, true, 2.0},
                                           InvertedCase{"NearMinus180", -179.0, false, 15.0}),
                         [](const auto& tp) { return std::string(tp.param.name); });

} // namespace
} // namespace ze70sim
