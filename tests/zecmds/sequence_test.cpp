// Multi-step sequences: re-synchronisation (and what it restores), the position reads, the
// combined sync-then-register calls and the hardware reset.
#include "busy_wait.hpp"
#include "support/line_fixture.hpp"

#include <algorithm>
#include <chrono>
#include <termios.h>

namespace {

using namespace zecmds_test;

// Runs one library call against a scripted peer. exchange() takes pairs of expected request and
// reply, runs the call and returns the bytes it sent. The tests compare those bytes as well as the
// result, so a missing, extra or reordered sync fails even when the value read is right.
class SequenceTest : public LineFixture {
protected:
    // Reads the settings back through the library. An ASSERT in a helper leaves only the helper,
    // so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the test as well.
    void expectPortConfig(int32_t timeout, int32_t baud) {
        int32_t t = 0;
        int32_t b = 0;
        ASSERT_EQ(GetPortConfig(kPort, &t, &b), 0);
        EXPECT_EQ(t, timeout);
        EXPECT_EQ(b, baud);
    }
};

// high, mid and low are the raw contents of registers 0x69, 0x68 and 0x27, in the order they are
// read. position is the signed count expected from them.
struct PositionCase {
    uint16_t high, mid, low;
    int32_t position;
};

TEST_F(SequenceTest, ShiftedPositionZE70IsSignExtendedFromBit29) {
    // The three words form high << 28 | mid << 12 | low >> 4, a 30-bit number. {1, 0xFFFF, 0xFFF0}
    // gives 0x1FFFFFFF, the largest positive count. {2, 0, 0} gives 0x20000000, where bit 29 is
    // set, so 2^30 is subtracted and -536870912 remains.
    const std::vector<PositionCase> cases{
        {1, 0xFFFF, 0xFFF0, 536870911}, {2, 0, 0, -536870912}, {0, 0, 0x0010, 1},
        {3, 0xFFFF, 0xFFF0, -1},        {0, 1, 0x000F, 4096}, // bits 0-3 of the low register are dropped
    };
    for (const auto& c : cases) {
        int32_t position = 0;
        // 9 is a result that none of these calls is expected to give, so a lambda that was not run
        // cannot pass for a success or a failure.
        int32_t result = 9;
        // A sync stands between two register reads but not before the first, so the caller has to
        // be in step already.
        const Bytes sent = exchange({{wordRead(0x69), reply16(c.high)},
                                     {kSync, kAck},
                                     {wordRead(0x68), reply16(c.mid)},
                                     {kSync, kAck},
                                     {wordRead(0x27), reply16(c.low)}},
                                    [&] { result = ReadShiftedPositionZE70(kPort, &position); });
        EXPECT_EQ(toHex(sent), toHex(wordRead(0x69) + kSync + wordRead(0x68) + kSync + wordRead(0x27)));
        EXPECT_EQ(result, 0);
        EXPECT_EQ(position, c.position) << c.high << " " << c.mid << " " << c.low;
    }
}

TEST_F(SequenceTest, OlderPositionsAssemble28Bits) {
    // 0x0800 gives only its low byte: p = ((0xAB << 12) | 0x123) << 12 | 0x456 = 0xAB123456.
    const std::vector<Exchange> script{{addressRead(0x0800), reply16(0x12AB)},
                                       {kSync, kAck},
                                       {addressRead(0x0700), reply16(0x0123)},
                                       {kSync, kAck},
                                       {addressRead(0x4600), reply16(0x0456)}};
    int32_t position = 0;
    int32_t result = 9;
    Bytes sent = exchange(script, [&] { result = ReadShiftedPosition(kPort, &position); });
    EXPECT_EQ(toHex(sent),
              toHex(addressRead(0x0800) + kSync + addressRead(0x0700) + kSync + addressRead(0x4600)));
    EXPECT_EQ(result, 0);
    // The top digit A of 0xAB123456 is dropped, leaving 0x0B123456. Its bit 27 is set, so
    // subtracting 2^28 gives 0xFB123456, which is -82693034.
    EXPECT_EQ(position, static_cast<int32_t>(0x0B123456u - 0x10000000u)) << "sign-extended from bit 27";

    // The same script serves both calls, because they read the same registers and differ only in
    // what they do with the assembled number. Here bits 28 to 31 keep the digit A from the first
    // register.
    sent = exchange(script, [&] { result = ReadPosition(kPort, &position); });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(static_cast<uint32_t>(position), 0xAB123456u) << "not extended";
}

TEST_F(SequenceTest, AFailedReSynchronisationRestoresTimeoutAndBaud) {
    // The values differ from those the other tests use, so settings put back from a constant
    // instead of from the port's own state would show.
    ASSERT_EQ(ConfigPort(kPort, 400, 19200), 0);
    int32_t position = 12345;
    int32_t result = 9;
    // The first register answers, then the electronics fall silent: 13 sync attempts, no more.
    const Bytes sent = exchange({{wordRead(0x69), reply16(1)}, {repeated(0x80, 13), {}}},
                                [&] { result = ReadShiftedPositionZE70(kPort, &position); });
    EXPECT_EQ(result, -1);
    EXPECT_EQ(position, 12345) << "untouched on failure";
    EXPECT_EQ(toHex(sent), toHex(wordRead(0x69) + repeated(0x80, 13)));
    ASSERT_NO_FATAL_FAILURE(expectPortConfig(400, 19200));
    termios t{};
    // Asks the terminal itself for its speed. GetPortConfig alone could report a remembered 19200
    // while the line was left at another rate.
    ASSERT_EQ(::tcgetattr(peer_.slaveFd(), &t), 0);
    EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B19200));
}

TEST_F(SequenceTest, ASuccessfulReSynchronisationRestoresTimeoutAndBaud) {
    ASSERT_EQ(ConfigPort(kPort, 700, 9600), 0);
    int32_t position = 0;
    exchange({{wordRead(0x69), reply16(0)},
              {kSync, kAck},
              {wordRead(0x68), reply16(0)},
              {kSync, kAck},
              {wordRead(0x27), reply16(0x20)}},
             [&] { EXPECT_EQ(ReadShiftedPositionZE70(kPort, &position), 0); });
    // The low register holds 0x20, and dropping its four low bits leaves 2.
    EXPECT_EQ(position, 2);
    ASSERT_NO_FATAL_FAILURE(expectPortConfig(700, 9600));
}

TEST_F(SequenceTest, AnyBadReadEndsThePositionRead) {
    useShortTimeout();
    int32_t position = 55;
    int32_t result = 9;
    // The high word arrives properly, but the read of 0x68 gets 90 00, which must be refused. The
    // position is stored only after all three words are in, so the good first word must not show
    // in it.
    const Bytes sent = exchange({{wordRead(0x69), reply16(1)}, {kSync, kAck}, {wordRead(0x68), hex("90 00")}},
                                [&] { result = ReadShiftedPositionZE70(kPort, &position); });
    EXPECT_EQ(result, -1);
    EXPECT_EQ(position, 55);
    // Nothing follows the bad reply: neither another sync nor the request for 0x27.
    EXPECT_EQ(toHex(sent), toHex(wordRead(0x69) + kSync + wordRead(0x68)));
}

TEST_F(SequenceTest, DoSynchronizeRetriesUntilAnswered) {
    int32_t result = 9;
    const Bytes sent =
        exchange({{kSync, {}}, {kSync, {}}, {kSync, kAck}}, [&] { result = DoSynchronize(kPort); });
    // DoSynchronize reports 1 for success and 0 for failure, unlike the register reads with their
    // 0 and -1.
    EXPECT_EQ(result, 1);
    EXPECT_EQ(toHex(sent), "80 80 80");
    ASSERT_NO_FATAL_FAILURE(expectPortConfig(kAnswerTimeoutMs, kBaud));
}

TEST_F(SequenceTest, DoSynchronizeGivesUpAfterThirteenAttemptsAndIgnoresStaleBytes) {
    peer_.send(kAck); // a stale byte from before: cleared, not taken for an answer
    int32_t result = 9;
    // Had the early acknowledge counted as an answer, the call would have returned 1 after a
    // single 0x80 instead of sending all thirteen.
    const Bytes sent = exchange({{repeated(0x80, 13), {}}}, [&] { result = DoSynchronize(kPort); });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(toHex(sent), toHex(repeated(0x80, 13)));
    ASSERT_NO_FATAL_FAILURE(expectPortConfig(kAnswerTimeoutMs, kBaud));
}

TEST_F(SequenceTest, SyncAndWriteMasksTheWordPerFamily) {
    struct Case {
        int32_t family;
        int32_t word;
        Bytes request;
    };
    // Family 0 keeps the low 16 bits: 0x12345 becomes 0x2345, sent high byte first and again low
    // byte first around 02 00. Families 1 and 2 keep 24 bits and send them low byte first with a
    // zero on top, so 0x7F830010 goes out as 10 00 83 00. They differ in the command byte, 0x50
    // against 0xA3.
    const std::vector<Case> cases{
        {0, 0x12345, frame(0x50, hex("23 45 02 00 45 23"))},
        {1, 0x7F800002, frame(0x50, hex("02 00 80 00"))},
        {2, 0x7F830010, frame(0xA3, hex("10 00 83 00"))},
    };
    for (const auto& c : cases) {
        int32_t result = 9;
        const Bytes sent = exchange({{kSync, kAck}, {c.request, kAck}},
                                    [&] { result = SyncAndWrite(kPort, c.family, c.word); });
        EXPECT_EQ(result, 1) << c.family;
        EXPECT_EQ(toHex(sent), toHex(kSync + c.request)) << c.family;
    }
}

TEST_F(SequenceTest, SyncAndWriteFailsWithoutAcknowledge) {
    useShortTimeout();
    int32_t result = 9;
    // The sync is acknowledged, so the failure can come only from the write, which gets 00 in
    // place of the acknowledge. The bytes sent are not compared here.
    exchange({{kSync, kAck}, {Bytes(10, 0), hex("00")}}, [&] { result = SyncAndWrite(kPort, 1, 0x830010); });
    EXPECT_EQ(result, 0);
}

TEST_F(SequenceTest, SyncAndWriteOfAnUnknownFamilySendsNothing) {
    for (const int32_t family : {3, -1, 100}) {
        EXPECT_EQ(SyncAndWrite(kPort, family, 0x830010), 0) << family;
        uint16_t value = 0;
        EXPECT_EQ(SyncAndRead(kPort, family, 0x210000, &value), 0) << family;
    }
    // The family is checked before the sync, so not even an 0x80 may reach the line.
    EXPECT_TRUE(peer_.drain().empty());
}

TEST_F(SequenceTest, SyncAndReadPassesTheWordUnmasked) {
    struct Case {
        int32_t family;
        int32_t word;
        Bytes request;
    };
    // For families 1 and 2 the top byte 7F goes out as given, where SyncAndWrite would clear it.
    // Family 0 addresses with 16 bits, so 0x14100 is sent as 0x4100.
    const std::vector<Case> cases{
        {0, 0x14100, addressRead(0x4100)},
        {1, 0x7F200000, frame(0x51, hex("00 00 20 7F"))},
        {2, 0x7F200000, frame(0xA4, hex("00 00 20 7F"))},
    };
    for (const auto& c : cases) {
        uint16_t value = 0;
        int32_t result = 9;
        const Bytes sent = exchange({{kSync, kAck}, {c.request, reply16(0x0421)}},
                                    [&] { result = SyncAndRead(kPort, c.family, c.word, &value); });
        EXPECT_EQ(result, 1) << c.family;
        EXPECT_EQ(value, 0x0421) << c.family;
        EXPECT_EQ(toHex(sent), toHex(kSync + c.request)) << c.family;
    }
}

TEST_F(SequenceTest, SystemResetSucceedsOnADeviceWithoutModemLines) {
    EXPECT_EQ(SystemReset(kPort), 0);
    ZeLineSettings s{};
    ZeTimeouts to{};
    ZePortProperties p{};
    // The control lines cannot be watched from the peer, so their state after the reset is taken
    // from the library's own report.
    ASSERT_EQ(GetCompleteComConfig(kPort, &s, &to, &p), 0);
    EXPECT_EQ(s.fDtrControl, 0u) << "DTR off afterwards";
    EXPECT_EQ(s.fRtsControl, 1u);
    EXPECT_TRUE(peer_.drain(0).empty()) << "no bytes on the line";
}

} // namespace

namespace {

TEST(BusyWait, WaitsAtLeastAsLongAsAsked) {
    using Clock = std::chrono::steady_clock;
    // For 0 and -5 the lower bound is zero and holds trivially. These two check that the wait
    // returns promptly, for instance that a negative time is not taken for a huge unsigned one.
    for (const int32_t ms : {0, -5, 1, 30}) {
        // steady_clock never runs backwards, so a change of the system time cannot upset the
        // measurement.
        const auto start = Clock::now();
        zecmds::BusyWait(ms);
        const auto elapsed = Clock::now() - start;
        EXPECT_GE(elapsed, std::chrono::milliseconds{std::max(ms, 0)}) << ms;
        EXPECT_LT(elapsed, std::chrono::seconds{5}) << ms;
    }
}

} // namespace
