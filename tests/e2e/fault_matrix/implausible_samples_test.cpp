// The fault matrix's judge of saved samples, on rows built from the simulated electronics' truth:
// clean rows pass, and one flipped bit that moves a value visibly is found in the row it spoilt.
#include "implausible_samples.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <numbers>

namespace orvex::test::matrix {
namespace {

using Rows = std::vector<std::vector<double>>;

constexpr int kRows = 200;
constexpr long kStepsApart = 1; // between two streamed records
// Well inside the file, so a position flipped upwards drops off the longest forward run: 121 rows
// end at the spoilt one, 199 remain without it. In the last row a small upward flip would stay on
// the run and pass.
constexpr int kSpoiltRow = 120;

// The 12-bit two's complement value goes into bits 4..15 and leaves bits 0..3 clear, as the judge
// demands: -1 becomes 0xFFF0.
uint16_t adWord(double value) {
    return static_cast<uint16_t>((static_cast<int>(std::lround(value)) & 0xFFF) << 4);
}

// The position is held in plain counts; the other four are register words with their value above
// an empty low nibble.
struct Sample {
    int32_t counts;
    uint16_t x;
    uint16_t y;
    uint16_t magnitude;
    uint16_t angle;
};

// What the electronics send at model step `step`, without noise.
Sample sampleAt(const ScaleTruth& truth, long step) {
    const int32_t counts = truth.countsAt(static_cast<double>(step));
    // The phase within a turn comes from the position itself, so position, A/D point and angle
    // word agree: 5000 counts leave 904 of 4096, and the angle word is 904 << 4 = 14464.
    const double theta = 2.0 * std::numbers::pi * static_cast<double>(counts % 4096) / 4096.0;
    const double x = truth.amplitude * std::cos(theta);
    const double y = truth.amplitude * std::sin(theta);
    // Taken from the rounded x and y, so that the magnitude belongs to the point as sent, not to
    // the exact one.
    const double magnitude = std::hypot(std::round(x), std::round(y)) * 1.646;
    return {counts, adWord(x), adWord(y), static_cast<uint16_t>(std::lround(magnitude) << 4),
            static_cast<uint16_t>((counts & 0xFFF) << 4)};
}

long stepOfRow(int row) {
    return 1000 + kStepsApart * row;
}

// Clean rows cover steps 1000 to 1199 and this gives 2200, so their positions lie well within the
// travel the judge allows.
long stepsMade() {
    return stepOfRow(kRows) + 1000;
}

enum class FileType { SetupStatus, EncoderSignal, SignalStrength, PositionVelocity };

// The order of the fields must match what each judge function reads by index. Status stays 0 and
// the velocity positive, since the judge reports any other status and a clear backward motion.
Rows cleanRows(FileType type, const ScaleTruth& truth) {
    Rows rows;
    for (int i = 0; i < kRows; ++i) {
        const Sample s = sampleAt(truth, stepOfRow(i));
        switch (type) {
        case FileType::SetupStatus:
            rows.push_back({double(s.counts), double(s.x), double(s.y), 0.0, 0.0025});
            break;
        case FileType::EncoderSignal:
            rows.push_back({double(s.x), double(s.y), double(s.magnitude), double(s.angle), 0.0025});
            break;
        case FileType::SignalStrength:
            rows.push_back({double(s.counts), double(s.x), double(s.y), 0.0025});
            break;
        case FileType::PositionVelocity:
            rows.push_back({double(s.counts), 8000.0, 0.0025});
            break;
        }
    }
    return rows;
}

// The default resolution applies, without the extra 8 counts of kStreamGuard. Pauses matter only
// for SetupStatus.
std::vector<Implausible> judge(FileType type, const Rows& rows, const ScaleTruth& truth,
                               const std::vector<StepPause>& pauses = {}) {
    switch (type) {
    case FileType::SetupStatus:
        return implausibleSetupStatus(rows, truth, stepsMade(), pauses);
    case FileType::EncoderSignal:
        return implausibleEncoderSignal(rows, truth);
    case FileType::SignalStrength:
        return implausibleSignalStrength(rows, truth, stepsMade());
    case FileType::PositionVelocity:
        break;
    }
    return implausiblePositionVelocity(rows, truth, stepsMade());
}

bool foundIn(const std::vector<Implausible>& found, int row) {
    for (const Implausible& f : found) {
        if (f.row == row) {
            return true;
        }
    }
    return false;
}

TEST(ImplausibleSamples, CleanRowsOfEveryFilePass) {
    const ScaleTruth truth = optimalScale();
    for (const FileType type : {FileType::SetupStatus, FileType::EncoderSignal, FileType::SignalStrength,
                                FileType::PositionVelocity}) {
        const std::vector<Implausible> found = judge(type, cleanRows(type, truth), truth);
        // The streamed operands are evaluated only when the expectation fails, so front() is never
        // called on an empty vector.
        EXPECT_TRUE(found.empty()) << static_cast<int>(type) << ": row " << found.front().row << ": "
                                   << found.front().why.toStdString();
    }
}

// One bit of one field of one row flipped, as a spoilt byte on the line does.
struct FlippedBit {
    const char* name;
    FileType type;
    // Index into the row as cleanRows builds it; `bit` counts from the lowest bit of the value as
    // a 64-bit integer.
    std::size_t field;
    int bit;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// bytes of the struct.
void PrintTo(const FlippedBit& flip, std::ostream* out) {
    *out << flip.name;
}

class ImplausibleFlippedBit : public testing::TestWithParam<FlippedBit> {};

TEST_P(ImplausibleFlippedBit, IsFoundInItsRow) {
    const FlippedBit& flip = GetParam();
    const ScaleTruth truth = optimalScale();
    Rows rows = cleanRows(flip.type, truth);
    double& value = rows[kSpoiltRow][flip.field];
    // The flip works on the integer value, not on the double's own bits. Bit 63 turns a velocity
    // of 8000 into 8000 - 2^63, hugely negative rather than -8000.
    value = static_cast<double>(static_cast<int64_t>(value) ^ (int64_t{1} << flip.bit));
    const std::vector<Implausible> found = judge(flip.type, rows, truth);
    EXPECT_TRUE(foundIn(found, kSpoiltRow));
    // One flip may break several rules, so repeated findings in the spoilt row are fine; a finding
    // in any other row fails the test.
    for (const Implausible& f : found) {
        EXPECT_EQ(f.row, kSpoiltRow) << "a clean row blamed: " << f.why.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Bits, ImplausibleFlippedBit,
    testing::Values(FlippedBit{"StatusPositionWholePeriod", FileType::SetupStatus, 0, 12},
                    FlippedBit{"StatusPositionPhase", FileType::SetupStatus, 0, 7},
                    FlippedBit{"StatusAlarmBit", FileType::SetupStatus, 3, 2},
                    FlippedBit{"StatusXHighBit", FileType::SetupStatus, 1, 14},
                    FlippedBit{"LissajousLowNibble", FileType::EncoderSignal, 1, 1},
                    FlippedBit{"LissajousYHighBit", FileType::EncoderSignal, 1, 13},
                    FlippedBit{"LissajousMagnitude", FileType::EncoderSignal, 2, 11},
                    FlippedBit{"LissajousAngle", FileType::EncoderSignal, 3, 11},
                    FlippedBit{"StrengthPositionUpperWord", FileType::SignalStrength, 0, 20},
                    FlippedBit{"StrengthPositionPhase", FileType::SignalStrength, 0, 8},
                    FlippedBit{"StrengthXHighBit", FileType::SignalStrength, 1, 15},
                    FlippedBit{"PositionSixteenCounts", FileType::PositionVelocity, 0, 4},
                    FlippedBit{"PositionUpperWord", FileType::PositionVelocity, 0, 16},
                    FlippedBit{"PositionTopBit", FileType::PositionVelocity, 0, 29},
                    FlippedBit{"PositionVelocitySign", FileType::PositionVelocity, 1, 63}),
    [](const testing::TestParamInfo<FlippedBit>& tested) { return std::string(tested.param.name); });

TEST(ImplausibleSamples, AGapOnlyAPauseExplainsIsFound) {
    const ScaleTruth truth = optimalScale();
    Rows rows = cleanRows(FileType::SetupStatus, truth);
    // The samples from the spoilt row on were taken 20000 steps later.
    for (int i = kSpoiltRow; i < kRows; ++i) {
        const Sample s = sampleAt(truth, stepOfRow(i) + 20000);
        rows[static_cast<std::size_t>(i)] = {double(s.counts), double(s.x), double(s.y), 0.0, 0.0025};
    }
    const auto judged = [&](const std::vector<StepPause>& pauses) {
        // The later rows need the 20000 steps here too, or their positions would lie beyond the
        // scale's travel and be reported even with the pause.
        return implausibleSetupStatus(rows, truth, stepsMade() + 20000, pauses);
    };
    EXPECT_TRUE(foundIn(judged({}), kSpoiltRow));
    // Rows 119 and 120 are now 20001 steps apart, against 3000 allowed. The pause from step 1119
    // to 21119 raises the limit to about 23000.
    const long from = stepOfRow(kSpoiltRow - 1);
    EXPECT_TRUE(judged({{from, from + 20000}}).empty());
}

} // namespace
} // namespace orvex::test::matrix
