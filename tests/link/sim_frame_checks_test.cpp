// The frame checks of the signal-strength and position streams: a record whose high position word is
// above 3 or whose control word is above 0x37 is out of step with the line and is dropped; the largest
// allowed values still pass. The records are changed on the line by a tap. A refused value goes into
// every fourth record with a position the scale never reaches, so the rings show that none of them
// was stored; an allowed value goes into every record of a still scale (a position the scale really
// holds), so that nothing is stored at all if it is refused.
#include "link/electronics_link.h"
#include "sim_tapped_link.h"
#include "ze70_registers.hpp"

#include <algorithm>
#include <atomic>
#include <ostream>
#include <string>

using namespace orvex::link;

namespace orvex::test {
namespace {

// Where the words of a position sit in a record of each stream.
struct StreamLayout {
    DataSet set;
    int values;
    int high;
    int mid;
    int low;
    int control;
};

// Position stream: angle 11:0, angle 29:28, angle 27:12, control word.
constexpr StreamLayout kPositionStream{DataSet::PositionVelocity, 4, 1, 2, 0, 3};
// Signal-strength stream: xAD, yAD, angle 29:28, angle 27:12, angle 11:0, control word.
constexpr StreamLayout kStrengthStream{DataSet::SignalStrength, 6, 2, 3, 4, 5};

constexpr uint16_t kMid = 0x1234;
constexpr uint16_t kLow = 0x5670;

struct FrameCase {
    const char* name;
    StreamLayout stream;
    uint16_t high;
    uint16_t control;
    bool stored;
};

const FrameCase kCases[] = {
    {"PositionHighWordFourIsDropped", kPositionStream, 4, 0x00, false},
    {"PositionHighWordThreeIsStored", kPositionStream, 3, 0x00, true},
    {"PositionControlWord38IsDropped", kPositionStream, 0, 0x38, false},
    {"PositionControlWord37IsStored", kPositionStream, 0, 0x37, true},
    {"StrengthHighWordFourIsDropped", kStrengthStream, 4, 0x00, false},
    {"StrengthHighWordThreeIsStored", kStrengthStream, 3, 0x00, true},
    {"StrengthControlWord38IsDropped", kStrengthStream, 0, 0x38, false},
    {"StrengthControlWord37IsStored", kStrengthStream, 0, 0x37, true},
};

void PrintTo(const FrameCase& c, std::ostream* os) {
    *os << c.name;
}

class StreamFrameChecks : public TappedLink, public ::testing::WithParamInterface<FrameCase> {
protected:
    // The positions the thread has shown so far (read on the test thread, where they are recorded).
    std::vector<int32_t> shownPositions(DataSet d) const {
        std::vector<int32_t> positions;
        if (d == DataSet::SignalStrength) {
            for (const auto& sample : window.strengthSamples) {
                positions.push_back(sample.position);
            }
        } else {
            for (const auto& segment : window.segments) {
                positions.push_back(segment.position);
            }
        }
        return positions;
    }
    const int32_t* ringPositions(DataSet d) {
        return d == DataSet::SignalStrength ? link->signalStrengthRing().position.data()
                                            : link->positionVelocityRing().position.data();
    }
};

TEST_P(StreamFrameChecks, ARecordOutOfStepIsDroppedAndTheLargestAllowedValuesPass) {
    const FrameCase c = GetParam();
    ASSERT_NO_FATAL_FAILURE(startTapped(fastConfig())); // the scale stands still at 10.25 signal periods
    std::atomic<int> changed{0};
    tap->editRecords(c.stream.values, [&](int index, std::vector<uint16_t>& values) {
        if (c.stored) {
            values[static_cast<std::size_t>(c.stream.high)] = c.high;
            values[static_cast<std::size_t>(c.stream.control)] = c.control;
            ++changed;
            return;
        }
        // Every fourth record from the eighth on: the scale would have to jump there and back.
        if (index < 8 || index % 4 != 0) {
            return;
        }
        values[static_cast<std::size_t>(c.stream.high)] = c.high;
        values[static_cast<std::size_t>(c.stream.mid)] = kMid;
        values[static_cast<std::size_t>(c.stream.low)] = kLow;
        values[static_cast<std::size_t>(c.stream.control)] = c.control;
        ++changed;
    });
    // Bits above the 30-bit position are lost when it is assembled, so a high word of 4 would give
    // the same position as 0.
    const int32_t farAway = ze70::assemblePosition(c.high & 0x3, kMid, kLow) - link->ZeroOffset();
    const auto farAwayShown = [&] {
        const std::vector<int32_t> shown = shownPositions(c.stream.set);
        return std::count(shown.begin(), shown.end(), farAway);
    };
    // The link reads at its own pace and throws queued records away after a dropped one: wait for
    // what it has shown, not for what passed the tap.
    const auto enough = [&] { return changed.load() >= 20 && shownPositions(c.stream.set).size() >= 60; };
    // On a busy machine the line can stall long enough for three reads in a row to time out; the
    // stream then ends with a communication error. That is no frame check: the stream starts again.
    int stalls = 0;
    for (int start = 0; start < 5 && !enough(); ++start) {
        link->ControlAcquisition(c.stream.set, ViewState::Live);
        ASSERT_TRUE(runUntil([&] { return enough() || !link->IsAcquiring(); }));
        if (!enough()) {
            ++stalls;
            ASSERT_TRUE(link->EndStreaming());
        }
    }
    ASSERT_NO_FATAL_FAILURE(stopAndWait());
    ASSERT_TRUE(enough()) << "the line stalled " << stalls << " times";
    EXPECT_EQ(window.communicationErrors, stalls);

    const int n = link->ringState(c.stream.set).writeIndex;
    ASSERT_GE(n, 60) << "the good records are stored";
    const int32_t* positions = ringPositions(c.stream.set);
    if (c.stored) {
        // Every record carried the value: each one stored proves it passed.
        const auto highWordOf = [&](int32_t p) { return ((p + link->ZeroOffset()) >> 28) & 0x3; };
        EXPECT_TRUE(std::all_of(positions, positions + n,
                                [&](int32_t p) { return highWordOf(p) == (c.high & 0x3); }));
    } else {
        EXPECT_EQ(std::count(positions, positions + n, farAway), 0) << "records out of step are dropped";
        EXPECT_EQ(farAwayShown(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(EachCheck, StreamFrameChecks, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FrameCase>& param) {
                             return std::string(param.param.name);
                         });

} // namespace
} // namespace orvex::test

namespace orvex::test {
namespace {

// A byte lost inside a record shifts its values by a byte, and the next record's first start byte
// becomes its last. Here each shortened record is made so that the shifted values still use only the
// bits the electronics set (xAD 0x1000, yAD 0x2000, angle 0x3000, magnitude 0x4000 lose their first
// byte and read 0x0010, 0x0020, 0x0030 and 0xFF40 from the line): only its length tells it, since the
// next record does not start right behind it. None is kept; each is refused and counted.
TEST_F(TappedLink, ARecordShortOfAByteIsRefusedWhateverItsValues) {
    startTapped(fastConfig());
    std::atomic<int> shortened{0};
    const auto chosen = [](int index) { return index >= 8 && index % 25 == 0; };
    tap->editRecords(4, [&](int index, std::vector<uint16_t>& values) {
        if (chosen(index)) {
            values = {0x1000, 0x2000, 0x3000, 0x4000};
        }
    });
    tap->loseBytes([&](int index) {
        if (!chosen(index)) {
            return -1;
        }
        ++shortened;
        return 0;
    });
    runLive(DataSet::EncoderSignal, [&] { return shortened.load() >= 10; });

    ASSERT_GE(shortened.load(), 10);
    const EncoderSignalRing& ring = link->encoderSignalRing();
    const int n = link->ringState(DataSet::EncoderSignal).writeIndex;
    int shifted = 0;
    for (int i = 0; i < n; ++i) {
        const auto s = static_cast<std::size_t>(i);
        shifted += ring.xAD[s] == 0x0010 || ring.mag[s] == 0xFF40 ? 1 : 0;
    }
    EXPECT_EQ(shifted, 0) << "of " << n << " samples";
    EXPECT_GE(link->DroppedRecords(DataSet::EncoderSignal), shortened.load() - 1);
}

} // namespace
} // namespace orvex::test
