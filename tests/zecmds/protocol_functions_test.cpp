// The pure functions under the exchanges: checksum, request frames, reply checks, the record-start
// search, record decoding and read time-out plans.
#include "frame.hpp"
#include "os/read_plan.hpp"
#include "record_start_search.hpp"
#include "record_values.hpp"
#include "reply.hpp"
#include "requests.hpp"
#include "support/bytes.hpp"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

using namespace zecmds_test;
using zecmds::RecordStartSearch;

// Feeds fixed bytes and numbers to the protocol code and compares the results with values worked
// out by hand, without a port, a peer or a clock. Frames are compared as hex text, so a mismatch
// prints readable bytes. A reply record is filled in two moves, the bytes first and their count
// second, before it can be judged. The record-start search is driven from outside: step() says
// whether it wants another byte, feed() hands it one or an empty value for a time-out, and the
// driving loop ends once step() changes.
Bytes toBytes(std::span<const uint8_t> span) {
    return Bytes(span.begin(), span.end());
}

TEST(Checksum16, SumsBytesAndWrapsAt16Bits) {
    EXPECT_EQ(zecmds::Checksum16({}), 0);
    EXPECT_EQ(zecmds::Checksum16(hex("80 51 04 04 00 41 02 00")), 0x011C);
    // 300 × FF sums to 76500 = 0x12AD4: only the low 16 bits are carried.
    EXPECT_EQ(zecmds::Checksum16(repeated(0xFF, 300)), 0x2AD4);
    // 257 × FF + 1 sums to exactly 0x10000.
    EXPECT_EQ(zecmds::Checksum16(repeated(0xFF, 257) + hex("01")), 0x0000);
}

TEST(RequestFrames, MatchTheWireLayout) {
    // The 16-bit address goes out low byte first (00 41), followed by the count 2 (02 00). The
    // payload length 4 appears twice, and the sum 0x011C over everything before it closes the
    // frame, again low byte first.
    EXPECT_EQ(toHex(toBytes(zecmds::buildAddressRequest(0x51, 0x4100, 2).bytes())),
              "80 51 04 04 00 41 02 00 1C 01");
    EXPECT_EQ(toHex(toBytes(zecmds::buildWordRequest(0x51, 0x00200000).bytes())),
              "80 51 04 04 00 00 20 00 F9 00");
    EXPECT_EQ(toHex(toBytes(zecmds::buildWordRequest(0x50, 0x00800002).bytes())),
              "80 50 04 04 02 00 80 00 5A 01");
    // The length is 6: two address bytes, two count bytes and two data bytes. The sum is 0x306,
    // sent as 06 03.
    EXPECT_EQ(toHex(toBytes(zecmds::buildAddressWrite(0x50, 0xF123, hex("23 F1")).bytes())),
              "80 50 06 06 23 F1 02 00 23 F1 06 03");
    // No data bytes: the length field says 0 and the payload is four bytes.
    EXPECT_EQ(toHex(toBytes(zecmds::buildAddressWrite(0x92, 0, {}).bytes())),
              "80 92 04 04 00 00 00 00 1A 01");
    // A stream start has no address: the list length stands in six bytes, then the list follows.
    // With four registers that gives six times 04.
    EXPECT_EQ(toHex(toBytes(zecmds::buildStreamStart(0x65, hex("65 64 67 26")).bytes())),
              "80 65 04 04 04 04 04 04 65 64 67 26 53 02");
}

TEST(RequestFrames, LongestStreamStartFitsItsBuffer) {
    const Bytes registers = repeated(0xFF, 72);
    const auto frame = zecmds::buildStreamStart(0xA8, registers);
    // 2 leading bytes, 6 length bytes, 72 registers and 2 checksum bytes make 82. The assertion
    // must stop the test here, because the checks below index bytes 80 and 81.
    ASSERT_EQ(frame.size(), 82u);
    const Bytes bytes = toBytes(frame.bytes());
    EXPECT_EQ(toHex(Bytes(bytes.begin(), bytes.begin() + 8)), "80 A8 48 48 48 48 48 48");
    const unsigned sum = 0x80 + 0xA8 + 6 * 72 + 72 * 0xFF;
    EXPECT_EQ(bytes[80], sum & 0xFF);
    EXPECT_EQ(bytes[81], (sum >> 8) & 0xFF);
}

struct ReplyCase {
    const char* name;
    Bytes received;
    // Data bytes the caller asked for, not bytes received. A whole reply is six longer: four
    // before the data and two of checksum.
    std::size_t count;
    bool valid;
};

TEST(ReplyIsValid, ChecksStartLengthAndChecksum) {
    const Bytes good = dataReply(hex("34 12"));
    Bytes wrongStart = good;
    wrongStart[0] = 0x91;
    wrongStart[6] = static_cast<uint8_t>(wrongStart[6] + 1); // checksum still right for the new start
    Bytes offByOne = good;
    offByOne[6] = static_cast<uint8_t>(offByOne[6] + 1);
    Bytes highByteWrong = good;
    highByteWrong[7] = static_cast<uint8_t>(highByteWrong[7] ^ 0x01);
    // Bytes 1 to 3 may hold anything but still count in the sum: 0x90 + 3 × 0xFF = 0x38D, so that
    // case ends in 8D 03.
    const std::vector<ReplyCase> cases{
        {"good", good, 2, true},
        {"example from the wire", hex("90 51 02 02 34 12 2B 01"), 2, true},
        {"bytes 1-3 are not examined", hex("90 FF FF FF 00 00") + hex("8D 03"), 2, true},
        {"one byte short", Bytes(good.begin(), good.end() - 1), 2, false},
        {"nothing", {}, 2, false},
        {"wrong start byte", wrongStart, 2, false},
        {"checksum off by one", offByOne, 2, false},
        {"checksum high byte wrong", highByteWrong, 2, false},
        {"no data", dataReply({}), 0, true},
        {"ten data bytes", dataReply(repeated(0xEE, 10)), 10, true},
        {"ten data bytes, read for four", dataReply(repeated(0xEE, 10)), 4, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(zecmds::ReplyIsValid(c.received, c.count), c.valid) << c.name << ": " << toHex(c.received);
    }
}

TEST(Reply, ValueTakesOnlyTheDataBytesLowByteFirst) {
    const Bytes reply = dataReply(hex("01 02 03 04 05 06 07 08 09 0A"));
    zecmds::Reply record;
    auto buffer = record.receiveBuffer(10);
    // Stops the test on a size mismatch, since the copy below could otherwise write past the
    // record.
    ASSERT_EQ(buffer.size(), reply.size());
    std::copy(reply.begin(), reply.end(), buffer.begin());
    record.setReceived(reply.size());
    EXPECT_TRUE(record.isValidFor(10));
    // The value is built from at most four data bytes: a count of 2 gives 0x0201, while 10 gives
    // the same 0x04030201 as 4. The checksum bytes never enter it.
    EXPECT_EQ(record.value(2), 0x0201u);
    EXPECT_EQ(record.value(4), 0x04030201u);
    EXPECT_EQ(record.value(10), 0x04030201u);
    EXPECT_EQ(record.value(0), 0u);
    EXPECT_EQ(record.byte(5), 0x02);
    EXPECT_EQ(record.byte(99), 0); // outside the record: nothing
}

TEST(Reply, ReceiveBufferNeverExceedsTheRecord) {
    zecmds::Reply record;
    EXPECT_EQ(record.receiveBuffer(2).size(), 8u);
    EXPECT_EQ(record.receiveBuffer(10).size(), 16u);
    EXPECT_EQ(record.receiveBuffer(1000).size(), 16u);
    // Eleven data bytes would need 17 bytes, one more than the record's 16, so no content can make
    // this valid.
    EXPECT_FALSE(record.isValidFor(11));
}

// One read result: a byte, or -1 for a read that timed out.
struct SearchCase {
    const char* name;
    // Held as int so that -1 stays distinct from the mark 0xFF, which is 255 here. A list may be
    // longer than the search needs.
    std::vector<int> reads;
    RecordStartSearch::Step result;
    std::size_t readsUsed;
};

TEST(RecordStartSearch, FindsTwoMarksInARow) {
    using Step = RecordStartSearch::Step;
    // A lone mark uses up the byte after it: in FF 34 FF FF the pair FF 34 is dropped and the next
    // pair matches, four reads in all. A time-out where a first mark is awaited still costs one
    // more read, and the search then fails even if that read brings FF.
    const std::vector<SearchCase> cases{
        {"start at once", {0xFF, 0xFF, 0x01}, Step::Found, 2},
        {"skips 12 FF 34", {0x12, 0xFF, 0x34, 0xFF, 0xFF, 0x00}, Step::Found, 5},
        {"three marks: the third is data", {0xFF, 0xFF, 0xFF}, Step::Found, 2},
        {"byte after a lone mark is not looked at again", {0xFF, 0x34, 0xFF, 0xFF}, Step::Found, 4},
        {"silent line: a second read is still made", {-1, 0xFF, 0xFF}, Step::Failed, 2},
        {"silent line costs two reads", {-1, -1}, Step::Failed, 2},
        {"time-out after the first mark", {0xFF, -1}, Step::Failed, 2},
        {"time-out after other bytes", {0x01, 0x02, -1, 0x03}, Step::Failed, 4},
    };
    for (const auto& c : cases) {
        RecordStartSearch search;
        std::size_t used = 0;
        for (const int r : c.reads) {
            // Asked before counting, so the count covers just the bytes the search wanted. If the
            // list ran out too early, the step would still be NeedByte and the result check would
            // fail.
            if (search.step() != Step::NeedByte) {
                break;
            }
            ++used;
            search.feed(r < 0 ? std::nullopt : std::optional<uint8_t>(static_cast<uint8_t>(r)));
        }
        EXPECT_EQ(search.step(), c.result) << c.name;
        EXPECT_EQ(used, c.readsUsed) << c.name;
    }
}

TEST(RecordStartSearch, GivesUpOnALineThatNeverCarriesAStart) {
    RecordStartSearch search;
    std::size_t used = 0;
    // The second condition bounds the test itself: without it, a search that never gave up would
    // hang here. The alternating FF 00 never offers two marks in a row.
    while (search.step() == RecordStartSearch::Step::NeedByte && used < 100000) {
        search.feed(static_cast<uint8_t>(used % 2 == 0 ? 0xFF : 0x00));
        ++used;
    }
    EXPECT_EQ(search.step(), RecordStartSearch::Step::Failed);
    EXPECT_EQ(used, RecordStartSearch::kMaxBytesSearched);
}

TEST(RecordValues, AreSigned16BitLowByteFirst) {
    std::vector<int16_t> values(3, 0);
    zecmds::decodeRecordValues(hex("34 12 FF FF 00 80"), values);
    EXPECT_EQ(values, (std::vector<int16_t>{0x1234, -1, -32768}));
}

struct PlanCase {
    const char* name;
    ZeTimeouts timeouts;
    std::size_t count;
    bool atOnce;
    bool firstByte;
    // Empty means no limit, which is different from a limit of zero.
    std::optional<int64_t> totalMs;
    std::optional<int64_t> intervalMs;
};

TEST(ReadPlan, FollowsTheTimeoutRecord) {
    constexpr uint32_t kMax = 0xFFFFFFFF;
    // The total is multiplier × count + constant: 10 × 8 + 50 = 130 ms. An interval of all ones is
    // no gap length but a mode: alone it returns at once, and with the multiplier also all ones it
    // waits up to the constant for a first byte. The last case, 100 × kMax + kMax, needs 64-bit
    // arithmetic.
    const std::vector<PlanCase> cases{
        {"constant only", {0, 0, 50, 0, 50}, 8, false, false, 50, std::nullopt},
        {"multiplier and constant", {0, 10, 50, 0, 0}, 8, false, false, 130, std::nullopt},
        {"interval only", {20, 0, 0, 0, 0}, 8, false, false, std::nullopt, 20},
        {"no limits at all", {0, 0, 0, 0, 0}, 8, false, false, std::nullopt, std::nullopt},
        {"return at once", {kMax, 0, 0, 0, 0}, 8, true, false, std::nullopt, std::nullopt},
        {"wait for the first byte", {kMax, kMax, 70, 0, 0}, 8, false, true, 70, std::nullopt},
        {"large values do not overflow",
         {0, kMax, kMax, 0, 0},
         100,
         false,
         false,
         int64_t{101} * kMax,
         std::nullopt},
    };
    for (const auto& c : cases) {
        const auto plan = zecmds::os::planRead(c.timeouts, c.count);
        EXPECT_EQ(plan.returnAtOnce, c.atOnce) << c.name;
        EXPECT_EQ(plan.returnAfterFirstByte, c.firstByte) << c.name;
        EXPECT_EQ(plan.total.has_value(), c.totalMs.has_value()) << c.name;
        // A limit present on one side alone has already been reported above. The guard keeps the
        // comparison from reading an empty optional.
        if (plan.total && c.totalMs) {
            EXPECT_EQ(plan.total->count(), *c.totalMs) << c.name;
        }
        EXPECT_EQ(plan.interval.has_value(), c.intervalMs.has_value()) << c.name;
        if (plan.interval && c.intervalMs) {
            EXPECT_EQ(plan.interval->count(), *c.intervalMs) << c.name;
        }
    }
    // The write limit uses the last two fields: 2 × 5 + 10 = 20 ms. With both at zero there is no
    // limit.
    EXPECT_EQ(zecmds::os::writeLimit({0, 0, 0, 2, 10}, 5)->count(), 20);
    EXPECT_FALSE(zecmds::os::writeLimit({0, 0, 0, 0, 0}, 5).has_value());
}

} // namespace
