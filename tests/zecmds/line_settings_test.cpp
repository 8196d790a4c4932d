// Line settings, time-outs, purges and raw transfers, checked on the pseudo-terminal itself.
#include "support/line_fixture.hpp"
#include "support/system_call_override.hpp"

#include <chrono>
#include <termios.h>

namespace {

using namespace zecmds_test;
using Clock = std::chrono::steady_clock;

// The settings the library last handed to the device.
termios gRequested{};

// Keeps a copy and passes the call on, so a test can check both what was asked for and what the
// device made of it. A later call overwrites the copy.
int recordingTcsetattr(int fd, int when, const termios* attributes) {
    gRequested = *attributes;
    return SystemCallOverride::real().tcsetattr(fd, when, attributes);
}

class LineSettingsTest : public LineFixture {
protected:
    void SetUp() override {
        // Must come before the base SetUp, which opens the port: the settings made by that open
        // would otherwise go unrecorded.
        seam_.calls().tcsetattr = recordingTcsetattr;
        LineFixture::SetUp();
    }

    // Read through the peer's own descriptor. Terminal settings belong to the device and not to a
    // descriptor, so this shows what the library set.
    termios slaveSettings() const {
        termios t{};
        EXPECT_EQ(::tcgetattr(peer_.slaveFd(), &t), 0);
        return t;
    }

    SystemCallOverride seam_;
};

// A pseudo-terminal fixes its own character format at 8 bits without parity, so the parity the
// library asks for shows only in the request.
void expectEvenParityRequested(const termios& t) {
    EXPECT_NE(t.c_cflag & PARENB, 0u) << "even parity is generated";
    // With PARENB set, a clear PARODD means even parity. CMSPAR must be off too, since it would
    // fix the parity bit at one value.
    EXPECT_EQ(t.c_cflag & PARODD, 0u);
    EXPECT_EQ(t.c_cflag & CMSPAR, 0u);
}

// Applied to the request and to the device alike, so the parity bit is left to
// expectEvenParityRequested.
void expectRaw8E1(const termios& t) {
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(t.c_cflag & CSTOPB, 0u) << "one stop bit";
    EXPECT_EQ(t.c_cflag & CRTSCTS, 0u) << "no hardware flow control";
    // Compared with the whole mask, because both are needed: CLOCAL ignores the modem lines and
    // CREAD lets bytes in. A non-zero test would pass with one of them.
    EXPECT_EQ(t.c_cflag & (CLOCAL | CREAD), static_cast<tcflag_t>(CLOCAL | CREAD));
    EXPECT_EQ(t.c_iflag & INPCK, 0u) << "received parity is ignored";
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF | IXANY), 0u) << "no software flow control";
    // Each of these would alter or act on binary data: ICRNL turns 0D into 0A, and ISTRIP turns FF
    // into 7F.
    EXPECT_EQ(t.c_iflag & (ICRNL | INLCR | IGNCR | ISTRIP | PARMRK | BRKINT), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    // ICANON would hold bytes back until a line end, and ECHO would send the peer its own bytes.
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ECHONL | ISIG | IEXTEN), 0u);
}

TEST_F(LineSettingsTest, ConfigPortSetsRaw8E1WithoutFlowControlAtTheGivenSpeed) {
    ASSERT_EQ(ConfigPort(kPort, 200, 9600), 0);
    expectRaw8E1(gRequested);
    expectEvenParityRequested(gRequested);
    const termios t = slaveSettings();
    expectRaw8E1(t);
    EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B9600));
    EXPECT_EQ(cfgetispeed(&t), static_cast<speed_t>(B9600));

    ZeLineSettings s{};
    ZeTimeouts to{};
    ZePortProperties p{};
    ASSERT_EQ(GetCompleteComConfig(kPort, &s, &to, &p), 0);
    EXPECT_EQ(s.BaudRate, 9600u);
    EXPECT_EQ(s.fDtrControl, 0u);
    EXPECT_EQ(s.fRtsControl, 1u);
    // Received parity is not checked, in line with INPCK being off, although even parity is
    // requested for the line.
    EXPECT_EQ(s.fParity, 0u);
    EXPECT_EQ(s.fBinary, 1u);
    // The single time-out of ConfigPort becomes the constant part for reads and writes. The
    // interval and per-byte parts stay zero, so the limit is 200 ms whatever the length.
    EXPECT_EQ(to.ReadIntervalTimeout, 0u);
    EXPECT_EQ(to.ReadTotalTimeoutMultiplier, 0u);
    EXPECT_EQ(to.ReadTotalTimeoutConstant, 200u);
    EXPECT_EQ(to.WriteTotalTimeoutMultiplier, 0u);
    EXPECT_EQ(to.WriteTotalTimeoutConstant, 200u);
}

TEST_F(LineSettingsTest, AFreshlyOpenedPortIsAlreadyRaw) {
    ClosePort(kPort);
    // Spoils the closed terminal through the peer's descriptor, so raw settings found afterwards
    // can only come from the new open.
    termios cooked = slaveSettings();
    cooked.c_lflag |= ICANON | ECHO;
    ASSERT_EQ(::tcsetattr(peer_.slaveFd(), TCSANOW, &cooked), 0);
    // Clears what SetUp recorded; otherwise the old request would satisfy the checks below even if
    // the open set nothing.
    gRequested = termios{};
    ASSERT_EQ(OpenPort(kPort), 0);
    expectRaw8E1(gRequested);
    expectEvenParityRequested(gRequested);
    expectRaw8E1(slaveSettings());
}

TEST_F(LineSettingsTest, GetPortConfigReportsTimeoutAndBaud) {
    ASSERT_EQ(ConfigPort(kPort, 75, 115200), 0);
    int32_t timeout = 0;
    int32_t baud = 0;
    ASSERT_EQ(GetPortConfig(kPort, &timeout, &baud), 0);
    EXPECT_EQ(timeout, 75);
    EXPECT_EQ(baud, 115200);
    EXPECT_EQ(GetPortConfig(kPort, nullptr, &baud), -1);
    // The neighbouring port was not opened here, and asking about it fails in the same way as a
    // null pointer.
    EXPECT_EQ(GetPortConfig(kPort + 1, &timeout, &baud), -1);
}

TEST_F(LineSettingsTest, AnUnsupportedBaudRateIsRefusedAndChangesNothing) {
    for (const int32_t baud : {12345, 0, -9600}) {
        EXPECT_EQ(ConfigPort(kPort, 99, baud), -1) << baud;
    }
    int32_t timeout = 0;
    int32_t baud = 0;
    ASSERT_EQ(GetPortConfig(kPort, &timeout, &baud), 0);
    // Still the fixture's value: 99 here would mean that the time-out was stored before the speed
    // was refused.
    EXPECT_EQ(timeout, kAnswerTimeoutMs);
    EXPECT_EQ(baud, kBaud);
}

TEST_F(LineSettingsTest, SetCompleteComConfigForces8E1AndKeepsTheRest) {
    ZeLineSettings asked{};
    asked.BaudRate = 57600;
    asked.fBinary = 1;
    asked.fDtrControl = 1;
    asked.fRtsControl = 0;
    asked.fTXContinueOnXoff = 1;
    asked.fErrorChar = 1;
    asked.wReserved = 7;
    asked.XonLim = 100;
    asked.XoffLim = 200;
    // Size, parity and stop bits all contradict the line format on purpose.
    asked.ByteSize = 7;
    asked.Parity = 1;   // odd
    asked.StopBits = 2; // two
    asked.XonChar = 0x21;
    asked.XoffChar = 0x22;
    asked.ErrorChar = 0x3F;
    asked.EofChar = 0x1A;
    asked.EvtChar = 0x0D;
    // In order: interval, read multiplier, read constant, write multiplier, write constant. The
    // values all differ, so a swapped pair shows when they are read back.
    const ZeTimeouts timeouts{10, 2, 30, 4, 50};
    ASSERT_EQ(SetCompleteComConfig(kPort, asked, timeouts, 4096, 2048), 0);
    expectRaw8E1(gRequested);
    expectEvenParityRequested(gRequested);

    const termios t = slaveSettings();
    expectRaw8E1(t);
    EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B57600));

    ZeLineSettings s{};
    ZeTimeouts to{};
    ZePortProperties p{};
    ASSERT_EQ(GetCompleteComConfig(kPort, &s, &to, &p), 0);
    // Asked for as 7, 1 and 2, these come back as 8, 2 and 0, the codes for eight bits, even
    // parity and one stop bit. The reserved 7 comes back as 0.
    EXPECT_EQ(s.ByteSize, 8);
    EXPECT_EQ(s.Parity, 2);
    EXPECT_EQ(s.StopBits, 0);
    EXPECT_EQ(s.wReserved, 0);
    EXPECT_EQ(s.BaudRate, 57600u);
    EXPECT_EQ(s.fDtrControl, 1u);
    EXPECT_EQ(s.fRtsControl, 0u);
    EXPECT_EQ(s.fErrorChar, 1u);
    EXPECT_EQ(s.XonLim, 100);
    EXPECT_EQ(s.XoffLim, 200);
    EXPECT_EQ(s.XonChar, 0x21);
    EXPECT_EQ(s.XoffChar, 0x22);
    EXPECT_EQ(s.ErrorChar, 0x3F);
    EXPECT_EQ(s.EofChar, 0x1A);
    EXPECT_EQ(s.EvtChar, 0x0D);
    EXPECT_EQ(to.ReadIntervalTimeout, 10u);
    EXPECT_EQ(to.ReadTotalTimeoutMultiplier, 2u);
    EXPECT_EQ(to.ReadTotalTimeoutConstant, 30u);
    EXPECT_EQ(to.WriteTotalTimeoutMultiplier, 4u);
    EXPECT_EQ(to.WriteTotalTimeoutConstant, 50u);
    EXPECT_EQ(p.dwCurrentRxQueue, 4096u);
    EXPECT_EQ(p.dwCurrentTxQueue, 2048u);
    EXPECT_GE(p.dwMaxBaud, 115200u);
    EXPECT_NE(p.dwSettableParams, 0u);
}

TEST_F(LineSettingsTest, SetCompleteComConfigReportsWhichStepFailed) {
    ZeLineSettings s{};
    ZeTimeouts to{};
    ZePortProperties p{};
    ASSERT_EQ(GetCompleteComConfig(kPort, &s, &to, &p), 0);
    // A valid copy with one wrong value, so the result can be put down to the speed alone.
    ZeLineSettings badBaud = s;
    badBaud.BaudRate = 1234;
    EXPECT_EQ(SetCompleteComConfig(kPort, badBaud, to, 0, 0), -1);
    // The negative queue size has its own code, -3; a bad speed or an unopened port gives -1.
    EXPECT_EQ(SetCompleteComConfig(kPort, s, to, -1, 0), -3);
    EXPECT_EQ(SetCompleteComConfig(kPort + 1, s, to, 0, 0), -1);
    EXPECT_EQ(GetCompleteComConfig(kPort + 1, &s, &to, &p), -1);
    // The reading side numbers its failures likewise: -2 for the time-outs, -3 for the properties.
    EXPECT_EQ(GetCompleteComConfig(kPort, &s, nullptr, &p), -2);
    EXPECT_EQ(GetCompleteComConfig(kPort, &s, &to, nullptr), -3);
}

TEST_F(LineSettingsTest, ReadRs232DataReturnsOneForAFullRead) {
    peer_.send(hex("01 02 03 04 05"));
    uint8_t buffer[5] = {};
    // Starts at a value no read here reports, so a count left unwritten shows.
    int32_t got = -1;
    EXPECT_EQ(ReadRs232Data(kPort, 5, buffer, &got), 1);
    EXPECT_EQ(got, 5);
    EXPECT_EQ(toHex(Bytes(buffer, buffer + 5)), "01 02 03 04 05");
    // Asking for nothing counts as a full read and succeeds though no byte is waiting.
    EXPECT_EQ(ReadRs232Data(kPort, 0, buffer, &got), 1);
    EXPECT_EQ(got, 0);
    EXPECT_EQ(ReadRs232Data(kPort, -1, buffer, &got), -1);
}

TEST_F(LineSettingsTest, ASilentLineEndsAReadAfterTheTimeoutWithNothing) {
    ASSERT_EQ(ConfigPort(kPort, 50, 38400), 0);
    uint8_t buffer[8] = {};
    int32_t got = -1;
    const auto start = Clock::now();
    EXPECT_EQ(ReadRs232Data(kPort, 8, buffer, &got), -1);
    const auto elapsed = Clock::now() - start;
    EXPECT_EQ(got, 0);
    // The lower bound matters as much as the upper: a read that gave up early would miss a slow
    // answer.
    EXPECT_GE(elapsed, std::chrono::milliseconds{50});
    EXPECT_LT(elapsed, std::chrono::seconds{5}); // only a bound against hangs
}

TEST_F(LineSettingsTest, AReadReturnsWhatCameBeforeTheTimeout) {
    useShortTimeout();
    peer_.send(hex("AA BB"));
    uint8_t buffer[8] = {};
    int32_t got = -1;
    // A partial read returns -1 like an empty one; only the count tells that two bytes arrived.
    EXPECT_EQ(ReadRs232Data(kPort, 8, buffer, &got), -1);
    EXPECT_EQ(got, 2);
}

TEST_F(LineSettingsTest, IntervalAndImmediateTimeoutsEndReadsWithoutATotal) {
    ZeLineSettings s{};
    ZeTimeouts to{};
    ZePortProperties p{};
    ASSERT_EQ(GetCompleteComConfig(kPort, &s, &to, &p), 0);
    uint8_t buffer[16] = {};
    int32_t got = -1;

    // Only an interval limit: the read ends once the bytes stop coming.
    ASSERT_EQ(SetCompleteComConfig(kPort, s, ZeTimeouts{30, 0, 0, 0, 0}, 0, 0), 0);
    peer_.send(hex("01 02 03"));
    // Sixteen bytes are asked for and three come. Both totals are zero, so only the 30 ms gap
    // after the last byte can end this read.
    EXPECT_EQ(ReadRs232Data(kPort, 16, buffer, &got), -1);
    EXPECT_EQ(got, 3);

    // Interval "infinite" with no totals: whatever has arrived, at once.
    ASSERT_EQ(SetCompleteComConfig(kPort, s, ZeTimeouts{0xFFFFFFFF, 0, 0, 0, 0}, 0, 0), 0);
    EXPECT_EQ(ReadRs232Data(kPort, 16, buffer, &got), -1);
    EXPECT_EQ(got, 0);
    peer_.send(hex("04 05"));
    // The next read does not wait, so the bytes need time to arrive before it starts.
    peer_.drain(20);
    EXPECT_EQ(ReadRs232Data(kPort, 16, buffer, &got), -1);
    EXPECT_EQ(got, 2);

    // Waiting for the first byte only.
    ASSERT_EQ(SetCompleteComConfig(kPort, s, ZeTimeouts{0xFFFFFFFF, 0xFFFFFFFF, 5000, 0, 0}, 0, 0), 0);
    peer_.send(hex("06"));
    // The total constant is 5000 ms, so a read that waited it out for the missing fifteen bytes
    // would exceed the four seconds allowed below.
    const auto start = Clock::now();
    EXPECT_EQ(ReadRs232Data(kPort, 16, buffer, &got), -1);
    EXPECT_EQ(got, 1);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds{4}); // did not wait for the total
}

TEST_F(LineSettingsTest, WritesReachThePeer) {
    const Bytes bytes = hex("10 20 30");
    // A write returns the number of bytes, whereas a full ReadRs232Data returns 1 and gives its
    // count separately.
    EXPECT_EQ(WriteRs232Data(kPort, 3, bytes.data()), 3);
    EXPECT_EQ(toHex(peer_.drain()), "10 20 30");
    // With a length of zero the pointer may be null.
    EXPECT_EQ(WriteRs232Data(kPort, 0, nullptr), 0);
    EXPECT_EQ(WriteRs232Data(kPort, -1, bytes.data()), -1);
    EXPECT_EQ(WriteRs232Data(kPort + 1, 3, bytes.data()), -1);
}

TEST_F(LineSettingsTest, PurgesDiscardWhatWaits) {
    useShortTimeout();
    uint8_t buffer[4] = {};
    int32_t got = -1;
    // Both functions take a port and return a status, so one loop can check that each empties the
    // receiving side.
    for (const auto purge : {&ClearRxBuffer, &PurgeRxTx}) {
        peer_.send(hex("01 02 03"));
        // The bytes must have arrived before the purge; later ones would survive it and be read
        // below.
        peer_.drain(20);
        EXPECT_EQ(purge(kPort), 0);
        EXPECT_EQ(ReadRs232Data(kPort, 4, buffer, &got), -1);
        EXPECT_EQ(got, 0);
    }
    EXPECT_EQ(ClearTxBuffer(kPort), 0);
    EXPECT_EQ(ClearRxBuffer(kPort + 1), -1);
    EXPECT_EQ(ClearTxBuffer(kPort + 1), -1);
    EXPECT_EQ(PurgeRxTx(kPort + 1), -1);
}

} // namespace
