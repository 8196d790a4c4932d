// Splitting received bytes into syncs, frames and streaming starts (no line involved).
#include "frame_parser.hpp"
#include "pty_client.hpp"
#include "wire_format.hpp"

#include <gtest/gtest.h>

namespace ze70sim::testing {
namespace {

using namespace std::chrono_literals;
using Time = FrameParser::Time;

// Feeds bytes with chosen arrival times to a FrameParser and drains the requests it yields, so no
// test sleeps or depends on the machine's speed. Bytes go in through push, and drain asks what
// they mean at a given moment; a lone start byte or half a frame stays pending until that moment
// is late enough. The table tests also compare the counters of rejected bytes.
class Parser : public ::testing::Test {
protected:
    // A sync needs 2 ms of quiet after its start byte, and an unfinished frame is given up after a
    // pause of 10 ms. The times below are chosen around these limits.
    FrameParser parser{2ms, 10ms};
    Time t0 = Time{} + 1s;

    void push(const Bytes& bytes, Time at) {
        for (const uint8_t b : bytes) {
            parser.push(b, at);
        }
    }
    // Asks until next() has nothing more to give at that time, since one push can hold several
    // requests.
    std::vector<Request> drain(Time now) {
        std::vector<Request> out;
        while (auto r = parser.next(now)) {
            out.push_back(*r);
        }
        return out;
    }
};

TEST_F(Parser, LoneStartByteIsASyncOnlyAfterTheGap) {
    push({0x80}, t0);
    EXPECT_TRUE(drain(t0 + 1ms).empty());
    // The deadline is the arrival plus the 2 ms gap: the moment the pending byte can be settled
    // without another byte coming.
    EXPECT_EQ(parser.deadline(), t0 + 2ms);
    const auto got = drain(t0 + 2ms);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].kind, Request::Kind::Sync);
    EXPECT_EQ(got[0].arrived, t0);
    EXPECT_TRUE(parser.idle());
}

TEST_F(Parser, StartByteFollowedQuicklyIsAFrameNotASync) {
    push({0x80}, t0);
    const Bytes whole = frame(0x51, word(0x20));
    push(Bytes(whole.begin() + 1, whole.end()), t0 + 1ms);
    // The complete frame comes out at its own arrival time; unlike a sync it needs no quiet behind
    // it.
    const auto got = drain(t0 + 1ms);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].kind, Request::Kind::Frame);
    EXPECT_EQ(got[0].command, 0x51);
    EXPECT_EQ(got[0].payload, (Bytes{0, 0, 0x20, 0}));
}

using K = Request::Kind;

struct GapCase {
    const char* name;
    Bytes first;  // pushed at t0
    Bytes second; // pushed `after` later, before the parser runs
    std::chrono::milliseconds after;
    std::vector<Request::Kind> kinds;
    uint64_t garbage;
};

class Gaps : public Parser, public ::testing::WithParamInterface<GapCase> {};

// Quiet is judged on the arrival times, however late the parser runs: every request starts with a
// start byte, so quiet before another start byte ends a sync, while a frame the host handed over in
// parts stays one frame unless the pause reached the frame time-out (10 ms here).
TEST_P(Gaps, AreJudgedOnTheArrivalTimes) {
    const GapCase& c = GetParam();
    push(c.first, t0);
    push(c.second, t0 + c.after);
    std::vector<Request::Kind> kinds;
    // The parser first runs here, 50 ms after the second part, so a pause measured against the
    // current time would look too long in each case.
    for (const auto& r : drain(t0 + c.after + 50ms)) {
        kinds.push_back(r.kind);
    }
    EXPECT_EQ(kinds, c.kinds);
    EXPECT_EQ(parser.garbageBytes(), c.garbage);
}

const Bytes kRead20 = frame(0x51, word(0x20));
// Must stay below kRead20, whose contents it copies: constants in one file are initialised in
// order of definition.
const Bytes kRead20Rest(kRead20.begin() + 1, kRead20.end());

// After 3 ms a second start byte leaves the first as a sync; after 1 ms the two form a header,
// later abandoned as one sync and one garbage byte. A 5 ms pause before 0x51 keeps the frame
// whole. After 12 ms the frame is lost: a lone start byte is still a sync with 9 garbage bytes
// behind it, while a cut after the command makes all 2 + 8 bytes garbage.
INSTANTIATE_TEST_SUITE_P(
    Parser, Gaps,
    ::testing::Values(
        GapCase{"QuietBeforeAnotherStartByte", {0x80}, {0x80}, 3ms, {K::Sync, K::Sync}, 0},
        GapCase{"QuietBeforeAFrame", {0x80}, kRead20, 3ms, {K::Sync, K::Frame}, 0},
        GapCase{"StartBytesBackToBack", {0x80}, {0x80}, 1ms, {K::Sync}, 1},
        GapCase{"FrameInTwoParts", {0x80}, kRead20Rest, 5ms, {K::Frame}, 0},
        GapCase{"FramePausedForTheTimeOut",
                {0x80, 0x51},
                Bytes(kRead20.begin() + 2, kRead20.end()),
                12ms,
                {},
                kRead20.size()},
        GapCase{"StartBytePausedForTheTimeOut", {0x80}, kRead20Rest, 12ms, {K::Sync}, kRead20Rest.size()}),
    [](const auto& tp) { return std::string(tp.param.name); });

struct ParseCase {
    const char* name;
    Bytes bytes;
    std::vector<Request::Kind> kinds; // what comes out, in order, once the line has been quiet
    uint64_t badFrames;
    uint64_t garbage;
};

class ParseTable : public Parser, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(ParseTable, YieldsTheRequestsAndCountsTheRest) {
    const ParseCase& c = GetParam();
    push(c.bytes, t0);
    std::vector<Request::Kind> kinds;
    // 50 ms is past both limits, so nothing may still be pending and the parser must end idle.
    for (const auto& r : drain(t0 + 50ms)) {
        kinds.push_back(r.kind);
    }
    EXPECT_EQ(kinds, c.kinds);
    EXPECT_EQ(parser.badFrames(), c.badFrames);
    EXPECT_EQ(parser.garbageBytes(), c.garbage);
    EXPECT_TRUE(parser.idle());
}

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

// Flips one bit in the checksum's low byte and keeps the length, so the checksum is the one thing
// wrong.
Bytes badSum(Bytes f) {
    f[f.size() - 2] ^= 0x01;
    return f;
}

// A bad checksum costs the whole frame but no garbage, so the 0x80 right behind it is still found.
// Unequal length bytes (04, 03) count one bad frame, and the 3 bytes after the start become
// garbage. The wrap case sums 0x80 + 3 * 0xFF + 255 * 0xFF = 65918, which is sent as 0x017E.
// Command 0x65 appears both as a frame and as a stream start, so the command byte alone cannot
// decide the kind.
INSTANTIATE_TEST_SUITE_P(
    Bytes, ParseTable,
    ::testing::Values(
        ParseCase{"OneFrame", frame(0x51, word(0x20)), {K::Frame}, 0, 0},
        ParseCase{"TwoFramesBackToBack",
                  concat({frame(0x51, word(0x20)), frame(0x50, word(0x83, 1))}),
                  {K::Frame, K::Frame},
                  0,
                  0},
        ParseCase{"GarbageBeforeAFrame",
                  concat({{0x12, 0xA5, 0x00}, frame(0x60, addressRequest(0, 2))}),
                  {K::Frame},
                  0,
                  3},
        ParseCase{"BadChecksumDropsTheWholeFrame",
                  concat({badSum(frame(0x51, word(0x20))), {0x80}}),
                  {K::Sync},
                  1,
                  0},
        ParseCase{"WrongSecondLengthByteDropsOnlyTheStart", {0x80, 0x51, 0x04, 0x03}, {}, 1, 3},
        ParseCase{"ChecksumWrapsAt16Bits", frame(0xFF, Bytes(255, 0xFF)), {K::Frame}, 0, 0},
        ParseCase{"StreamStart", streamStart(0x65, {0x65, 0x64, 0x67, 0x26}), {K::StreamStart}, 0, 0},
        ParseCase{"ZqbStreamStart", streamStart(0xA8, {0x20}), {K::StreamStart}, 0, 0},
        ParseCase{"EncoderSignalAddressRequestIsAFrame", frame(0x65, addressRequest(0, 0)), {K::Frame}, 0, 0},
        ParseCase{"StreamStartOfNoRegisters", streamStart(0x65, {}), {K::StreamStart}, 0, 0},
        ParseCase{"IncompleteFrameIsAbandoned", {0x80, 0x51, 0x04, 0x04, 0x00}, {}, 0, 5},
        ParseCase{"TwoStartBytesAreAFrameHeaderUntilAbandoned", {0x80, 0x80}, {K::Sync}, 0, 1}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(Parser, StreamStartChecksumIsVerified) {
    push(badSum(streamStart(0x65, {0x65, 0x64})), t0);
    EXPECT_TRUE(drain(t0 + 50ms).empty());
    EXPECT_EQ(parser.badFrames(), 1u);
}

TEST_F(Parser, StreamStartCarriesTheList) {
    push(streamStart(0x65, {0x67, 0x69, 0x68, 0x40}), t0);
    const auto got = drain(t0);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].payload, (Bytes{0x67, 0x69, 0x68, 0x40}));
}

TEST_F(Parser, ClearForgetsHalfAFrame) {
    push({0x80, 0x51, 0x04}, t0);
    parser.clear();
    EXPECT_TRUE(parser.idle());
    // The three bytes dropped by clear() still count as garbage.
    EXPECT_EQ(parser.garbageBytes(), 3u);
    push(frame(0x51, word(0x21)), t0 + 1ms);
    EXPECT_EQ(drain(t0 + 1ms).size(), 1u);
}

TEST(WireFormat, ReplyOfTheWorkedExample) {
    const Bytes data{0x34, 0x12};
    // 0x90 + 0x51 + 2 + 2 + 0x34 + 0x12 = 0x012B, sent low byte first as 2B 01.
    EXPECT_EQ(wire::dataReply(0x51, data), (Bytes{0x90, 0x51, 0x02, 0x02, 0x34, 0x12, 0x2B, 0x01}));
}

TEST(WireFormat, ChecksumKeepsTheLow16Bits) {
    const Bytes bytes(300, 0xFF); // 76500 = 0x12AD4
    EXPECT_EQ(wire::checksum16(bytes), 0x2AD4);
}

TEST(WireFormat, RecordIsMarkedAndLittleEndian) {
    const std::vector<uint16_t> values{0x1234, 0xFFFF};
    // A value of 0xFFFF looks just like the marker, so a reader has to find the next record by
    // length, not by searching for FF FF.
    EXPECT_EQ(wire::record(values), (Bytes{0xFF, 0xFF, 0x34, 0x12, 0xFF, 0xFF}));
}

} // namespace
} // namespace ze70sim::testing
