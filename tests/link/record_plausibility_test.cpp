// The checks that keep records the electronics could not have sent off the displays and out of the
// files: defined bits and the speed the counter can follow. Nothing else: a record unlike its
// neighbours, or whose raw A/D pair disagrees with its corrected angle and magnitude, is real.
#include "link/threads/record_plausibility.h"
#include "ze70_registers.hpp"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

using namespace orvex::link;

namespace orvex::link::plausible {
namespace {

// A/D words of a vector of `length` converter steps at `degrees`.
struct Vector {
    uint16_t x;
    uint16_t y;
};
Vector vectorAt(double length, double degrees) {
    const double radians = degrees * std::numbers::pi / 180.0;
    return {ze70::encodeAD(static_cast<int>(std::lround(length * std::cos(radians)))),
            ze70::encodeAD(static_cast<int>(std::lround(length * std::sin(radians))))};
}
// The angle word (position bits 0..11 in bits 4..15) of a direction, truncated to 4096 steps a turn.
uint16_t angleWordAt(double degrees) {
    const auto steps = static_cast<unsigned>(std::floor(degrees / 360.0 * 4096.0)) & 0xFFFu;
    return static_cast<uint16_t>(steps << 4);
}
uint16_t magnitudeWord(double length) {
    return static_cast<uint16_t>(std::min(4095L, std::lround(length * 1.646)) << 4);
}

TEST(RecordPlausibility, WordsUseOnlyTheirDefinedBits) {
    struct Case {
        const char* what;
        bool (*check)(uint16_t);
        uint16_t word;
        bool valid;
    };
    const Case cases[] = {
        {"A/D word", lowNibbleClear, 0x7FF0, true},
        {"A/D word with bit 0", lowNibbleClear, 0x7FF1, false},
        {"A/D word with bit 3", lowNibbleClear, 0x0008, false},
        {"high position word 3", highPositionWordValid, 0x0003, true},
        {"high position word 4", highPositionWordValid, 0x0004, false},
        {"high position word 0x0103", highPositionWordValid, 0x0103, false},
        {"control word 0x37", controlWordValid, 0x0037, true},
        {"control word 0x14 (index centring)", controlWordValid, 0x0014, true},
        {"control word 0x38", controlWordValid, 0x0038, false},
        {"control word 0x08 (bit 3 is not defined)", controlWordValid, 0x0008, false},
        {"control word 0x0100", controlWordValid, 0x0100, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.check(c.word), c.valid) << c.what;
    }
}

// Real records that differ from what a raw pair alone would give: the electronics correct gain, offset
// and phase before forming angle and magnitude, a signal dips or vanishes over a dirty spot. Each is
// kept; only a bit the electronics never set refuses a record.
TEST(RecordPlausibility, WholeRecordsOfEachStreamAreJudgedByTheirDefinedBitsOnly) {
    struct Case {
        const char* what;
        Vector raw;
        double angleDegrees;
        double magnitudeLength;
    };
    const Case real[] = {
        {"raw pair and corrected angle agree", vectorAt(1140, 45), 45, 1140},
        {"a corrected phase: raw pair 30 degrees off the angle", vectorAt(1140, 75), 45, 1140},
        {"a corrected gain: magnitude a third above the raw pair", vectorAt(800, 45), 45, 1070},
        {"an inverted channel: raw pair half a turn off", vectorAt(1140, 225), 45, 1140},
        {"a dip to nothing with the angle still counting", vectorAt(3, 10), 200, 0},
        {"a full-scale signal, magnitude capped", vectorAt(2800, 45), 45, 4095 / 1.646},
    };
    for (const Case& c : real) {
        const uint16_t angle = angleWordAt(c.angleDegrees);
        const uint16_t mag = magnitudeWord(c.magnitudeLength);
        EXPECT_TRUE(encoderSignalRecordValid(c.raw.x, c.raw.y, angle, mag)) << c.what;
        EXPECT_TRUE(signalStrengthRecordValid(c.raw.x, c.raw.y, 3, 0xFFFF, angle, 0x0014)) << c.what;
    }

    const Vector v = vectorAt(1140, 45);
    const uint16_t angle = angleWordAt(45);
    const uint16_t mag = magnitudeWord(1140);
    EXPECT_FALSE(encoderSignalRecordValid(v.x | 1, v.y, angle, mag));
    EXPECT_FALSE(encoderSignalRecordValid(v.x, static_cast<uint16_t>(v.y | 8), angle, mag));
    EXPECT_FALSE(encoderSignalRecordValid(v.x, v.y, static_cast<uint16_t>(angle | 2), mag));
    EXPECT_FALSE(encoderSignalRecordValid(v.x, v.y, angle, static_cast<uint16_t>(mag | 4)));

    // Signal strength: xAD, yAD, Angle 29:28, Angle 27:12, Angle 11:0, GenReg0.
    EXPECT_FALSE(signalStrengthRecordValid(v.x, v.y, 4, 0xFFFF, angle, 0));
    EXPECT_FALSE(signalStrengthRecordValid(v.x, v.y, 0, 0, angle, 0x38));
    EXPECT_FALSE(signalStrengthRecordValid(v.x, v.y, 0, 0, static_cast<uint16_t>(angle | 1), 0));
    EXPECT_FALSE(signalStrengthRecordValid(v.x, static_cast<uint16_t>(v.y | 4), 0, 0, angle, 0));
    EXPECT_FALSE(signalStrengthRecordValid(static_cast<uint16_t>(v.x | 2), v.y, 0, 0, angle, 0));

    // Position: Angle 11:0, Angle 29:28, Angle 27:12, GenReg0.
    EXPECT_TRUE(positionRecordValid(0xFFF0, 3, 0xFFFF, 0));
    EXPECT_FALSE(positionRecordValid(0xFFF0, 0xFFFF, 0xFFF0, 3)); // read from the middle FF FF
    EXPECT_FALSE(positionRecordValid(0xFFF1, 3, 0xFFFF, 0));
    EXPECT_FALSE(positionRecordValid(0xFFF0, 3, 0xFFFF, 0x40));
}

TEST(RecordPlausibility, TheCounterFollowsTheInputLimitWhateverTheOutputFrequency) {
    EXPECT_DOUBLE_EQ(highestOutputFrequency(ze70::ElectronicsType::ZE70c, 1), 7.2e6);
    EXPECT_DOUBLE_EQ(highestOutputFrequency(ze70::ElectronicsType::ZE70c, 6), 225e3);
    EXPECT_DOUBLE_EQ(highestOutputFrequency(ze70::ElectronicsType::ZE70x, 0), 12.5e6);
    EXPECT_DOUBLE_EQ(highestOutputFrequency(ze70::ElectronicsType::ZE70x, 8), 4.167e6);
    EXPECT_DOUBLE_EQ(highestOutputFrequency(ze70::ElectronicsType::ZE70c, 9),
                     12.5e6); // no frequency of its own: the highest

    // Interpolation 4096 (code 4095), 7.2 MHz: the output shows 7.2 million counts of 1/4096 period a
    // second, the counter follows the signals up to the input limit.
    const StreamLimits fine = streamLimits(38400, ze70::ElectronicsType::ZE70c, 1, 4095);
    EXPECT_DOUBLE_EQ(fine.countsPerSecond, 7.2e6);
    EXPECT_DOUBLE_EQ(fine.followCountsPerSecond, kInterpolatorInputLimitHz * 4096.0);
    EXPECT_EQ(fine.countStep, 1);
    EXPECT_DOUBLE_EQ(fine.secondsPerByte, 11.0 / 38400.0);
    // Interpolation 4 (code 3), 225 kHz: each count is a quarter period, 1024 counts of 1/4096.
    const StreamLimits coarse =
        streamLimits(9600, ze70::ElectronicsType::ZE70c, 0x0016, 3); // bit 4 of the register is not the code
    EXPECT_DOUBLE_EQ(coarse.countsPerSecond, 225e3 * 1024.0);
    EXPECT_DOUBLE_EQ(coarse.followCountsPerSecond, fine.followCountsPerSecond);
    EXPECT_EQ(coarse.countStep, 1024);
    EXPECT_DOUBLE_EQ(coarse.secondsPerByte, 11.0 / 9600.0);
}

TEST(RecordPlausibility, APositionCannotMoveFartherThanTheCounterCanCount) {
    // 225 kHz output: far below what the counter follows.
    const StreamLimits limits = streamLimits(38400, ze70::ElectronicsType::ZE70c, 6, 4095);
    const double perRecord = 10 * 11.0 / 38400.0; // a position record's line time
    const auto counts = [&](double periods) { return static_cast<int32_t>(std::lround(periods * 4096.0)); };
    const double limit = kInterpolatorInputLimitHz;
    struct Case {
        const char* what;
        int32_t from;
        int32_t to;
        double seconds;
        bool plausible;
    };
    const Case cases[] = {
        {"still", 1000, 1000, perRecord, true},
        {"100 mm/s at a 20 um pitch (5000 periods a second)", 0, counts(5000 * perRecord), perRecord, true},
        {"far above what the output frequency shows", 0, counts(200 * perRecord * 50), perRecord, true},
        {"at the input limit", 0, counts(limit * perRecord), perRecord, true},
        {"backwards at twice the input limit (the margin)", 0, -counts(2 * limit * perRecord), perRecord,
         true},
        {"three times the input limit", 0, counts(3 * limit * perRecord), perRecord, false},
        {"a flipped bit 28", 1000, 1000 + (1 << 28), perRecord, false},
        {"a flipped bit 26", 1000, 1000 + (1 << 26), perRecord, false},
        {"the same jump over a longer gap", 0, counts(3 * limit * perRecord), 3 * perRecord, true},
        {"across the counter's wrap", (1 << 29) - 10, -(1 << 29) + 10, perRecord, true},
        {"no time at all: two counting steps", 0, 2, 0.0, true},
        {"no time at all: three counting steps", 0, 3, 0.0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(positionStepPlausible(c.from, c.to, c.seconds, limits), c.plausible) << c.what;
    }
    EXPECT_EQ(positionDistance((1 << 29) - 10, -(1 << 29) + 10), 20);
    EXPECT_EQ(positionDistance(5, -5), -10);
}

} // namespace
} // namespace orvex::link::plausible
