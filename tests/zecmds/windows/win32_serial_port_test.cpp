// The Win32 serial layer against the fake system behind its call table: the names and modes it
// opens ports with, the line settings, time-outs, queue sizes and purges it hands to the system,
// one system call per transfer, and every failure the system can report, as the exports report it.
#include "support/fake_com_system.hpp"
#include "support/line_fixture.hpp"

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace zecmds_test;
constexpr int32_t kPort = LineFixture::kPort;

FakeComSystem& fake() {
    return fakeComSystem();
}

// The fixed line every configuration applies, whatever the port had before.
void expectLibraryLine(const DCB& d) {
    EXPECT_EQ(d.DCBlength, sizeof(DCB));
    EXPECT_EQ(d.ByteSize, 8);
    EXPECT_EQ(d.Parity, EVENPARITY);
    EXPECT_EQ(d.StopBits, ONESTOPBIT);
    // Windows serial ports work in binary mode alone, so this flag has to be set whatever the port
    // had before.
    EXPECT_EQ(d.fBinary, 1u);
    EXPECT_EQ(d.fParity, 0u) << "received parity is not checked";
    EXPECT_EQ(d.fOutxCtsFlow, 0u);
    EXPECT_EQ(d.fOutxDsrFlow, 0u);
    EXPECT_EQ(d.fDsrSensitivity, 0u);
    EXPECT_EQ(d.fOutX, 0u);
    EXPECT_EQ(d.fInX, 0u);
    EXPECT_EQ(d.fNull, 0u);
    EXPECT_EQ(d.fAbortOnError, 0u);
    EXPECT_EQ(d.fDtrControl, static_cast<DWORD>(DTR_CONTROL_DISABLE));
    EXPECT_EQ(d.fRtsControl, static_cast<DWORD>(RTS_CONTROL_ENABLE));
    EXPECT_EQ(d.wReserved, 0);
}

// A port as another program left it: everything the library's line changes set otherwise, and
// the fields it keeps set to values of their own.
void leftByAnotherProgram(DCB& d) {
    // The first group differs from what expectLibraryLine demands, so a field the library forgot
    // to set makes that check fail. DTR and RTS get the handshake mode, which is neither the on
    // nor the off the library uses.
    d.BaudRate = CBR_19200;
    d.ByteSize = 7;
    d.Parity = ODDPARITY;
    d.StopBits = TWOSTOPBITS;
    d.fParity = TRUE;
    d.fOutxCtsFlow = TRUE;
    d.fOutxDsrFlow = TRUE;
    d.fDsrSensitivity = TRUE;
    d.fOutX = TRUE;
    d.fInX = TRUE;
    d.fNull = TRUE;
    d.fAbortOnError = TRUE;
    d.fDtrControl = DTR_CONTROL_HANDSHAKE;
    d.fRtsControl = RTS_CONTROL_HANDSHAKE;
    d.wReserved = 5;
    // From here on come the fields the library must hand back unchanged. Their values are neither
    // zero nor those of driverDefaults (77 against 2048 for XonLim, 0x21 against 0x11 for
    // XonChar), so both clearing and resetting them would be noticed.
    d.fTXContinueOnXoff = TRUE;
    d.fErrorChar = TRUE;
    d.XonLim = 77;
    d.XoffLim = 88;
    d.XonChar = 0x21;
    d.XoffChar = 0x22;
    d.ErrorChar = 0x3F;
    d.EofChar = 0x1A;
    d.EvtChar = 0x0D;
}

// The counterpart of the second group in leftByAnotherProgram; the numbers in both must stay the
// same. The speed is left out, because an open keeps it while ConfigPort replaces it, so the tests
// check it themselves.
void expectKeptFromAnotherProgram(const DCB& d) {
    EXPECT_EQ(d.fTXContinueOnXoff, 1u);
    EXPECT_EQ(d.fErrorChar, 1u);
    EXPECT_EQ(d.XonLim, 77);
    EXPECT_EQ(d.XoffLim, 88);
    EXPECT_EQ(d.XonChar, 0x21);
    EXPECT_EQ(d.XoffChar, 0x22);
    EXPECT_EQ(d.ErrorChar, 0x3F);
    EXPECT_EQ(d.EofChar, 0x1A);
    EXPECT_EQ(d.EvtChar, 0x0D);
}

// Ports opened through the exports, on lines published under their system names.
class Win32OpenTest : public ::testing::Test {
protected:
    // The peer's path is its line's name in the fake system, which gives the number needed to look
    // at the line's record.
    void SetUp() override { line_ = fake().lineNamed(peer_.slavePath()); }
    void TearDown() override {
        // Cleared first, so a failure a test left armed cannot hit the closes below. The ports are
        // closed here while peer_ still exists, as its destructor removes the line.
        fake().clearFailures();
        for (const int32_t port : {1, kPort, 10, 256}) {
            ClosePort(port);
        }
    }

    ScopedConfigHome names_;
    PtyPeer peer_;
    int line_ = 0;
};

TEST_F(Win32OpenTest, PortsAreOpenedByTheirDeviceNamesForExclusiveSynchronousUse) {
    const std::vector<std::pair<int32_t, std::string>> cases{
        {1, "\\\\.\\COM1"}, {10, "\\\\.\\COM10"}, {256, "\\\\.\\COM256"}};
    for (const auto& [port, name] : cases) {
        names_.publish(port, peer_.slavePath());
        ASSERT_EQ(OpenPort(port), 0) << name;
        const OpenCall call = fake().opens().back();
        EXPECT_EQ(call.name, name);
        EXPECT_EQ(call.access, static_cast<DWORD>(GENERIC_READ | GENERIC_WRITE)) << name;
        EXPECT_EQ(call.shareMode, 0u) << "no sharing: " << name;
        EXPECT_FALSE(call.securityAttributes) << name;
        EXPECT_EQ(call.disposition, static_cast<DWORD>(OPEN_EXISTING)) << name;
        EXPECT_EQ(call.flags, 0u) << "synchronous transfers: " << name;
        EXPECT_FALSE(call.templateFile) << name;
        // The three names lead to the same line and a line has one user at a time, so the next
        // round could not open it without this close.
        EXPECT_EQ(ClosePort(port), 0) << name;
        EXPECT_FALSE(fake().record(line_).open) << name;
    }
}

TEST_F(Win32OpenTest, NumbersOutOfRangeReachNoDevice) {
    const int before = fake().calls(Win32Call::CreateFile);
    // The values just outside 1 to 256, and a negative one. The unchanged CreateFile count shows
    // they are refused before the system is asked.
    for (const int32_t port : {0, 257, -1}) {
        EXPECT_EQ(OpenPort(port), -1) << port;
    }
    EXPECT_EQ(fake().calls(Win32Call::CreateFile), before);
}

TEST_F(Win32OpenTest, AnOpenPortIsNotOpenedAgain) {
    names_.publish(kPort, peer_.slavePath());
    ASSERT_EQ(OpenPort(kPort), 0);
    const int before = fake().calls(Win32Call::CreateFile);
    // Success has to come from the library's own entry: a second CreateFile would find the line in
    // use and be refused.
    EXPECT_EQ(OpenPort(kPort), 0);
    EXPECT_EQ(fake().calls(Win32Call::CreateFile), before);
}

TEST_F(Win32OpenTest, AFreshlyOpenedPortHasTheLibraryLineAtTheSpeedItHad) {
    // Changed before the open, so the library meets these settings when it first reads the port's
    // state.
    fake().change(line_, [](LineRecord& r) {
        leftByAnotherProgram(r.state);
        r.timeouts = COMMTIMEOUTS{}; // reads that would wait for ever
    });
    names_.publish(kPort, peer_.slavePath());
    ASSERT_EQ(OpenPort(kPort), 0);
    const LineRecord r = fake().record(line_);
    // One SetCommState for the whole open: the fixed line is merged into the settings read, not
    // applied in several steps.
    ASSERT_EQ(r.statesSet.size(), 1u);
    expectLibraryLine(r.statesSet[0]);
    expectKeptFromAnotherProgram(r.statesSet[0]);
    // No speed has been configured yet, so the 19200 baud found on the port stay. The time-outs do
    // not: the endless waits become 1000 ms for reads and for writes.
    EXPECT_EQ(r.statesSet[0].BaudRate, static_cast<DWORD>(CBR_19200));
    EXPECT_EQ(r.timeouts.ReadIntervalTimeout, 0u);
    EXPECT_EQ(r.timeouts.ReadTotalTimeoutMultiplier, 0u);
    EXPECT_EQ(r.timeouts.ReadTotalTimeoutConstant, 1000u);
    EXPECT_EQ(r.timeouts.WriteTotalTimeoutMultiplier, 0u);
    EXPECT_EQ(r.timeouts.WriteTotalTimeoutConstant, 1000u);
}

TEST_F(Win32OpenTest, AnOpenThatFailsLeavesNoHandleAndCanBeTriedAgain) {
    names_.publish(kPort, peer_.slavePath());
    // The four system calls an open depends on. Each failure is armed for the next call of its
    // kind and used up in its own round, so the last open meets none. A handle left open in one
    // round would make the later opens fail as busy.
    for (const Win32Call failing : {Win32Call::CreateFile, Win32Call::GetCommState, Win32Call::SetCommState,
                                    Win32Call::SetCommTimeouts}) {
        fake().failAt(failing, 1);
        EXPECT_EQ(OpenPort(kPort), -1) << static_cast<int>(failing);
        EXPECT_FALSE(fake().record(line_).open) << "the handle was closed: " << static_cast<int>(failing);
        // SendSync serves as a probe: its -2 shows that the failed open left no entry behind the
        // number.
        EXPECT_EQ(SendSync(kPort), -2) << "no port behind the number: " << static_cast<int>(failing);
    }
    EXPECT_EQ(OpenPort(kPort), 0);
}

TEST_F(Win32OpenTest, AMissingOrBusyDeviceIsRefused) {
    EXPECT_EQ(OpenPort(kPort), -1) << "no such device";
    names_.publish(kPort, peer_.slavePath());
    names_.publish(kPort + 1, peer_.slavePath()); // the same device under a second number
    ASSERT_EQ(OpenPort(kPort), 0);
    // Refused by the system and not by the library, which has no entry for this number: both names
    // lead to one line, and that is in use.
    EXPECT_EQ(OpenPort(kPort + 1), -1);
    EXPECT_EQ(ClosePort(kPort), 0);
    EXPECT_EQ(OpenPort(kPort + 1), 0);
    EXPECT_EQ(ClosePort(kPort + 1), 0);
}

// A port opened and configured at 38400 baud with time-outs of a second.
class Win32LineTest : public LineFixture {
protected:
    void SetUp() override {
        LineFixture::SetUp();
        line_ = fake().lineNamed(peer_.slavePath());
    }
    void TearDown() override {
        // Cleared before the fixture ends the test, so an armed failure does not reach calls made
        // while it does.
        fake().clearFailures();
        LineFixture::TearDown();
    }

    LineRecord record() const { return fake().record(line_); }
    // Returns a copy, since the record it comes from ends with this function. Without any
    // SetCommState the result is a zeroed DCB, so expectLibraryLine reports a plain mismatch in
    // DCBlength.
    DCB lastStateSet() const {
        const LineRecord r = record();
        return r.statesSet.empty() ? DCB{} : r.statesSet.back();
    }

    int line_ = 0;
};

TEST_F(Win32LineTest, ConfigPortAppliesTheFixedLineAndTimeoutsAndKeepsTheRest) {
    // Changed behind the library's back after the port was configured. The kept fields can pass
    // only if ConfigPort reads the current state instead of using settings it remembers.
    fake().change(line_, [](LineRecord& r) { leftByAnotherProgram(r.state); });
    ASSERT_EQ(ConfigPort(kPort, 200, 9600), 0);
    const DCB d = lastStateSet();
    expectLibraryLine(d);
    expectKeptFromAnotherProgram(d);
    EXPECT_EQ(d.BaudRate, 9600u);
    const COMMTIMEOUTS t = record().timeouts;
    EXPECT_EQ(t.ReadIntervalTimeout, 0u);
    // With both multipliers at 0 the limit does not grow with the count: a transfer of 1 byte and
    // one of 100 both get 200 ms.
    EXPECT_EQ(t.ReadTotalTimeoutMultiplier, 0u);
    EXPECT_EQ(t.ReadTotalTimeoutConstant, 200u);
    EXPECT_EQ(t.WriteTotalTimeoutMultiplier, 0u);
    EXPECT_EQ(t.WriteTotalTimeoutConstant, 200u);

    int32_t timeout = 0;
    int32_t baud = 0;
    ASSERT_EQ(GetPortConfig(kPort, &timeout, &baud), 0);
    EXPECT_EQ(timeout, 200);
    EXPECT_EQ(baud, 9600);
}

TEST_F(Win32LineTest, ConfigPortFailsWhenTheSystemRefusesTheSettingsOrTheTimeouts) {
    // The settings go first and the time-outs second. A refusal of the first ends the call, so the
    // time-outs in force stay; a refusal of the second comes after the new settings were accepted.
    fake().failAt(Win32Call::SetCommState, 1);
    const int timeoutsBefore = fake().calls(Win32Call::SetCommTimeouts);
    EXPECT_EQ(ConfigPort(kPort, 200, 9600), -1);
    EXPECT_EQ(fake().calls(Win32Call::SetCommTimeouts), timeoutsBefore) << "stopped at the settings";
    fake().failAt(Win32Call::SetCommTimeouts, 1);
    EXPECT_EQ(ConfigPort(kPort, 200, 9600), -1);
    // Reading the current settings first may fail: the fixed line is applied all the same.
    fake().failAt(Win32Call::GetCommState, 1);
    EXPECT_EQ(ConfigPort(kPort, 300, 19200), 0);
    // Only the fixed line and the speed are checked here. With the current settings unread there
    // is nothing from which the other fields could be kept.
    expectLibraryLine(lastStateSet());
    EXPECT_EQ(lastStateSet().BaudRate, 19200u);
    fake().failAt(Win32Call::GetCommState, 1);
    int32_t timeout = 0;
    int32_t baud = 0;
    EXPECT_EQ(GetPortConfig(kPort, &timeout, &baud), -1);
    fake().failAt(Win32Call::GetCommTimeouts, 1);
    EXPECT_EQ(GetPortConfig(kPort, &timeout, &baud), -1);
}

// Asks for 7 data bits, odd parity, two stop bits and a reserved value of 7, all of which must
// come out as 8E1 and 0. Every other field has to pass through, even fParity, which ConfigPort
// would switch off.
TEST_F(Win32LineTest, SetCompleteComConfigForces8E1AndHandsTheSystemEverythingElse) {
    ZeLineSettings asked{};
    asked.BaudRate = 57600;
    asked.fBinary = 1;
    asked.fParity = 1;
    asked.fOutxCtsFlow = 1;
    asked.fDtrControl = 2;
    asked.fRtsControl = 3;
    asked.fTXContinueOnXoff = 1;
    asked.fErrorChar = 1;
    asked.wReserved = 7;
    asked.XonLim = 100;
    asked.XoffLim = 200;
    asked.ByteSize = 7;
    asked.Parity = ODDPARITY;
    asked.StopBits = TWOSTOPBITS;
    asked.XonChar = 0x21;
    asked.XoffChar = 0x22;
    asked.ErrorChar = 0x3F;
    asked.EofChar = 0x1A;
    asked.EvtChar = 0x0D;
    // The five time-outs all differ, and so do the queue sizes (receive first, then transmit), so
    // two swapped fields cannot pass unnoticed.
    ASSERT_EQ(SetCompleteComConfig(kPort, asked, ZeTimeouts{10, 2, 30, 4, 50}, 4096, 2048), 0);

    const DCB d = lastStateSet();
    EXPECT_EQ(d.DCBlength, sizeof(DCB));
    EXPECT_EQ(d.BaudRate, 57600u);
    EXPECT_EQ(d.ByteSize, 8);
    EXPECT_EQ(d.Parity, EVENPARITY);
    EXPECT_EQ(d.StopBits, ONESTOPBIT);
    EXPECT_EQ(d.wReserved, 0);
    EXPECT_EQ(d.fBinary, 1u);
    EXPECT_EQ(d.fParity, 1u);
    EXPECT_EQ(d.fOutxCtsFlow, 1u);
    EXPECT_EQ(d.fOutxDsrFlow, 0u);
    EXPECT_EQ(d.fDtrControl, static_cast<DWORD>(DTR_CONTROL_HANDSHAKE));
    EXPECT_EQ(d.fRtsControl, static_cast<DWORD>(RTS_CONTROL_TOGGLE));
    EXPECT_EQ(d.fTXContinueOnXoff, 1u);
    EXPECT_EQ(d.fErrorChar, 1u);
    EXPECT_EQ(d.XonLim, 100);
    EXPECT_EQ(d.XoffLim, 200);
    EXPECT_EQ(d.XonChar, 0x21);
    EXPECT_EQ(d.XoffChar, 0x22);
    EXPECT_EQ(d.ErrorChar, 0x3F);
    EXPECT_EQ(d.EofChar, 0x1A);
    EXPECT_EQ(d.EvtChar, 0x0D);

    const LineRecord r = record();
    EXPECT_EQ(r.timeouts.ReadIntervalTimeout, 10u);
    EXPECT_EQ(r.timeouts.ReadTotalTimeoutMultiplier, 2u);
    EXPECT_EQ(r.timeouts.ReadTotalTimeoutConstant, 30u);
    EXPECT_EQ(r.timeouts.WriteTotalTimeoutMultiplier, 4u);
    EXPECT_EQ(r.timeouts.WriteTotalTimeoutConstant, 50u);
    ASSERT_FALSE(r.queueSizesSet.empty());
    EXPECT_EQ(r.queueSizesSet.back(), (std::pair<DWORD, DWORD>{4096, 2048}));
}

TEST_F(Win32LineTest, SetCompleteComConfigReportsWhichStepTheSystemRefused) {
    const ZeLineSettings s{};
    const ZeTimeouts t{0, 0, 100, 0, 100};
    // In the order of the steps: a result of -2 means the settings were already accepted, and -3
    // that the time-outs were too.
    const std::vector<std::pair<Win32Call, int32_t>> cases{
        {Win32Call::SetCommState, -1}, {Win32Call::SetCommTimeouts, -2}, {Win32Call::SetupComm, -3}};
    for (const auto& [failing, result] : cases) {
        fake().failAt(failing, 1);
        EXPECT_EQ(SetCompleteComConfig(kPort, s, t, 0, 0), result) << static_cast<int>(failing);
    }
    const int setupsBefore = fake().calls(Win32Call::SetupComm);
    // As a DWORD, -1 would become 4294967295, so the sign has to be checked before the conversion.
    // The result is the same -3 as for a refusal by the system.
    EXPECT_EQ(SetCompleteComConfig(kPort, s, t, -1, 0), -3);
    EXPECT_EQ(SetCompleteComConfig(kPort, s, t, 0, -1), -3);
    EXPECT_EQ(fake().calls(Win32Call::SetupComm), setupsBefore) << "negative sizes never reach the system";
}

TEST_F(Win32LineTest, GetCompleteComConfigReportsTheSystemsRecords) {
    // Values placed straight into the record, each distinct within its group, so the test shows
    // where every reported field comes from.
    fake().change(line_, [](LineRecord& r) {
        leftByAnotherProgram(r.state);
        r.timeouts = COMMTIMEOUTS{1, 2, 3, 4, 5};
        r.properties.dwMaxTxQueue = 111;
        r.properties.dwMaxRxQueue = 222;
        r.properties.dwCurrentTxQueue = 333;
        r.properties.dwCurrentRxQueue = 444;
    });
    ZeLineSettings s{};
    ZeTimeouts t{};
    ZePortProperties p{};
    ASSERT_EQ(GetCompleteComConfig(kPort, &s, &t, &p), 0);
    EXPECT_EQ(s.BaudRate, static_cast<uint32_t>(CBR_19200));
    // The report is not adjusted to the library's line: 7 data bits, odd parity and a reserved
    // value of 5 come back as the system holds them, although setting would turn them into 8E1 and
    // 0.
    EXPECT_EQ(s.ByteSize, 7);
    EXPECT_EQ(s.Parity, ODDPARITY);
    EXPECT_EQ(s.StopBits, TWOSTOPBITS);
    EXPECT_EQ(s.fDtrControl, static_cast<uint32_t>(DTR_CONTROL_HANDSHAKE));
    EXPECT_EQ(s.fRtsControl, static_cast<uint32_t>(RTS_CONTROL_HANDSHAKE));
    EXPECT_EQ(s.fOutX, 1u);
    EXPECT_EQ(s.fNull, 1u);
    EXPECT_EQ(s.wReserved, 5);
    EXPECT_EQ(s.XonLim, 77);
    EXPECT_EQ(s.EvtChar, 0x0D);
    EXPECT_EQ(t.ReadIntervalTimeout, 1u);
    EXPECT_EQ(t.ReadTotalTimeoutMultiplier, 2u);
    EXPECT_EQ(t.ReadTotalTimeoutConstant, 3u);
    EXPECT_EQ(t.WriteTotalTimeoutMultiplier, 4u);
    EXPECT_EQ(t.WriteTotalTimeoutConstant, 5u);
    EXPECT_EQ(p.wPacketLength, sizeof(COMMPROP));
    EXPECT_EQ(p.wPacketVersion, 2);
    EXPECT_EQ(p.dwServiceMask, static_cast<uint32_t>(SP_SERIALCOMM));
    EXPECT_EQ(p.dwMaxTxQueue, 111u);
    EXPECT_EQ(p.dwMaxRxQueue, 222u);
    EXPECT_EQ(p.dwMaxBaud, static_cast<uint32_t>(BAUD_115200)) << "the system's own baud flag";
    EXPECT_EQ(p.dwProvSubType, static_cast<uint32_t>(PST_RS232));
    // All the SP_ flags up to 0x40 except SP_RLSD, which is 0x40 itself. That leaves 0x3F, the six
    // flags serialProperties sets.
    EXPECT_EQ(p.dwSettableParams, 0x7Fu & ~0x40u);
    EXPECT_EQ(p.dwSettableBaud,
              static_cast<uint32_t>(BAUD_9600 | BAUD_19200 | BAUD_38400 | BAUD_57600 | BAUD_115200));
    EXPECT_EQ(p.wSettableData, DATABITS_8);
    EXPECT_EQ(p.wSettableStopParity, STOPBITS_10 | PARITY_NONE | PARITY_EVEN);
    EXPECT_EQ(p.dwCurrentTxQueue, 333u);
    EXPECT_EQ(p.dwCurrentRxQueue, 444u);

    const std::vector<std::pair<Win32Call, int32_t>> cases{
        {Win32Call::GetCommState, -1}, {Win32Call::GetCommTimeouts, -2}, {Win32Call::GetCommProperties, -3}};
    for (const auto& [failing, result] : cases) {
        // Each failure is used up by its own round, and the calls before it in the order succeed,
        // so the result names the record that could not be read.
        fake().failAt(failing, 1);
        EXPECT_EQ(GetCompleteComConfig(kPort, &s, &t, &p), result) << static_cast<int>(failing);
    }
}

TEST_F(Win32LineTest, PurgesHandTheSystemTheirFlagsAndDiscardWhatWaits) {
    const std::vector<std::pair<int32_t (*)(int32_t), DWORD>> cases{
        {&ClearRxBuffer, PURGE_RXCLEAR},
        {&ClearTxBuffer, PURGE_TXCLEAR},
        {&PurgeRxTx, PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR}};
    for (const auto& [purge, flags] : cases) {
        ASSERT_EQ(purge(kPort), 0) << flags;
        EXPECT_EQ(record().purges.back(), flags);
        // The refused purge on the open port uses up the failure, so the -1 for the next number
        // comes from its having no open port.
        fake().failAt(Win32Call::PurgeComm, 1);
        EXPECT_EQ(purge(kPort), -1) << flags;
        EXPECT_EQ(purge(kPort + 1), -1) << "not open: " << flags;
    }
    // The read below finds an empty queue and waits its whole time-out, so a short one keeps the
    // test quick. That got goes from -1 to 0 shows the count is written even when the read fails.
    useShortTimeout();
    peer_.send(hex("01 02 03"));
    ASSERT_EQ(ClearRxBuffer(kPort), 0);
    uint8_t buffer[3] = {};
    int32_t got = -1;
    EXPECT_EQ(ReadRs232Data(kPort, 3, buffer, &got), -1);
    EXPECT_EQ(got, 0);
}

TEST_F(Win32LineTest, EachTransferIsOneSystemCall) {
    peer_.send(hex("01 02 03 04 05"));
    uint8_t buffer[8] = {};
    int32_t got = -1;
    // Counts are compared with a value taken just before: the fake system is shared by the whole
    // program and its counters are not reset between tests.
    int reads = fake().calls(Win32Call::ReadFile);
    EXPECT_EQ(ReadRs232Data(kPort, 5, buffer, &got), 1);
    EXPECT_EQ(got, 5);
    EXPECT_EQ(toHex(Bytes(buffer, buffer + 5)), "01 02 03 04 05");
    EXPECT_EQ(fake().calls(Win32Call::ReadFile), reads + 1);
    // The full count goes into the one call, not a byte at a time.
    EXPECT_EQ(record().lastReadCount, 5u);

    // A short count means the port's time-out ended the call: it is not called again.
    useShortTimeout();
    peer_.send(hex("06 07"));
    reads = fake().calls(Win32Call::ReadFile);
    // The result is -1 because 2 of 8 bytes arrived, yet got and the buffer still hand over those
    // 2.
    EXPECT_EQ(ReadRs232Data(kPort, 8, buffer, &got), -1);
    EXPECT_EQ(got, 2);
    EXPECT_EQ(fake().calls(Win32Call::ReadFile), reads + 1);

    const Bytes bytes = hex("10 20 30");
    const int writes = fake().calls(Win32Call::WriteFile);
    EXPECT_EQ(WriteRs232Data(kPort, 3, bytes.data()), 3);
    EXPECT_EQ(fake().calls(Win32Call::WriteFile), writes + 1);
    EXPECT_EQ(toHex(peer_.drain()), "10 20 30");

    // Nothing to transfer: no call at all.
    EXPECT_EQ(ReadRs232Data(kPort, 0, buffer, &got), 1);
    EXPECT_EQ(WriteRs232Data(kPort, 0, nullptr), 0);
    EXPECT_EQ(fake().calls(Win32Call::WriteFile), writes + 1);
}

TEST_F(Win32LineTest, AWriteEndedByItsTimeoutReportsWhatWasWritten) {
    fake().limitWrites(line_, 2);
    const Bytes bytes = hex("10 20 30 40");
    // A short write is reported by its count and is neither an error nor continued. A second
    // attempt would have brought 30 40 to the peer as well.
    EXPECT_EQ(WriteRs232Data(kPort, 4, bytes.data()), 2);
    EXPECT_EQ(toHex(peer_.drain()), "10 20");
}

TEST_F(Win32LineTest, FailedTransfersAreReportedAsTheirExportsSay) {
    fake().failAlways(Win32Call::WriteFile);
    uint16_t value = 0xBEEF;
    const uint8_t list[] = {0x21};
    // Exports that send a request first and share the result -2 when it cannot be written. The raw
    // write and EndAsync, checked after the loop, report -1 instead.
    const std::vector<std::pair<const char*, std::function<int32_t()>>> notWritten{
        {"SendSync", [] { return SendSync(kPort); }},
        {"ReadRegisterZE70", [&] { return ReadRegisterZE70(kPort, 0x210000, &value); }},
        {"WriteRegister", [] { return WriteRegister(kPort, 1); }},
        {"BeginAsyncZE70", [&] { return BeginAsyncZE70(kPort, 1, list); }},
    };
    for (const auto& [name, call] : notWritten) {
        EXPECT_EQ(call(), -2) << name;
    }
    // The value passed in is untouched, as no answer was read into it.
    EXPECT_EQ(value, 0xBEEF);
    EXPECT_EQ(WriteRs232Data(kPort, 1, list), -1);
    EXPECT_EQ(EndAsync(kPort, 4), -1);
    fake().clearFailures();

    fake().failAlways(Win32Call::ReadFile);
    // Bytes are waiting, so the failures that follow cannot be put down to a silent peer: the fake
    // refuses the read before it looks at the queue.
    peer_.send(hex("90 90 90 90 90 90 90 90 90 90"));
    uint8_t buffer[2] = {};
    int32_t got = 9;
    EXPECT_EQ(SendSync(kPort), -2);
    // The request went out this time and reading its answer failed, hence -1 where a failed write
    // gave -2. SendSync reports -2 in both cases.
    EXPECT_EQ(ReadRegisterZE70(kPort, 0x210000, &value), -1);
    EXPECT_EQ(ReadRs232Data(kPort, 2, buffer, &got), -1);
    EXPECT_EQ(got, 0);
    int16_t values[2] = {};
    EXPECT_EQ(ReadAsyncZE70(kPort, 2, values), -1);
}

TEST_F(Win32LineTest, SystemResetTogglesDtrWithRtsOnAndReportsWhichChangeFailed) {
    // The record already holds the settings applied when the port was set up, so the reset's own
    // three are found from this position on.
    const std::size_t before = record().statesSet.size();
    ASSERT_EQ(SystemReset(kPort), 0);
    const LineRecord r = record();
    ASSERT_EQ(r.statesSet.size(), before + 3);
    const DWORD dtr[] = {DTR_CONTROL_DISABLE, DTR_CONTROL_ENABLE, DTR_CONTROL_DISABLE};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(r.statesSet[before + i].fDtrControl, dtr[i]) << i;
        EXPECT_EQ(r.statesSet[before + i].fRtsControl, static_cast<DWORD>(RTS_CONTROL_ENABLE)) << i;
    }
    for (const int32_t failing : {1, 2, 3}) {
        fake().failAt(Win32Call::SetCommState, failing);
        // The result is the negative number of the refused change: with failing at 2, DTR off is
        // accepted, DTR on is refused and the reset returns -2. failAt counts from the moment it
        // is set, so the rounds do not disturb each other.
        EXPECT_EQ(SystemReset(kPort), -failing);
    }
}

TEST_F(Win32LineTest, AFailedCloseStillEmptiesTheEntry) {
    fake().failAt(Win32Call::CloseHandle, 1);
    // The failure is reported, but the handle must be forgotten all the same: the system may give
    // its value to another object, which a second close would then hit.
    EXPECT_EQ(ClosePort(kPort), -1);
    EXPECT_FALSE(record().open);
    const int closes = fake().calls(Win32Call::CloseHandle);
    EXPECT_EQ(ClosePort(kPort), 0);
    EXPECT_EQ(fake().calls(Win32Call::CloseHandle), closes) << "nothing left to close";
    // Opening again works because the entry is empty and the fake freed the line despite the
    // reported failure.
    EXPECT_EQ(OpenPort(kPort), 0);
}

} // namespace
