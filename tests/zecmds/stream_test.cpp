// Streaming and the older point mode: start frames, the record search, record reads and the stop
// sequences.
#include "support/line_fixture.hpp"

#include <chrono>
#include <climits>

namespace {

using namespace zecmds_test;
using Clock = std::chrono::steady_clock;

// The peer sends hand-made bytes, so each test decides exactly what the library finds on the line.
class StreamTest : public LineFixture {};

// The values are compared only when the result is 0, so failing cases leave them empty.
struct RecordCase {
    const char* name;
    Bytes line;
    int32_t n;
    int32_t result;
    std::vector<int16_t> values;
};

TEST_F(StreamTest, RecordSearchAndRead) {
    useShortTimeout();
    // A record is FF FF followed by n words, low byte first. A single FF followed by another byte
    // does not start one, and after FF FF the next byte is data even if it is FF: FF 12 34 56
    // gives 0x12FF and 0x5634.
    const std::vector<RecordCase> cases{
        {"record right away", hex("FF FF") + words({0x1234, 0xFFFE}), 2, 0, {0x1234, -2}},
        {"12 FF 34 are skipped", hex("12 FF 34 FF FF") + words({0x0102, 0x8000}), 2, 0, {0x0102, -32768}},
        {"a third FF is the first data byte", hex("FF FF FF 12 34 56"), 2, 0, {0x12FF, 0x5634}},
        {"a lone FF before the record", hex("00 FF 00 FF FF 05 00"), 1, 0, {5}},
        {"short record", hex("FF FF 01 02 03"), 2, -1, {}},
        {"start only", hex("FF FF"), 1, -1, {}},
        {"a lone FF, then silence", hex("01 FF"), 1, -1, {}},
    };
    for (const auto& c : cases) {
        peer_.send(c.line);
        // No case expects 0x5A5A, so a value the read did not fill is noticed.
        std::vector<int16_t> values(static_cast<std::size_t>(c.n), 0x5A5A);
        EXPECT_EQ(ReadAsyncZE70(kPort, c.n, values.data()), c.result) << c.name;
        if (c.result == 0) {
            EXPECT_EQ(values, c.values) << c.name;
        }
        // Drops what a failed case may have left, so it cannot run into the next case's line.
        ClearRxBuffer(kPort);
    }
}

// Each read must take exactly 2 + 2 × 3 = 8 bytes, or the second would miss its start. Using both
// families' calls shows that they accept the same record layout.
TEST_F(StreamTest, RecordsFollowOneAnother) {
    peer_.send(hex("FF FF") + words({1, 2, 3}) + hex("FF FF") + words({4, 5, 6}));
    std::vector<int16_t> values(3, 0);
    ASSERT_EQ(ReadAsyncZQB(kPort, 3, values.data()), 0);
    EXPECT_EQ(values, (std::vector<int16_t>{1, 2, 3}));
    ASSERT_EQ(ReadAsyncZE70(kPort, 3, values.data()), 0);
    EXPECT_EQ(values, (std::vector<int16_t>{4, 5, 6}));
}

TEST_F(StreamTest, TheLongestRecordFits) {
    std::vector<uint16_t> sent(72);
    for (std::size_t i = 0; i < sent.size(); ++i) {
        // Wraps from i = 66 on; the last value is 71000 - 65536 = 5464.
        sent[i] = static_cast<uint16_t>(i * 1000);
    }
    peer_.send(hex("FF FF") + words(sent));
    std::vector<int16_t> values(72, 0);
    ASSERT_EQ(ReadAsyncZE70(kPort, 72, values.data()), 0);
    EXPECT_EQ(static_cast<uint16_t>(values[71]), 71000 % 65536);
}

TEST_F(StreamTest, ASilentLineCostsTwoTimeouts) {
    useShortTimeout();
    int16_t values[2] = {};
    const auto start = Clock::now();
    EXPECT_EQ(ReadAsyncZE70(kPort, 2, values), -1);
    const auto elapsed = Clock::now() - start;
    // The lower bound shows that the search waits out the time-out twice before it gives up.
    EXPECT_GE(elapsed, std::chrono::milliseconds{2 * kSilenceTimeoutMs});
    EXPECT_LT(elapsed, std::chrono::seconds{5});
}

TEST_F(StreamTest, ALineWithoutRecordStartsFailsInsteadOfSearchingForever) {
    // With a 5 s time-out, a search that used up all 3000 bytes and then waited for more would
    // break the 4 s bound. It must therefore stop after a limited number of bytes.
    ASSERT_EQ(ConfigPort(kPort, 5000, kBaud), 0);
    peer_.send(repeated(0x00, 3000));
    int16_t values[2] = {};
    const auto start = Clock::now();
    EXPECT_EQ(ReadAsyncZE70(kPort, 2, values), -1);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds{4}) << "gave up before the read time-out";
}

TEST_F(StreamTest, CountsBeyondTheRecordBufferAreRefusedWithoutReading) {
    peer_.send(hex("FF FF 01 02"));
    int16_t values[80] = {};
    // Counts from 1 to 72 are valid. The refusals must come before any byte is taken, which the
    // last read proves by still finding the record.
    for (const int32_t n : {0, -1, 73, INT32_MAX, INT32_MIN}) {
        EXPECT_EQ(ReadAsyncZE70(kPort, n, values), -1) << n;
        EXPECT_EQ(ReadAsyncZQB(kPort, n, values), -1) << n;
    }
    EXPECT_EQ(ReadAsyncZE70(kPort, 1, nullptr), -1);
    ASSERT_EQ(ReadAsyncZE70(kPort, 1, values), 0) << "the record was still waiting";
    EXPECT_EQ(values[0], 0x0201);
}

TEST_F(StreamTest, StreamStartRefusesListsThatDoNotFit) {
    const Bytes list = repeated(0x21, 80);
    // A refused list gives -2, distinct from the -1 of a start that is not acknowledged.
    for (const int32_t n : {0, -1, 73, INT32_MAX}) {
        EXPECT_EQ(BeginAsyncZE70(kPort, n, list.data()), -2) << n;
        EXPECT_EQ(BeginAsyncZQB(kPort, n, list.data()), -2) << n;
    }
    EXPECT_EQ(BeginAsyncZE70(kPort, 4, nullptr), -2);
    EXPECT_TRUE(peer_.drain().empty()) << "nothing was written";
}

TEST_F(StreamTest, StreamStartFramesForBothFamilies) {
    const Bytes list = repeated(0x67, 72);
    // The frame is 80, the family's command, the count six times, the list, then the 16-bit sum of
    // all these bytes, low byte first. Here the sum is 8144 = 0x1FD0, sent as D0 1F.
    Bytes expected = hex("80 A8") + repeated(72, 6) + list;
    unsigned sum = 0;
    for (const uint8_t b : expected) {
        sum += b;
    }
    expected = expected + Bytes{static_cast<uint8_t>(sum & 0xFF), static_cast<uint8_t>(sum >> 8)};
    int32_t result = 9;
    Bytes sent = exchange({{expected, kAck}}, [&] { result = BeginAsyncZQB(kPort, 72, list.data()); });
    EXPECT_EQ(toHex(sent), toHex(expected));
    EXPECT_EQ(result, 0);

    useShortTimeout();
    const uint8_t position[] = {0x67, 0x69, 0x68, 0x40};
    // The zeros only stand for the frame's length, 2 + 6 + 4 + 2 = 14; the content is compared
    // below.
    sent = exchange({{Bytes(14, 0), hex("91")}}, [&] { result = BeginAsyncZE70(kPort, 4, position); });
    EXPECT_EQ(toHex(sent), "80 65 04 04 04 04 04 04 67 69 68 40 75 02");
    EXPECT_EQ(result, -1) << "not acknowledged";
}

TEST_F(StreamTest, StopSequenceLengths) {
    // The length is 2 × count + 5, with negative counts taken as 0 and the result capped at 200:
    // 97 gives 199, while 98 would give 201 and is cut. INT32_MAX shows that the doubling must not
    // overflow.
    const std::vector<std::pair<int32_t, int32_t>> cases{
        {0, 5},     {4, 13}, {10, 25},         {97, 199},      {98, 200},
        {100, 200}, {-3, 5}, {INT32_MAX, 200}, {INT32_MIN, 5},
    };
    for (const auto& [count, length] : cases) {
        EXPECT_EQ(EndAsync(kPort, count), length) << count;
        EXPECT_EQ(toHex(peer_.drain()), toHex(repeated(0xA5, static_cast<std::size_t>(length)))) << count;
    }
    // Sends the same 13 bytes as a count of 4, but returns 0 instead of the length.
    EXPECT_EQ(EndLissMode(kPort), 0);
    EXPECT_EQ(toHex(peer_.drain()), toHex(repeated(0xA5, 13)));
}

TEST_F(StreamTest, LissPointSwapsTheFirstTwoOutputs) {
    peer_.send(hex("00 FF FF") + words({1, 2, 0xFFFD, 4}));
    int16_t out1 = 0, out2 = 0, out3 = 0, out4 = 0;
    ASSERT_EQ(ReadLissPoint(kPort, &out1, &out2, &out3, &out4), 0);
    EXPECT_EQ(out1, 2);
    EXPECT_EQ(out2, 1);
    EXPECT_EQ(out3, -3);
    EXPECT_EQ(out4, 4);
}

TEST_F(StreamTest, AnIncompleteLissPointLeavesTheOutputs) {
    useShortTimeout();
    // Three of the four words arrive, so the outputs may be written only once the whole point is
    // in.
    peer_.send(hex("FF FF") + words({1, 2, 3}));
    int16_t out[4] = {7, 7, 7, 7};
    EXPECT_EQ(ReadLissPoint(kPort, &out[0], &out[1], &out[2], &out[3]), -1);
    EXPECT_EQ(out[0], 7);
    EXPECT_EQ(out[1], 7);
    EXPECT_EQ(out[2], 7);
    EXPECT_EQ(out[3], 7);
}

} // namespace
