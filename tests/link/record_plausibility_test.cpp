// The checks that keep records the electronics could not have sent off the displays and out of the
// files: defined bits, agreement of one record's values, the speed the electronics can count at, and
// the path between neighbouring records.
#include "link/threads/lookahead_gate.h"
#include "link/threads/record_plausibility.h"
#include "ze70_registers.hpp"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <random>
#include <string>
#include <vector>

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

TEST(RecordPlausibility, TheMagnitudeAgreesWithTheADVector) {
    struct Case {
        const char* what;
        double length;
        double magnitudeLength; // the length the magnitude register says
        bool agrees;
    };
    const Case cases[] = {
        {"equal", 1140, 1140, true},
        {"a tenth short", 1140, 1026, true},
        {"a tenth long", 1140, 1254, true},
        {"a fifth short", 1140, 912, false},
        {"a quarter long", 1140, 1425, false},
        {"a bit flipped in the magnitude (512 steps)", 1140, 1140 + 512 / 1.646, false},
        {"no signal", 0, 5, true},
        {"no signal but a large magnitude", 0, 300, false},
        {"capped at 4095 by a full-scale vector", 2800, 4095 / 1.646, true},
    };
    for (const Case& c : cases) {
        const Vector v = vectorAt(c.length, 45.0);
        EXPECT_EQ(magnitudeAgrees(v.x, v.y, magnitudeWord(c.magnitudeLength)), c.agrees) << c.what;
    }
}

TEST(RecordPlausibility, TheAngleAgreesWithTheADVectorsDirection) {
    struct Case {
        const char* what;
        double vectorDegrees;
        double angleDegrees;
        int countStep;
        bool agrees;
    };
    const Case cases[] = {
        {"equal", 30, 30, 1, true},
        {"across zero", 359.9, 0.05, 1, true},
        {"ten degrees apart", 40, 30, 1, true},
        {"ten degrees the other way", 20, 30, 1, true},
        {"thirty degrees apart", 60, 30, 1, false},
        {"a flipped top bit: half a turn", 210, 30, 1, false},
        {"a coarse interpolation truncates by up to a step", 30 + 80, 30, 1024, true},
        {"but not by more than a step", 30 + 120, 30, 1024, false},
        {"and never ahead of the vector", 30 - 30, 30, 1024, false},
    };
    for (const Case& c : cases) {
        const Vector v = vectorAt(1140, c.vectorDegrees);
        EXPECT_EQ(angleAgrees(v.x, v.y, angleWordAt(c.angleDegrees), c.countStep), c.agrees) << c.what;
    }
    // A vector too short to have a direction agrees with any angle.
    const Vector lost = vectorAt(20, 0);
    EXPECT_TRUE(angleAgrees(lost.x, lost.y, angleWordAt(180), 1));
}

TEST(RecordPlausibility, WholeRecordsOfEachStream) {
    const Vector v = vectorAt(1140, 45);
    const uint16_t angle = angleWordAt(45);
    const uint16_t mag = magnitudeWord(1140);
    EXPECT_TRUE(encoderSignalRecordValid(v.x, v.y, angle, mag, 1));
    EXPECT_FALSE(encoderSignalRecordValid(v.x | 1, v.y, angle, mag, 1));
    EXPECT_FALSE(encoderSignalRecordValid(v.x, v.y, angle, static_cast<uint16_t>(mag ^ 0x4000), 1));
    EXPECT_FALSE(encoderSignalRecordValid(v.x, v.y, static_cast<uint16_t>(angle ^ 0x8000), mag, 1));
    EXPECT_FALSE(encoderSignalRecordValid(static_cast<uint16_t>(v.x ^ 0x8000), v.y, angle, mag, 1));

    // Signal strength: xAD, yAD, Angle 29:28, Angle 27:12, Angle 11:0, GenReg0.
    EXPECT_TRUE(signalStrengthRecordValid(v.x, v.y, 3, 0xFFFF, angle, 0x0014, 1));
    EXPECT_FALSE(signalStrengthRecordValid(v.x, v.y, 4, 0xFFFF, angle, 0, 1));
    EXPECT_FALSE(signalStrengthRecordValid(v.x, v.y, 0, 0, angle, 0x38, 1));
    EXPECT_FALSE(signalStrengthRecordValid(v.x, v.y, 0, 0, static_cast<uint16_t>(angle ^ 0x8000), 0, 1));
    EXPECT_FALSE(signalStrengthRecordValid(v.x, static_cast<uint16_t>(v.y | 4), 0, 0, angle, 0, 1));

    // Position: Angle 11:0, Angle 29:28, Angle 27:12, GenReg0.
    EXPECT_TRUE(positionRecordValid(0xFFF0, 3, 0xFFFF, 0));
    EXPECT_FALSE(positionRecordValid(0xFFF0, 0xFFFF, 0xFFF0, 3)); // read from the middle FF FF
    EXPECT_FALSE(positionRecordValid(0xFFF1, 3, 0xFFFF, 0));
    EXPECT_FALSE(positionRecordValid(0xFFF0, 3, 0xFFFF, 0x40));
}

TEST(RecordPlausibility, TheHighestSpeedFollowsTheOutputFrequencyAndTheInterpolation) {
    EXPECT_DOUBLE_EQ(highestOutputFrequency(ze70::ElectronicsType::ZE70c, 1), 7.2e6);
    EXPECT_DOUBLE_EQ(highestOutputFrequency(ze70::ElectronicsType::ZE70c, 6), 225e3);
    EXPECT_DOUBLE_EQ(highestOutputFrequency(ze70::ElectronicsType::ZE70x, 0), 12.5e6);
    EXPECT_DOUBLE_EQ(highestOutputFrequency(ze70::ElectronicsType::ZE70x, 8), 4.167e6);
    EXPECT_DOUBLE_EQ(highestOutputFrequency(ze70::ElectronicsType::ZE70c, 9),
                     12.5e6); // no frequency of its own: the highest

    // Interpolation 4096 (code 4095), 7.2 MHz: 7.2 million counts of 1/4096 period a second.
    const StreamLimits fine = streamLimits(38400, ze70::ElectronicsType::ZE70c, 1, 4095);
    EXPECT_DOUBLE_EQ(fine.countsPerSecond, 7.2e6);
    EXPECT_EQ(fine.countStep, 1);
    EXPECT_DOUBLE_EQ(fine.secondsPerByte, 11.0 / 38400.0);
    // Interpolation 4 (code 3), 225 kHz: each count is a quarter period, 1024 counts of 1/4096.
    const StreamLimits coarse =
        streamLimits(9600, ze70::ElectronicsType::ZE70c, 0x0016, 3); // bit 4 of the register is not the code
    EXPECT_DOUBLE_EQ(coarse.countsPerSecond, 225e3 * 1024.0);
    EXPECT_EQ(coarse.countStep, 1024);
    EXPECT_DOUBLE_EQ(coarse.secondsPerByte, 11.0 / 9600.0);
}

TEST(RecordPlausibility, APositionCannotMoveFartherThanTheElectronicsCanCount) {
    const StreamLimits limits =
        streamLimits(38400, ze70::ElectronicsType::ZE70c, 6, 4095); // 225 kHz: 225000 counts a second
    struct Case {
        const char* what;
        int32_t from;
        int32_t to;
        double seconds;
        bool plausible;
    };
    const Case cases[] = {
        {"still", 1000, 1000, 0.003, true},
        {"at the highest speed", 0, 675, 0.003, true},
        {"twice the highest speed (the margin)", 0, -1350, 0.003, true},
        {"three times the highest speed", 0, 2025, 0.003, false},
        {"a flipped bit 28", 1000, 1000 + (1 << 28), 0.003, false},
        {"over a longer gap", 0, 2025, 0.01, true},
        {"across the counter's wrap", (1 << 29) - 10, -(1 << 29) + 10, 0.003, true},
        {"no time at all: two counting steps", 0, 2, 0.0, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(positionStepPlausible(c.from, c.to, c.seconds, limits), c.plausible) << c.what;
    }
    EXPECT_EQ(positionDistance((1 << 29) - 10, -(1 << 29) + 10), 20);
    EXPECT_EQ(positionDistance(5, -5), -10);
}

TEST(RecordPlausibility, AnExcursionLeavesThePathBetweenItsNeighbours) {
    struct Case {
        double before, value, after, slack;
        bool excursion;
    };
    const Case cases[] = {
        {100, 110, 120, 16, false}, // on the way
        {100, 100, 100, 16, false}, // still
        {100, 116, 100, 16, false}, // within the slack
        {100, 117, 100, 16, true},  // beyond it
        {100, 84, 100, 16, false},  {100, 83, 100, 16, true},
        {100, 145, 120, 16, false}, // beyond the span by half the distance plus the slack
        {100, 147, 120, 16, true},  {100, 4196, 120, 16, true}, // a flipped bit 12
        {100, 75, 120, 16, false},  {100, 73, 120, 16, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isExcursion(c.before, c.value, c.after, c.slack), c.excursion)
            << c.before << " " << c.value << " " << c.after;
    }
}

// ---- The stream rules on records as a scale and its read head make them ------------------------

// A scale under its read head, sampled once a record as the electronics do.
struct Head {
    double amplitude = 1140.0; // A/D steps
    double offsetX = 0.0;
    double offsetY = 0.0;
    double phaseErrorDegrees = 0.0;
    double noise = 2.0; // A/D steps, standard deviation on each channel
};
struct Scale {
    double periodsPerRecord = 0.0005; // a steady movement ...
    double vibration = 0.0;           // ... and a vibration of this many periods
    double recordsPerCycle = 50.0;
    int interpolation = 4096;
};
// One word of one record spoilt on the line: `xorMask` applied to word `word` (0 xAD, 1 yAD, 2 angle
// 11:0, 3 angle 27:12) of record `record`.
struct Spoilt {
    int record = -1;
    int word = 0;
    uint16_t xorMask = 0;
};

struct SignalRecord {
    std::array<double, 3> path{}; // position, A/D vector length, cross-track distance
};

// The verdicts of the signal strength thread's rules ('+' kept, '-' refused) on 64 records: the
// words' own checks, then the path of the neighbours with the slacks the thread uses.
std::string streamVerdicts(const Head& head, const Scale& scale, const Spoilt& spoilt) {
    constexpr int kRecords = 64;
    const int countStep = 4096 / scale.interpolation;
    LookaheadGate<SignalRecord, 3> gate({PathSlack{positionSlack(countStep), 0.0},
                                         PathSlack{12.0, 1.0 / 64.0},
                                         PathSlack{crossTrackSlack(countStep), 0.0}});
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0.0, head.noise);
    const double phaseError = head.phaseErrorDegrees * std::numbers::pi / 180.0;
    std::string out;
    for (int k = 0; k < kRecords; ++k) {
        const double periods = 100.0 + scale.periodsPerRecord * k +
                               scale.vibration * std::sin(2.0 * std::numbers::pi * k / scale.recordsPerCycle);
        const double theta = 2.0 * std::numbers::pi * (periods - std::floor(periods));
        const auto counts = static_cast<int32_t>(std::floor(periods * scale.interpolation)) * countStep;
        std::array<uint16_t, 4> words{
            ze70::encodeAD(static_cast<int>(
                std::lround(head.amplitude * std::cos(theta) + head.offsetX + noise(random)))),
            ze70::encodeAD(static_cast<int>(
                std::lround(head.amplitude * std::sin(theta + phaseError) + head.offsetY + noise(random)))),
            static_cast<uint16_t>((counts & 0xFFF) << 4), static_cast<uint16_t>((counts >> 12) & 0xFFFF)};
        if (k == spoilt.record) {
            words[static_cast<std::size_t>(spoilt.word)] ^= spoilt.xorMask;
        }
        const uint16_t high = static_cast<uint16_t>((counts >> 28) & 0x3);
        if (!signalStrengthRecordValid(words[0], words[1], high, words[3], words[2], 0, countStep)) {
            out += 'x'; // refused on its own
            continue;
        }
        const double length = std::hypot(ze70::decodeAD(words[0]), ze70::decodeAD(words[1]));
        gate.offer({{static_cast<double>(ze70::assemblePosition(high, words[3], words[2])), length,
                     crossTrack(words[0], words[1], words[2], countStep)}});
        while (const auto verdict = gate.take()) {
            out += verdict->kept ? '+' : '-';
        }
    }
    return out;
}

TEST(RecordPlausibility, RealRecordsKeepTheirPathAndAFlippedBitLeavesIt) {
    const Head aligned;
    const Head misaligned{1140.0, 80.0, -60.0, 6.0}; // offsets and a phase error
    const Scale slow;                                // two counts a record
    const Scale walking{0.025};                      // a period every 40 records
    const Scale vibrating{0.0, 0.2, 40.0};           // a fifth of a period, 40 records a cycle
    // The highest speed at 7.2 MHz and interpolation 4096: 7.2E6 counts a second, 2.86 ms a record.
    const Scale fastest{7.2e6 * 0.00286 / 4096.0};
    const Scale coarse{0.0005, 0.0, 50.0, 4};
    constexpr int kAt = 30;
    struct Case {
        const char* what;
        Head head;
        Scale scale;
        Spoilt spoilt;
    };
    const Case cases[] = {
        // Real records: every one kept.
        {"an aligned head on a slow scale", aligned, slow, {}},
        {"a misaligned head on a slow scale", misaligned, slow, {}},
        {"a misaligned head on a moving scale", misaligned, walking, {}},
        {"a misaligned head on a vibrating scale", misaligned, vibrating, {}},
        {"the highest speed the output frequency allows", aligned, fastest, {}},
        {"a coarse interpolation", misaligned, coarse, {}},
        // Each with a flipped bit: that record refused.
        {"angle 16 counts off: the position leaves its path", aligned, slow, {kAt, 2, 0x0100}},
        {"angle 32 counts off the A/D point", misaligned, walking, {kAt, 2, 0x0200}},
        {"angle 128 counts off on a vibrating scale", misaligned, vibrating, {kAt, 2, 0x0800}},
        {"position a period off", misaligned, slow, {kAt, 3, 0x0001}},
        {"x 64 steps off: the A/D point leaves the circle or turns", aligned, walking, {kAt, 0, 0x0400}},
        {"y 64 steps off", misaligned, slow, {kAt, 1, 0x0400}},
        {"a flipped top bit at the highest speed", aligned, fastest, {kAt, 3, 0x8000}},
    };
    for (const Case& c : cases) {
        const std::string got = streamVerdicts(c.head, c.scale, c.spoilt);
        // The records around a spoilt one are judged against it and may go with it; all others stay.
        std::string expected(got.size(), '+');
        if (c.spoilt.record >= 0) {
            ASSERT_GT(got.size(), static_cast<std::size_t>(kAt)) << c.what;
            EXPECT_NE(got[kAt], '+') << c.what << ": " << got;
            for (int k = kAt - 3; k <= kAt + 3; ++k) {
                expected[static_cast<std::size_t>(k)] = got[static_cast<std::size_t>(k)];
            }
        }
        EXPECT_EQ(got, expected) << c.what;
    }
}

// ---- Position records alone, as the position display receives them -----------------------------

// Where the scale is at record k, in signal periods.
using Motion = double (*)(int k);
constexpr int kKink = 30;           // where the stops, starts and turns come
constexpr double kFast = 100.0;     // counts a record: the test movement's top speed at 38400 baud
constexpr double kRecord = 0.00286; // seconds: one position record at 38400 baud
constexpr double kPeriod = 4096.0;  // counts a period at interpolation 4096

double steadyAtSpeed(int k) {
    return k * kFast / kPeriod;
}
// Three periods back and forth every two seconds: about 110 counts a record at the centre.
double backAndForth(int k) {
    return 3.0 * std::sin(2.0 * std::numbers::pi * k * kRecord / 2.0);
}
double reversalAtSpeed(int k) {
    return -std::abs(k - (kKink + 0.4)) * kFast / kPeriod;
}
double suddenStop(int k) {
    return std::min(k, kKink) * kFast / kPeriod + std::clamp(k - kKink, 0, 1) * 0.6 * kFast / kPeriod;
}
double suddenStart(int k) {
    return std::max(k - (kKink + 0.3), 0.0) * kFast / kPeriod;
}
// From full speed to rest over two records, at a steady deceleration.
double spreadStop(int k) {
    const double t = std::clamp(k - (kKink - 1.0), 0.0, 2.0);
    return (std::min(k, kKink - 1) + t - t * t / 4.0) * kFast / kPeriod;
}
// Stops for one record between two movements.
double stopAndGo(int k) {
    return (k <= kKink ? k : k == kKink + 1 ? kKink : k - 1) * kFast / kPeriod;
}
// A fifth of a period, 40 records a cycle (up to 130 counts a record), and a fast, small one.
double vibrating(int k) {
    return 0.2 * std::sin(2.0 * std::numbers::pi * k / 40.0);
}
double shaking(int k) {
    return 0.01 * std::sin(2.0 * std::numbers::pi * k / 6.0);
}
// The highest speed at 7.2 MHz and interpolation 4096, and turning back there.
double fastest(int k) {
    return k * 7.2e6 * kRecord / kPeriod;
}
double fastestReversal(int k) {
    return -std::abs(k - (kKink + 0.7)) * 7.2e6 * kRecord / kPeriod;
}
// Stream start: the movement starts, stops or turns at the first records.
double startsAtFirstRecord(int k) {
    return std::max(k - 0.5, 0.0) * kFast / kPeriod;
}
double stopsAtSecondRecord(int k) {
    return std::min(k, 1) * kFast / kPeriod + std::clamp(k - 1, 0, 1) * 0.5 * kFast / kPeriod;
}
double turnsAtFirstRecord(int k) {
    return std::abs(k - 0.3) * kFast / kPeriod;
}
// At interpolation 4 the counter steps by 1024: three periods a record, and back.
double coarseReversal(int k) {
    return -std::abs(k - (kKink + 0.4)) * 3.0;
}

struct PositionRecord {
    std::array<double, 1> path{};
};

// The verdicts of the position thread's rules ('+' kept, '-' refused, 'x' refused on its own) on 64
// records of `motion`, the record `spoilt` moved by `offBy` counts on the line.
std::string positionVerdicts(Motion motion, int interpolation, int spoilt, int32_t offBy) {
    constexpr int kRecords = 64;
    const int countStep = 4096 / interpolation;
    LookaheadGate<PositionRecord, 1> gate({PathSlack{positionSlack(countStep), 0.0}});
    std::string out;
    for (int k = 0; k < kRecords; ++k) {
        auto counts = static_cast<int32_t>(std::floor(motion(k) * interpolation)) * countStep;
        if (k == spoilt) {
            counts += offBy;
        }
        const auto low = static_cast<uint16_t>((counts & 0xFFF) << 4);
        const auto high = static_cast<uint16_t>((counts >> 28) & 0x3);
        const auto mid = static_cast<uint16_t>((counts >> 12) & 0xFFFF);
        if (!positionRecordValid(low, high, mid, 0)) {
            out += 'x';
            continue;
        }
        gate.offer({{static_cast<double>(ze70::assemblePosition(high, mid, low))}});
        while (const auto verdict = gate.take()) {
            out += verdict->kept ? '+' : '-';
        }
    }
    return out;
}

TEST(RecordPlausibility, APositionOffTheLineOfBothItsNeighboursIsRefusedButAKinkIsKept) {
    constexpr int kScatterKnownAfter = static_cast<int>(LookaheadGate<PositionRecord, 1>::kScatterSpan / 2);
    struct Case {
        const char* what;
        Motion motion;
        int interpolation;
        int spoilt;
        int32_t offBy;
        // Records at the stream's start that may be refused: a vibration faster than the slack
        // between records is told from corrupted records only once its scatter is known.
        int warmUp = 0;
    };
    const Case cases[] = {
        // Real records: every one kept.
        {"a steady movement at 100 counts a record", steadyAtSpeed, 4096, -1, 0},
        {"three periods back and forth every two seconds", backAndForth, 4096, -1, 0},
        {"a reversal at full speed", reversalAtSpeed, 4096, -1, 0},
        {"a sudden stop", suddenStop, 4096, -1, 0},
        {"a sudden start", suddenStart, 4096, -1, 0},
        {"a stop spread over two records", spreadStop, 4096, -1, 0},
        {"a stop of one record between two movements", stopAndGo, 4096, -1, 0},
        {"a vibrating scale", vibrating, 4096, -1, 0},
        {"a small, fast vibration", shaking, 4096, -1, 0, kScatterKnownAfter},
        {"the highest speed the output frequency allows", fastest, 4096, -1, 0},
        {"a reversal at the highest speed", fastestReversal, 4096, -1, 0},
        {"a coarse interpolation turning back", coarseReversal, 4, -1, 0},
        {"a movement starting at the first record", startsAtFirstRecord, 4096, -1, 0},
        {"a stop at the second record", stopsAtSecondRecord, 4096, -1, 0},
        {"a turn at the first record", turnsAtFirstRecord, 4096, -1, 0},
        // Spoilt records: refused, however fast the scale moves.
        {"16 counts ahead at 100 counts a record", steadyAtSpeed, 4096, kKink, 16},
        {"32 counts behind at 100 counts a record", steadyAtSpeed, 4096, kKink, -32},
        {"48 counts ahead at 100 counts a record", steadyAtSpeed, 4096, kKink, 48},
        {"16 counts behind at the centre of a back-and-forth", backAndForth, 4096, kKink, -16},
        {"32 counts ahead at the centre of a back-and-forth", backAndForth, 4096, kKink, 32},
        {"48 counts behind at the centre of a back-and-forth", backAndForth, 4096, kKink, -48},
        {"64 counts ahead at the highest speed", fastest, 4096, kKink, 64},
        {"a period off on a vibrating scale", vibrating, 4096, kKink, 4096},
        {"a period off at a coarse interpolation", coarseReversal, 4, kKink - 10, 4096},
    };
    for (const Case& c : cases) {
        const std::string got = positionVerdicts(c.motion, c.interpolation, c.spoilt, c.offBy);
        // The records around a spoilt one are judged against it and may go with it; all others stay.
        std::string expected(got.size(), '+');
        for (int k = 0; k < c.warmUp; ++k) {
            expected[static_cast<std::size_t>(k)] = got[static_cast<std::size_t>(k)];
        }
        if (c.spoilt >= 0) {
            ASSERT_GT(got.size(), static_cast<std::size_t>(c.spoilt + 3)) << c.what;
            EXPECT_NE(got[static_cast<std::size_t>(c.spoilt)], '+') << c.what << ": " << got;
            for (int k = c.spoilt - 3; k <= c.spoilt + 3; ++k) {
                expected[static_cast<std::size_t>(k)] = got[static_cast<std::size_t>(k)];
            }
        }
        EXPECT_EQ(got, expected) << c.what;
    }
}

} // namespace
} // namespace orvex::link::plausible
