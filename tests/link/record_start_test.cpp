// Where a streamed record starts: FF FF, then 2n bytes of values, then the next record's FF FF. The
// pair can also stand inside a record (a middle position word of 0xFFFF, just below zero).
#include "link/threads/stream_record_reader.h"

#include <gtest/gtest.h>
#include <vector>

using namespace orvex::link;

namespace orvex {
namespace {

// One position-stream record (angle 11:0, angle 29:28, angle 27:12, GenReg0) as the electronics send
// it, for the 30-bit position p.
std::vector<uint8_t> positionRecord(int32_t p) {
    const auto bits = static_cast<uint32_t>(p) & 0x3FFFFFFFu;
    const uint16_t values[4] = {static_cast<uint16_t>((bits & 0xFFF) << 4), static_cast<uint16_t>(bits >> 28),
                                static_cast<uint16_t>((bits >> 12) & 0xFFFF), 0};
    std::vector<uint8_t> bytes{0xFF, 0xFF};
    for (const uint16_t v : values) {
        bytes.push_back(static_cast<uint8_t>(v & 0xFF));
        bytes.push_back(static_cast<uint8_t>(v >> 8));
    }
    return bytes;
}

std::vector<uint8_t> join(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

TEST(RecordStart, AStartCountsOnlyWhenTheNextRecordsStartFollows) {
    const std::vector<uint8_t> atMinusOne = positionRecord(-1); // FF FF F0 FF 03 00 FF FF 00 00
    ASSERT_EQ(atMinusOne, (std::vector<uint8_t>{0xFF, 0xFF, 0xF0, 0xFF, 0x03, 0x00, 0xFF, 0xFF, 0x00, 0x00}));
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        std::optional<std::size_t> start;
    };
    const std::vector<Case> cases = {
        {"two records", join({atMinusOne, atMinusOne}), 0},
        {"a record and only half the next start", join({atMinusOne, {0xFF}}), std::nullopt},
        {"after a purge, inside a record: the middle FF FF is followed by values, not a start",
         join({{0x03, 0x00, 0xFF, 0xFF, 0x00, 0x00}, positionRecord(5000), positionRecord(5001)}), 6},
        {"bytes before the first start are passed over", join({{0x12, 0xFF, 0x34}, atMinusOne, atMinusOne}),
         3},
        {"three FF in a row: the start is the one the next start confirms",
         join({{0xF0, 0xFF}, positionRecord(-4096), positionRecord(-4096)}), 2},
        {"no start at all", std::vector<uint8_t>(40, 0x00), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(findConfirmedRecordStart(c.bytes, 4), c.start) << c.what;
    }
}

TEST(RecordStart, AStillScaleJustBelowZeroRepeatsTheInnerPairAtTheRecordsPace) {
    // Every record is alike, so the inner FF FF is confirmed as well as the true start: only the
    // values can tell them apart (the true start's record has a high word of 3, the inner pair's
    // has the next start, 0xFFFF, there). The search therefore returns the first confirmed pair and
    // the reader's caller refuses it, and the search resumes one byte later.
    const std::vector<uint8_t> stream =
        join({{0x03, 0x00}, positionRecord(-1), positionRecord(-1), positionRecord(-1)});
    const auto inner = findConfirmedRecordStart(std::span(stream).subspan(0), 4);
    ASSERT_TRUE(inner.has_value());
    EXPECT_EQ(*inner, 2u);
    const auto afterFirst = findConfirmedRecordStart(std::span(stream).subspan(3), 4);
    ASSERT_TRUE(afterFirst.has_value());
    EXPECT_EQ(*afterFirst + 3, 8u); // the inner pair of the first record
    const auto afterInner = findConfirmedRecordStart(std::span(stream).subspan(9), 4);
    ASSERT_TRUE(afterInner.has_value());
    EXPECT_EQ(*afterInner + 9, 12u); // the second record's true start
}

} // namespace
} // namespace orvex
