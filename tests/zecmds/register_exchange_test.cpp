// Single exchanges: the exact request bytes of every register call, reply validation, the
// acknowledge and the sync handshake, against a scripted peer on a pseudo-terminal.
#include "support/line_fixture.hpp"

#include <chrono>
#include <climits>
#include <functional>

namespace {

using namespace zecmds_test;
// Runs the exported register calls against a scripted peer and checks both the bytes that reached
// the line and the result handed back. Most tests are tables of cases that check() plays one after
// another through exchange(), which answers the call's request and returns what was sent. Tests of
// bad or absent answers shorten the port's time-out first, and those with bad data replies also
// clear the receive buffer, so that leftovers are not read as the next answer. The last test turns
// to a neighbouring port number that it never opens.
constexpr int32_t kPort = LineFixture::kPort;

// Runs a register read and hands back the value it stored, or its negative result.
int32_t storedOrResult(int32_t (*read)(int32_t, int32_t, uint16_t*), int32_t word) {
    uint16_t value = 0;
    const int32_t result = read(kPort, word, &value);
    // The stored value widens without a sign: 0xFFF0 comes back as 65520 and cannot be mistaken
    // for a negative result.
    return result == 0 ? int32_t{value} : result;
}

struct RequestCase {
    const char* name;
    std::function<int32_t()> call;
    Bytes request;
    // An empty answer leaves the line silent after the request, either because the call reads
    // nothing or because the test wants a time-out.
    Bytes answer;
    int32_t result;
};

class RegisterExchangeTest : public LineFixture {
protected:
    void check(const std::vector<RequestCase>& cases) {
        for (const auto& c : cases) {
            int32_t result = 0;
            // The exchange returns the bytes sent, so the call's own result leaves through the
            // captured variable.
            const Bytes sent = exchange({{c.request, c.answer}}, [&] { result = c.call(); });
            EXPECT_EQ(toHex(sent), toHex(c.request)) << c.name;
            EXPECT_EQ(result, c.result) << c.name;
        }
    }
};

TEST_F(RegisterExchangeTest, WorkedExamplesOnTheWire) {
    const uint8_t encoderList[] = {0x65, 0x64, 0x67, 0x26};
    // Multi-byte values travel low byte first in both directions: 78 56 34 12 reads as 0x12345678.
    // WriteInterpReg turns 0x0123 into 0xF123 and sends it twice, as address and as data, with the
    // count 2 between them.
    check({
        {"ReadVersion", [] { return ReadVersion(kPort); }, hex("80 51 04 04 00 41 02 00 1C 01"),
         hex("90 51 02 02 34 12 2B 01"), 0x1234},
        {"ReadRegisterZE70 version", [] { return storedOrResult(ReadRegisterZE70, 0x200000); },
         hex("80 51 04 04 00 00 20 00 F9 00"), dataReply(hex("21 04")), 0x0421},
        {"WriteRegisterZE70 zero counter", [] { return WriteRegisterZE70(kPort, 0x800002); },
         hex("80 50 04 04 02 00 80 00 5A 01"), kAck, 0},
        {"ReadMSPVersion", [] { return ReadMSPVersion(kPort); }, hex("80 60 04 04 00 00 02 00 EA 00"),
         dataReply(hex("02 01")), 0x0102},
        {"ReadPowerOnTime", [] { return ReadPowerOnTime(kPort); }, hex("80 62 04 04 00 00 04 00 EE 00"),
         dataReply(hex("78 56 34 12")), 0x12345678},
        {"WriteInterpReg", [] { return WriteInterpReg(kPort, 0x0123); },
         hex("80 50 06 06 23 F1 02 00 23 F1 06 03"), kAck, 0},
        {"BeginAsyncZE70 encoder list", [&] { return BeginAsyncZE70(kPort, 4, encoderList); },
         hex("80 65 04 04 04 04 04 04 65 64 67 26 53 02"), kAck, 0},
    });
}

TEST_F(RegisterExchangeTest, OlderFamilyAddressWords) {
    const std::vector<std::pair<int32_t (*)(int32_t), uint16_t>> reads{
        {ReadStatus, 0x4000},
        {ReadVersion, 0x4100},
        {ReadyAD, 0x4200},
        {ReadxAD, 0x4300},
        {ReadVectorMag, 0x4400},
        {ReadAngle, 0x4500},
        {ReadPositiveIndexWindow, 0x4900},
        {ReadNegativeIndexWindow, 0x4C00},
        {ReadStateFreqReg, 0x4F00},
        {ReadInterpDepth, 0x5000},
        {ReadIndexAngle, 0x5100},
        {ReadGainX, 0x5200},
        {ReadOffsetX, 0x5300},
        {ReadGainY, 0x5400},
        {ReadOffsetY, 0x5500},
        {ReadPhase, 0x5600},
    };
    std::vector<RequestCase> cases;
    for (const auto& [read, address] : reads) {
        // Address low byte first, then the count 2: 0x4C00 becomes 00 4C 02 00.
        const Bytes payload{static_cast<uint8_t>(address & 0xFF), static_cast<uint8_t>(address >> 8), 0x02,
                            0x00};
        // The function pointer is copied into the closure, because the case is called after this
        // loop has ended. The answer FE FF must give 65534: sign-extended it would be -2, the
        // result these reads give for a port that is not open.
        cases.push_back({"fixed-address read", [read = read] { return read(kPort); }, frame(0x51, payload),
                         dataReply(hex("FE FF")), 0xFFFE});
    }
    cases.push_back({"ReadRegister", [] { return storedOrResult(ReadRegister, 0x1234); },
                     frame(0x51, hex("34 12 02 00")), dataReply(hex("CD AB")), 0xABCD});
    cases.push_back({"ReadRegister uses only the low 16 bits",
                     [] { return storedOrResult(ReadRegister, 0x71234); }, frame(0x51, hex("34 12 02 00")),
                     dataReply(hex("01 00")), 1});
    check(cases);
}

TEST_F(RegisterExchangeTest, OlderFamilyWritesAddressAndDataBytes) {
    // The address half comes in two byte orders. WriteRegister, WriteGenReg and WriteStateFreqReg
    // send it high byte first and the data low byte first, so 0x1234 gives 12 34 and then 34 12.
    // The other two send both halves low byte first. WriteGenReg keeps just the low byte of its
    // argument and puts C0 above it: 0x1234 becomes 0xC034.
    check({
        {"WriteRegister swaps the address bytes", [] { return WriteRegister(kPort, 0x1234); },
         frame(0x50, hex("12 34 02 00 34 12")), kAck, 0},
        {"WriteInterpReg sets F000", [] { return WriteInterpReg(kPort, 0x0FFF); },
         frame(0x50, hex("FF FF 02 00 FF FF")), kAck, 0},
        {"WriteIndexAngleReg sets E000", [] { return WriteIndexAngleReg(kPort, 0x0123); },
         frame(0x50, hex("23 E1 02 00 23 E1")), kAck, 0},
        {"WriteGenReg", [] { return WriteGenReg(kPort, 0x1234); }, frame(0x50, hex("C0 34 02 00 34 C0")),
         kAck, 0},
        {"WriteStateFreqReg", [] { return WriteStateFreqReg(kPort, 5); },
         frame(0x50, hex("C1 05 02 00 05 C1")), kAck, 0},
    });
}

TEST_F(RegisterExchangeTest, RegisterWordFamiliesAndControllerInformation) {
    // These calls send the caller's word as it is, low byte first: 0x830FF0 gives F0 0F 83 00. A
    // four-byte counter fills the whole signed result, so 00 00 00 80 is a good reply that reads
    // as INT32_MIN, and a negative result there is not by itself a failure.
    check({
        {"ReadRegisterZQB", [] { return storedOrResult(ReadRegisterZQB, 0x030000); },
         frame(0xA4, hex("00 00 03 00")), dataReply(hex("F0 FF")), 0xFFF0},
        {"WriteRegisterZQB", [] { return WriteRegisterZQB(kPort, 0x830FF0); },
         frame(0xA3, hex("F0 0F 83 00")), kAck, 0},
        {"ReadRegisterZE70 sends the word unchanged",
         [] { return storedOrResult(ReadRegisterZE70, 0x7F650000); }, frame(0x51, hex("00 00 65 7F")),
         dataReply(hex("10 00")), 0x10},
        {"ReadPowerOnCycles with bit 31 set is negative", [] { return ReadPowerOnCycles(kPort); },
         frame(0x63, hex("00 00 04 00")), dataReply(hex("00 00 00 80")), INT32_MIN},
        {"ReadMSPVersion_M", [] { return ReadMSPVersion_M(kPort); }, frame(0x80, hex("00 00 02 00")),
         dataReply(hex("07 00")), 7},
        {"ReadMSPChecksum_M", [] { return ReadMSPChecksum_M(kPort); }, frame(0x81, hex("00 00 02 00")),
         dataReply(hex("AA 55")), 0x55AA},
        {"ReadPowerOnTime_M", [] { return ReadPowerOnTime_M(kPort); }, frame(0x82, hex("00 00 04 00")),
         dataReply(hex("01 00 01 00")), 0x10001},
        {"ReadPowerOnCycles_M", [] { return ReadPowerOnCycles_M(kPort); }, frame(0x83, hex("00 00 04 00")),
         dataReply(hex("05 00 00 00")), 5},
    });
}

TEST_F(RegisterExchangeTest, ReadValueZQBTakesTheValueForItsCount) {
    // The command is cut to its low byte, so 0x1A5 is sent as A5. The count goes out as given, but
    // the result holds at most the first four data bytes. With three, the top byte stays zero and
    // no checksum byte slips in.
    check({
        {"count 2: bytes 4-5", [] { return ReadValueZQB(kPort, 0x77, 2); }, frame(0x77, hex("00 00 02 00")),
         dataReply(hex("34 12")), 0x1234},
        {"count 4: bytes 4-7", [] { return ReadValueZQB(kPort, 0x77, 4); }, frame(0x77, hex("00 00 04 00")),
         dataReply(hex("78 56 34 12")), 0x12345678},
        {"count 10: bytes 4-7 of the full record", [] { return ReadValueZQB(kPort, 0x1A5, 10); },
         frame(0xA5, hex("00 00 0A 00")), dataReply(hex("01 02 03 04 05 06 07 08 09 0A")), 0x04030201},
        {"count 0: no data, value 0", [] { return ReadValueZQB(kPort, 0x70, 0); },
         frame(0x70, hex("00 00 00 00")), dataReply({}), 0},
        {"count 3: only the three data bytes", [] { return ReadValueZQB(kPort, 0x70, 3); },
         frame(0x70, hex("00 00 03 00")), dataReply(hex("01 02 03")), 0x030201},
    });
}

TEST_F(RegisterExchangeTest, ReadValueZQBRefusesCountsBeyondTheReplyRecord) {
    // Eleven is the first count that no longer fits: 11 + 6 = 17 bytes against a record of 16. The
    // extreme values check that the range test itself does not overflow.
    for (const int32_t count : {11, 16, -1, INT32_MIN, INT32_MAX}) {
        EXPECT_EQ(ReadValueZQB(kPort, 0x77, count), -1) << count;
    }
    // A result of -1 could also come from a time-out. The empty line shows that the count was
    // refused before anything was sent.
    EXPECT_TRUE(peer_.drain().empty()) << "nothing was sent";
}

TEST_F(RegisterExchangeTest, EpotAndResetFrames) {
    // The two resets succeed with no answer at all, while the other three calls need the
    // acknowledge. FlashEpot and BeginLissMode still send four zero payload bytes, so a request
    // without data is not an empty one.
    check({
        {"WriteEpotValues low byte first", [] { return WriteEpotValues(kPort, 0x1234); },
         frame(0x90, hex("00 00 02 00 34 12")), kAck, 0},
        {"FlashEpot without data", [] { return FlashEpot(kPort); }, frame(0x92, hex("00 00 00 00")), kAck, 0},
        {"BeginLissMode", [] { return BeginLissMode(kPort); }, frame(0x65, hex("00 00 00 00")), kAck, 0},
        {"SoftwareSystemReset reads nothing",
         [] { return SoftwareSystemReset(kPort); },
         frame(0x64, hex("00 00 00 00")),
         {},
         0},
        {"SoftwareReset_M", [] { return SoftwareReset_M(kPort); }, frame(0x84, hex("00 00 00 00")), {}, 0},
    });
}

TEST_F(RegisterExchangeTest, ReadEpotValuesSplitsTheTwoWordsHighByteFirst) {
    uint8_t a = 0, b = 0, c = 0, d = 0;
    // Starts at a value that is neither success nor a failure code used here, so a result that was
    // never stored shows up.
    int32_t result = -9;
    const Bytes sent = exchange({{frame(0x91, hex("00 00 04 00")), dataReply(hex("11 22 33 44"))}},
                                [&] { result = ReadEpotValues(kPort, &a, &b, &c, &d); });
    EXPECT_EQ(toHex(sent), toHex(frame(0x91, hex("00 00 04 00"))));
    EXPECT_EQ(result, 0);
    // The data 11 22 33 44 holds the words 0x2211 and 0x4433. Each is handed out high byte first,
    // so the outputs run 22, 11, 44, 33.
    EXPECT_EQ(a, 0x22);
    EXPECT_EQ(b, 0x11);
    EXPECT_EQ(c, 0x44);
    EXPECT_EQ(d, 0x33);
}

// Replies that must be refused, and the value left as it was.
struct BadReply {
    const char* name;
    Bytes reply;
};

std::vector<BadReply> badRegisterReplies() {
    const Bytes good = dataReply(hex("34 12"));
    Bytes wrongStart = good;
    wrongStart[0] = 0x91;
    // Raising the checksum together with the start byte keeps the sum right, so the start byte is
    // the one thing left to refuse.
    wrongStart[6] = static_cast<uint8_t>(wrongStart[6] + 1);
    Bytes offByOne = good;
    offByOne[6] = static_cast<uint8_t>(offByOne[6] + 1);
    // Both directions are tried, because a comparison that tested for less or greater instead of
    // equal would let one of them through.
    Bytes offByOneDown = good;
    offByOneDown[6] = static_cast<uint8_t>(offByOneDown[6] - 1);
    return {
        {"one byte short", Bytes(good.begin(), good.end() - 1)},
        {"wrong start byte", wrongStart},
        {"checksum one too high", offByOne},
        {"checksum one too low", offByOneDown},
        {"an acknowledge instead", kAck},
        {"nothing", {}},
    };
}

TEST_F(RegisterExchangeTest, BadRepliesGiveMinusOneAndLeaveTheValueUntouched) {
    // Short and silent replies keep a read waiting until the time-out, and this table has several
    // of them for each of three readers.
    useShortTimeout();
    using Reader = int32_t (*)(int32_t, int32_t, uint16_t*);
    const std::vector<std::pair<const char*, Reader>> readers{{"ReadRegister", ReadRegister},
                                                              {"ReadRegisterZE70", ReadRegisterZE70},
                                                              {"ReadRegisterZQB", ReadRegisterZQB}};
    for (const auto& [name, read] : readers) {
        for (const auto& bad : badRegisterReplies()) {
            // No reply in the table carries this value, so any store into it would be seen.
            uint16_t value = 0xBEEF;
            int32_t result = 0;
            // The zeros stand for a request of ten bytes: the peer goes by the length, not the
            // content, and what was sent is not compared here.
            exchange({{Bytes(10, 0), bad.reply}}, [&, read = read] { result = read(kPort, 0x21, &value); });
            EXPECT_EQ(result, -1) << name << ", " << bad.name;
            EXPECT_EQ(value, 0xBEEF) << name << ", " << bad.name;
            ClearRxBuffer(kPort);
        }
    }
}

TEST_F(RegisterExchangeTest, BadRepliesFailEveryValueRead) {
    useShortTimeout();
    for (const auto& bad : badRegisterReplies()) {
        // These calls return the value itself and have no output to inspect, so -1 is the one sign
        // that the reply was refused.
        int32_t result = 0;
        exchange({{Bytes(10, 0), bad.reply}}, [&] { result = ReadVersion(kPort); });
        EXPECT_EQ(result, -1) << bad.name;
        ClearRxBuffer(kPort);
        exchange({{Bytes(10, 0), bad.reply}}, [&] { result = ReadMSPVersion(kPort); });
        EXPECT_EQ(result, -1) << bad.name;
        ClearRxBuffer(kPort);
    }
}

TEST_F(RegisterExchangeTest, TheAcknowledgeMustBe90) {
    useShortTimeout();
    const std::vector<std::pair<Bytes, int32_t>> answers{
        {kAck, 0}, {hex("91"), -1}, {hex("00"), -1}, {{}, -1}};
    for (const auto& [answer, expected] : answers) {
        int32_t result = 9;
        exchange({{Bytes(10, 0), answer}}, [&] { result = WriteRegisterZE70(kPort, 0x830010); });
        EXPECT_EQ(result, expected) << toHex(answer);
        // Twelve bytes here against ten above: this write carries two data bytes after its address
        // and count, and the peer must take in the whole request before it answers.
        exchange({{Bytes(12, 0), answer}}, [&] { result = WriteEpotValues(kPort, 1); });
        EXPECT_EQ(result, expected) << "EPOT " << toHex(answer);
    }
}

TEST_F(RegisterExchangeTest, SendSyncWantsTheSingleByte90) {
    useShortTimeout();
    // The middle case sends the sync byte 80 straight back: an echo must not pass for an answer.
    const std::vector<std::pair<Bytes, int32_t>> answers{{kAck, 0}, {hex("80"), -1}, {{}, -1}};
    for (const auto& [answer, expected] : answers) {
        int32_t result = 9;
        const Bytes sent = exchange({{kSync, answer}}, [&] { result = SendSync(kPort); });
        EXPECT_EQ(toHex(sent), "80");
        EXPECT_EQ(result, expected) << toHex(answer);
    }
}

TEST_F(RegisterExchangeTest, ASilentLineFailsAfterThePortsTimeout) {
    useShortTimeout();
    uint16_t value = 0;
    // A steady clock, so that a change of the system time cannot distort the measured wait.
    const auto start = std::chrono::steady_clock::now();
    int32_t result = 0;
    exchange({{Bytes(10, 0), {}}}, [&] { result = ReadRegisterZE70(kPort, 0x210000, &value); });
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(result, -1);
    // The lower bound shows that the call really waited for the port's time-out instead of failing
    // early. The upper bound is wide, to leave room for a slow machine.
    EXPECT_GE(elapsed, std::chrono::milliseconds{kSilenceTimeoutMs});
    EXPECT_LT(elapsed, std::chrono::seconds{5});
}

// A port that is not open fails in every call with the call's own failure code.
TEST_F(RegisterExchangeTest, CallsOnAPortThatIsNotOpenFail) {
    // Being constexpr, it can be used in the lambdas below without a capture, which lets several
    // of them capture nothing.
    constexpr int32_t closed = kPort + 1;
    uint16_t value = 0;
    int16_t values[4] = {};
    int32_t position = 0;
    const uint8_t list[] = {0x21};
    const std::vector<std::pair<const char*, std::function<int32_t()>>> calls{
        {"ReadStatus", [] { return ReadStatus(closed); }},
        {"ReadRegisterZE70", [&] { return ReadRegisterZE70(closed, 0x210000, &value); }},
        {"WriteRegisterZE70", [] { return WriteRegisterZE70(closed, 0x830010); }},
        {"SendSync", [] { return SendSync(closed); }},
        {"ReadMSPVersion", [] { return ReadMSPVersion(closed); }},
        {"BeginAsyncZE70", [&] { return BeginAsyncZE70(closed, 1, list); }},
        {"ReadPosition", [&] { return ReadPosition(closed, &position); }},
    };
    for (const auto& [name, call] : calls) {
        EXPECT_EQ(call(), -2) << name;
    }
    // The failure code differs from call to call, so callers cannot share one test. For the two
    // index windows a failure looks just like a register that reads 0, and for DoSynchronize and
    // SyncAndWrite 0 means failure, although it means success for the plain register writes.
    EXPECT_EQ(ReadPositiveIndexWindow(closed), 0);
    EXPECT_EQ(ReadNegativeIndexWindow(closed), 0);
    EXPECT_EQ(ReadShiftedPositionZE70(closed, &position), -1);
    EXPECT_EQ(ReadAsyncZE70(closed, 4, values), -1);
    EXPECT_EQ(EndAsync(closed, 4), -1);
    EXPECT_EQ(EndLissMode(closed), -1);
    EXPECT_EQ(SoftwareSystemReset(closed), -1);
    EXPECT_EQ(SystemReset(closed), -1);
    EXPECT_EQ(DoSynchronize(closed), 0);
    EXPECT_EQ(SyncAndWrite(closed, 1, 0x830010), 0);
    EXPECT_EQ(ConfigPort(closed, 50, 38400), -1);
}

} // namespace
