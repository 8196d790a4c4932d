// The simulator answers raw request bytes on its pseudo-terminal as the electronics do.
#include "sim_fixture.hpp"
#include "ze70_registers.hpp"

#include <gtest/gtest.h>

namespace ze70sim::testing {
namespace {

using std::chrono::milliseconds;

// The reply a request should get: 90, the command, C, C, data, checksum.
Bytes expectedReply(uint8_t command, const Bytes& data) {
    // The count is one byte and is sent twice, so the data may be at most 255 bytes long.
    const auto n = static_cast<uint8_t>(data.size());
    Bytes r{0x90, command, n, n};
    r.insert(r.end(), data.begin(), data.end());
    // The sum covers everything before it, the leading 0x90 included. For version 0x0415 it is
    // 0x90 + 0x51 + 2 + 2 + 0x15 + 0x04 = 0x00FE, sent as FE 00.
    const uint16_t s = sum16(r);
    r.push_back(static_cast<uint8_t>(s & 0xFF));
    r.push_back(static_cast<uint8_t>(s >> 8));
    return r;
}

class LineProtocol : public SimulatorTest {};

TEST_F(LineProtocol, LoneSyncByteIsAnsweredWith90) {
    start(unpaced());
    EXPECT_TRUE(sync());
    EXPECT_TRUE(sync());
    // Two separate syncs must count as two; they are not merged into a frame header, because each
    // is answered before the next is sent.
    EXPECT_EQ(sim_->counters().syncs, 2u);
}

TEST_F(LineProtocol, VersionReadGetsTheExactReplyBytes) {
    start(unpaced());
    // The request of the worked example; the reply carries 0x0415 and the checksum of its six bytes.
    client_->write({0x80, 0x51, 0x04, 0x04, 0x00, 0x00, 0x20, 0x00, 0xF9, 0x00});
    EXPECT_EQ(client_->read(8, milliseconds(200)), (Bytes{0x90, 0x51, 0x02, 0x02, 0x15, 0x04, 0xFE, 0x00}));
    EXPECT_EQ(sim_->counters().framesReceived, 1u);
    EXPECT_EQ(sim_->counters().replies, 1u);
}

struct ReadCase {
    const char* name;
    Bytes request;
    Bytes data; // the reply's data bytes
};

// Takes the simulator fixture and adds the table row as its parameter, so each row runs against a
// freshly started simulator.
class ReadReplies : public SimulatorTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadReplies, AnswerWithTheValueLowByteFirst) {
    Config config = unpaced();
    // The type decides the version register: with ZE70x it reads 0x0421 in the table, while the
    // tests that leave the type alone read 0x0415.
    config.type = ze70::ElectronicsType::ZE70x;
    // The values from here on differ from each other and mostly have unequal bytes, so a reply
    // from the wrong source or in the wrong byte order shows up.
    config.controllerVersion = 0x0213;
    config.powerOnHours = 0x00012345;
    config.powerOnCycles = 77;
    config.firmwareChecksum = 0xBEEF;
    config.interpolation = 1024;
    config.frequencyRegister = 5;
    start(config);
    const ReadCase& c = GetParam();
    // Six bytes surround the data: 0x90, the command, the count twice and a two-byte checksum.
    const Bytes reply = client_->exchange(c.request, c.data.size() + 6);
    // The reply repeats the request's command, which is byte 1 of the request. Comparing as hex
    // text makes a failure readable.
    EXPECT_EQ(hex(reply), hex(expectedReply(c.request[1], c.data)));
}

// An interpolation of N = 1024 reads in two forms: the register holds (N - 1) << 4 = 0x3FF0, sent
// as F0 3F, and the older address gives plain N - 1 = 0x03FF, sent as FF 03. Four-byte values also
// go low byte first, so 0x00012345 is 45 23 01 00. A command the simulator does not know is
// answered with as many zero bytes as the request asked for.
INSTANTIATE_TEST_SUITE_P(
    Commands, ReadReplies,
    ::testing::Values(
        ReadCase{"VersionRegister", frame(0x51, word(0x20)), {0x21, 0x04}},
        ReadCase{"VersionOlderAddress", frame(0x51, addressRequest(0x4100, 2)), {0x21, 0x04}},
        ReadCase{"InterpolationRegister", frame(0x51, word(0x03)), {0xF0, 0x3F}},
        ReadCase{"InterpolationOlderAddress", frame(0x51, addressRequest(0x5000, 2)), {0xFF, 0x03}},
        ReadCase{"FrequencyRegister", frame(0x51, word(0x02)), {0x05, 0x00}},
        ReadCase{"FrequencyOlderAddress", frame(0x51, addressRequest(0x4F00, 2)), {0x05, 0x00}},
        ReadCase{"ControllerVersion", frame(0x60, addressRequest(0, 2)), {0x13, 0x02}},
        ReadCase{"ControllerVersionSecondForm", frame(0x80, addressRequest(0, 2)), {0x13, 0x02}},
        ReadCase{"ControllerChecksum", frame(0x81, addressRequest(0, 2)), {0xEF, 0xBE}},
        ReadCase{"PowerOnTime", frame(0x62, addressRequest(0, 4)), {0x45, 0x23, 0x01, 0x00}},
        ReadCase{"PowerOnTimeSecondForm", frame(0x82, addressRequest(0, 4)), {0x45, 0x23, 0x01, 0x00}},
        ReadCase{"PowerOnCycles", frame(0x63, addressRequest(0, 4)), {77, 0, 0, 0}},
        ReadCase{"PowerOnCyclesSecondForm", frame(0x83, addressRequest(0, 4)), {77, 0, 0, 0}},
        ReadCase{"EpotValues", frame(0x91, addressRequest(0, 4)), {0x80, 0x00, 0x80, 0x00}},
        ReadCase{"ZqbRegisterRead", frame(0xA4, word(0x20)), {0x21, 0x04}},
        ReadCase{"UnknownCommandCountTwo", frame(0x77, addressRequest(0, 2)), {0, 0}},
        ReadCase{"UnknownCommandCountFour", frame(0x3C, addressRequest(0, 4)), {0, 0, 0, 0}}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(LineProtocol, AddressRequestOfCountZeroIsAcknowledged) {
    start(unpaced());
    // With no data to return, the answer is the single byte 0x90 and not an empty reply with
    // header and checksum, even for an unknown command.
    EXPECT_EQ(client_->exchange(frame(0x77, addressRequest(0, 0)), 1), Bytes{0x90});
}

TEST_F(LineProtocol, WordWriteIsAcknowledgedAndVisibleToObserversAndReads) {
    start(unpaced());
    // The frame of the zero-counter example, then an interpolation of 1024.
    EXPECT_EQ(client_->exchange({0x80, 0x50, 0x04, 0x04, 0x02, 0x00, 0x80, 0x00, 0x5A, 0x01}, 1),
              Bytes{0x90});
    // The data word is (1024 - 1) << 4 = 0x3FF0. Writing uses register byte 0x83, reading uses
    // 0x03: bit 7 marks the write.
    EXPECT_EQ(client_->exchange(frame(0x50, word(0x83, 0x3FF0)), 1), Bytes{0x90});

    const auto last = sim_->lastWrite();
    ASSERT_TRUE(last.has_value());
    // The recorded write keeps the register byte as it was sent, with bit 7 still set, whereas
    // registerValue() below takes the byte used for reading.
    EXPECT_EQ(last->registerByte, 0x83);
    EXPECT_EQ(last->data, 0x3FF0);
    EXPECT_EQ(last->command, 0x50);
    EXPECT_EQ(sim_->writes().size(), 2u);
    EXPECT_EQ(sim_->registerValue(0x03), 0x3FF0);
    EXPECT_EQ(valueOf(readWord(0x03)), 0x3FF0);
}

struct WriteCase {
    const char* name;
    Bytes request;
    uint8_t readBack; // register byte read afterwards
    uint16_t expected;
};

class RegisterWrites : public SimulatorTest, public ::testing::WithParamInterface<WriteCase> {};

// The acknowledge says that the frame arrived, not that the value was kept: the write to the
// read-only version register gets 0x90 too. That is why each row reads the register back over the
// line.
TEST_P(RegisterWrites, StoreWhatTheRegisterKeeps) {
    start(unpaced());
    const WriteCase& c = GetParam();
    EXPECT_EQ(client_->exchange(c.request, 1), Bytes{0x90});
    EXPECT_EQ(valueOf(readWord(c.readBack)), c.expected);
}

// Masks decide what is kept: 0x00F5 & 0x1F = 0x15 for the frequency, 0x123F & 0xFFF0 = 0x1230 for
// the interpolation. Bit 6 of a read byte does not select another register, so 0x44 returns what
// was written through 0x84, and 0x50 what was written through 0x90. The older forms end up in the
// same registers: interpolation value 0x0123 is stored shifted as 0x1230, and the write naming
// 0x52 reads back at 0x50.
INSTANTIATE_TEST_SUITE_P(
    Forms, RegisterWrites,
    ::testing::Values(
        WriteCase{"FrequencyKeepsFiveBits", frame(0x50, word(0x82, 0x00F5)), 0x02, 0x0015},
        WriteCase{"InterpolationKeepsBits4To15", frame(0x50, word(0x83, 0x123F)), 0x03, 0x1230},
        WriteCase{"EngineeringRegisterStoresWord", frame(0x50, word(0x90, 0xBEEF)), 0x50, 0xBEEF},
        WriteCase{"ReadWithBit6AddressesTheSameRegister", frame(0x50, word(0x84, 0x1234)), 0x44, 0x1234},
        WriteCase{"VersionIsReadOnly", frame(0x50, word(0xA0, 0x0999)), 0x20, 0x0415},
        WriteCase{"GenReg0ReadsSmallValue", frame(0x50, word(0x80, 0x0014)), 0x00, 0x0014},
        WriteCase{"ZqbWriteSameRegisterFile", frame(0xA3, word(0x89, 0x0042)), 0x09, 0x0042},
        // WriteInterpReg(0x0123) as the worked example frames it.
        WriteCase{"OlderInterpolationWrite",
                  {0x80, 0x50, 0x06, 0x06, 0x23, 0xF1, 0x02, 0x00, 0x23, 0xF1, 0x06, 0x03},
                  0x03,
                  0x1230},
        // WriteStateFreqReg(3): C1, 03 | 03, C1.
        WriteCase{"OlderFrequencyWrite", frame(0x50, {0xC1, 0x03, 0x02, 0x00, 0x03, 0xC1}), 0x02, 0x0003},
        // WriteRegister(0x5207): register GainX (0x52) gets 7.
        WriteCase{"OlderGenericWrite", frame(0x50, {0x52, 0x07, 0x02, 0x00, 0x07, 0x52}), 0x50, 0x0007}),
    [](const auto& tp) { return std::string(tp.param.name); });

struct IgnoredCase {
    const char* name;
    Bytes bytes;
    bool badFrame; // counted as a bad frame (else as garbage)
};

class IgnoredBytes : public SimulatorTest, public ::testing::WithParamInterface<IgnoredCase> {};

TEST_P(IgnoredBytes, GetNoAnswerAndDoNotBlockTheNextSync) {
    start(unpaced());
    const IgnoredCase& c = GetParam();
    client_->write(c.bytes);
    // Waits for the simulator to have dealt with the bytes, however busy the machine.
    EXPECT_TRUE(sim_->waitFor(
        [&c](const Counters& counters) {
            // Each row waits for its own counter, because a rejected frame and bytes outside a
            // frame are counted separately. An incomplete frame reaches the garbage counter once
            // it has been given up.
            return c.badFrame ? counters.badFrames >= 1 : counters.garbageBytes >= 1;
        },
        milliseconds(5000)));
    // Silence means something only after the wait above; before it, the simulator might simply not
    // have read the bytes yet.
    EXPECT_TRUE(client_->collect(milliseconds(60)).empty());
    EXPECT_EQ(sim_->counters().framesReceived, 0u);
    EXPECT_TRUE(sync());
}

Bytes withChecksumOff(Bytes f) {
    // The last byte is the checksum's high byte, so F9 00 becomes F9 01. The cast lets 0xFF wrap
    // to 0, which is still a wrong value.
    f.back() = static_cast<uint8_t>(f.back() + 1);
    return f;
}

// In the row with length bytes 04 and 05 the checksum 0x00FA is correct for the bytes sent, so the
// unequal lengths are the sole reason to reject it.
INSTANTIATE_TEST_SUITE_P(
    Frames, IgnoredBytes,
    ::testing::Values(IgnoredCase{"ChecksumOffByOne", withChecksumOff(frame(0x51, word(0x20))), true},
                      IgnoredCase{
                          "SecondLengthByteDiffers", {0x80, 0x51, 0x04, 0x05, 0, 0, 0x20, 0, 0xFA, 0}, true},
                      IgnoredCase{"StreamStartWithBadChecksum",
                                  withChecksumOff(streamStart(0x65, {0x65, 0x64, 0x67, 0x26})), true},
                      IgnoredCase{"StopBytesInCommandMode", Bytes(25, 0xA5), false},
                      IgnoredCase{"IncompleteFrame", {0x80, 0x51, 0x04, 0x04, 0x00}, false}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(LineProtocol, FrameWithBadChecksumChangesNothing) {
    start(unpaced());
    client_->write(withChecksumOff(frame(0x50, word(0x83, 0x0030))));
    EXPECT_TRUE(client_->collect(milliseconds(50)).empty());
    EXPECT_FALSE(sim_->lastWrite().has_value());
    // 0xFFF0 is the value from the start, (4096 - 1) << 4; the rejected frame would have made it
    // 0x0030.
    EXPECT_EQ(sim_->registerValue(0x03), 0xFFF0);
}

TEST_F(LineProtocol, AnotherLineSpeedIsSilence) {
    // The second argument is the speed of the client's side; the simulator itself stays at its
    // configured speed.
    start(unpaced(), 9600);
    EXPECT_FALSE(sync());
    EXPECT_TRUE(client_->exchange(frame(0x51, word(0x20)), 8, milliseconds(60)).empty());
    EXPECT_GT(sim_->counters().wrongSpeedBytes, 0u);
    EXPECT_EQ(sim_->clientBaud(), 9600);

    // The same simulator must answer once the speeds agree, without a restart and without being
    // confused by the bytes it received before.
    client_->setBaud(38400);
    EXPECT_TRUE(sync());
}

TEST_F(LineProtocol, SimulatorAt9600AnswersOnlyAt9600) {
    Config config = unpaced();
    config.baud = 9600;
    start(config, 38400);
    EXPECT_FALSE(sync());
    client_->setBaud(9600);
    EXPECT_TRUE(sync());
    EXPECT_EQ(valueOf(readWord(0x20)), 0x0415);
}

TEST_F(LineProtocol, PacedReplyTakesAtLeastTheLineTime) {
    // Uses a plain Config because unpaced() would remove the line time that is measured here.
    Config config;
    config.port = 5;
    config.baud = 9600;
    start(config, 9600);
    // 10 request bytes and 8 reply bytes of 11 bits at 9600 baud: 20.6 ms on the line.
    const auto begin = std::chrono::steady_clock::now();
    const Bytes reply = readWord(0x20);
    const auto took = std::chrono::steady_clock::now() - begin;
    EXPECT_EQ(valueOf(reply), 0x0415);
    // 18 bytes * 11 bits / 9600 baud = 20625 microseconds. There is no upper limit, since a busy
    // machine can only add to the time.
    EXPECT_GE(took, std::chrono::microseconds(18 * 11 * 1'000'000 / 9600));
}

TEST_F(LineProtocol, SyncIsAnsweredOnlyAfterTheSyncGap) {
    Config config = unpaced();
    config.syncGap = std::chrono::milliseconds(15);
    start(config);
    // The clock starts before the byte is written, so the measured time contains the whole gap.
    // The answer cannot come sooner, because a byte following within the gap would make the 0x80
    // the start of a frame.
    const auto begin = std::chrono::steady_clock::now();
    EXPECT_TRUE(sync());
    EXPECT_GE(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(15));
}

TEST_F(LineProtocol, AnAdapterLatencyHoldsBackEveryAnswer) {
    Config config = unpaced();
    config.answerLatency = milliseconds(40);
    start(config);
    // One row for each kind of answer: an acknowledge to a sync, a full reply and an acknowledge
    // to a write.
    const struct {
        const char* name;
        Bytes request;
        std::size_t answerSize;
    } cases[] = {
        {"sync", {0x80}, 1},
        {"register read", frame(0x51, word(0x20)), 8},
        {"register write", frame(0x50, word(0x82, 3)), 1},
    };
    for (const auto& c : cases) {
        const auto begin = std::chrono::steady_clock::now();
        const Bytes answer = client_->exchange(c.request, c.answerSize);
        EXPECT_EQ(answer.size(), c.answerSize) << c.name;
        EXPECT_GE(std::chrono::steady_clock::now() - begin, milliseconds(40)) << c.name;
    }
    // The delay concerns the answer; the write itself must still have reached the register.
    EXPECT_EQ(sim_->registerValue(0x02), 3);
}

} // namespace
} // namespace ze70sim::testing
