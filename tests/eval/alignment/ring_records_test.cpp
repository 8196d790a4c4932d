// Records taken from the rings: the newest before a slot, oldest first, across the wrap, and never
// slots the ring has not filled yet.
#include "eval/alignment/ring_records.h"

#include <gtest/gtest.h>
#include <memory>

using namespace orvex::link;

namespace orvex::alignment {
namespace {

// Slot i of the ring holds xAD = position = i.
std::unique_ptr<EncoderSignalRing> numberedEncoderRing(int writeIndex, bool full) {
    // With 20000 slots in each array the ring is large, so it lives on the heap and the caller
    // owns it.
    auto ring = std::make_unique<EncoderSignalRing>();
    // Every slot gets its number even when full is false, so a record wrongly taken from an
    // unfilled slot shows up as a wrong value.
    for (std::size_t i = 0; i < EncoderSignalRing::kSize; ++i) {
        ring->xAD[i] = static_cast<uint16_t>(i);
        ring->mag[i] = static_cast<uint16_t>(i + 1);
    }
    ring->state.writeIndex = writeIndex;
    ring->state.ringFull = full;
    return ring;
}

std::vector<int> xOf(const std::vector<EncoderRecord>& records) {
    std::vector<int> x;
    for (const auto& r : records) {
        x.push_back(r.xAD);
    }
    return x;
}

TEST(RingRecords, NewestBeforeTheSlotOldestFirst) {
    const auto ring = numberedEncoderRing(100, false);
    EXPECT_EQ(xOf(encoderRecordsBefore(*ring, 100, 3)), (std::vector<int>{97, 98, 99}));
    // The last record is slot 99, whose mag was set one above its xAD, so mixed-up fields would
    // show.
    EXPECT_EQ(encoderRecordsBefore(*ring, 100, 3).back().mag, 100);
    // The slot passed in sets the end, not writeIndex, which stays at 100 here.
    EXPECT_EQ(xOf(encoderRecordsBefore(*ring, 50, 2)), (std::vector<int>{48, 49})); // a replay at slot 50
}

TEST(RingRecords, OnlyFilledSlotsBeforeTheWrap) {
    const auto ring = numberedEncoderRing(4, false);
    // Ten are asked for but only four lie before slot 4; stepping back past slot 0 would reach
    // 19999, which counts as unfilled.
    EXPECT_EQ(xOf(encoderRecordsBefore(*ring, 4, 10)), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(encoderRecordsBefore(*ring, 0, 10).empty());
}

TEST(RingRecords, AcrossTheWrapOnceFull) {
    const auto ring = numberedEncoderRing(2, true);
    EXPECT_EQ(xOf(encoderRecordsBefore(*ring, 2, 4)), (std::vector<int>{19998, 19999, 0, 1}));
    // A request beyond the ring's size is capped, so no slot comes back twice.
    EXPECT_EQ(encoderRecordsBefore(*ring, 2, 50000).size(), 20000u);
}

TEST(RingRecords, StrengthRecordsCarryThePosition) {
    auto ring = std::make_unique<SignalStrengthRing>();
    // Slots 19999 and 0 are the two before slot 1, so the pair straddles the wrap.
    ring->position[19999] = -5;
    ring->xAD[19999] = 0x1230;
    ring->position[0] = 7;
    ring->yAD[0] = 0x4560;
    ring->state.writeIndex = 1;
    ring->state.ringFull = true;
    const auto records = strengthRecordsBefore(*ring, 1, 2);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].position, -5);
    EXPECT_EQ(records[0].xAD, 0x1230u);
    EXPECT_EQ(records[1].position, 7);
    EXPECT_EQ(records[1].yAD, 0x4560u);
}

} // namespace
} // namespace orvex::alignment
