// The DLL under Wine against the native simulated electronics: Wine's COM port stands for the
// simulator's pseudo-terminal, so every call goes through the real Win32 serial calls, Wine's
// serial driver and a Linux terminal device. The simulator runs still at 2.5 signal periods as a
// ZE70x, answering at 38400 baud only (with_simulator.sh starts it).
#include "ze70_registers.hpp"
#include "zecmds.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <windows.h>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int32_t kBaud = 38400;
constexpr int32_t kTimeoutMs = 100;
constexpr uint16_t kZe70xVersion = 0x0421;
constexpr int32_t kStillPosition = 10240; // 2.5 periods of 4096 counts

int32_t simulatorPort() {
    const char* port = std::getenv("ZECMDS_SIM_PORT");
    return port != nullptr ? std::atoi(port) : 5;
}

class SimulatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(OpenPort(port_), 0) << "COM" << port_ << " does not open";
        ASSERT_EQ(ConfigPort(port_, kTimeoutMs, kBaud), 0);
        ASSERT_EQ(DoSynchronize(port_), 1) << "the simulator does not answer";
    }
    void TearDown() override { EXPECT_EQ(ClosePort(port_), 0); }

    // A read of `count` bytes on the configured port: its result, the count and how long it took.
    struct TimedRead {
        int32_t result;
        int32_t got;
        Clock::duration took;
    };
    TimedRead timedRead(int32_t count) {
        uint8_t buffer[16] = {};
        TimedRead r{0, -1, {}};
        const auto start = Clock::now();
        r.result = ReadRs232Data(port_, count, buffer, &r.got);
        r.took = Clock::now() - start;
        return r;
    }

    const int32_t port_ = simulatorPort();
};

TEST_F(SimulatorTest, RegistersAreReadAndWrittenInBothFamilies) {
    uint16_t value = 0;
    ASSERT_EQ(ReadRegisterZE70(port_, ze70::registerWord(ze70::reg::Version), &value), 0);
    EXPECT_EQ(value, kZe70xVersion);
    EXPECT_EQ(ReadVersion(port_), kZe70xVersion) << "the older family's address request";
    EXPECT_EQ(ReadMSPVersion(port_), 0x0210);

    const uint8_t writeIndexAngle = ze70::reg::IndexAngle | ze70::kWriteBit;
    ASSERT_EQ(WriteRegisterZE70(port_, ze70::registerWord(writeIndexAngle, 0x1234)), 0);
    ASSERT_EQ(ReadRegisterZE70(port_, ze70::registerWord(ze70::reg::IndexAngle), &value), 0);
    EXPECT_EQ(value, 0x1234);
    EXPECT_EQ(ReadIndexAngle(port_), 0x1234);
}

TEST_F(SimulatorTest, ThePositionIsReadAsThreeRegisters) {
    int32_t position = -1;
    ASSERT_EQ(ReadShiftedPositionZE70(port_, &position), 0);
    EXPECT_EQ(position, kStillPosition);
}

TEST_F(SimulatorTest, StreamedRecordsArriveUntilTheStopSequence) {
    const auto& list = ze70::kPositionStream;
    const auto n = static_cast<int32_t>(list.size());
    ASSERT_EQ(BeginAsyncZE70(port_, n, list.data()), 0);
    int16_t values[4] = {};
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(ReadAsyncZE70(port_, n, values), 0) << "record " << i;
    }
    // AngleLow, AngleHigh, AngleMid of the still scale: bits 0..11 in 4..15, 28..29, 12..27.
    EXPECT_EQ(static_cast<uint16_t>(values[0]), (kStillPosition & 0xFFF) << 4);
    EXPECT_EQ(values[1], 0);
    EXPECT_EQ(values[2], kStillPosition >> 12);
    EXPECT_EQ(EndAsync(port_, 6), 17);
    std::this_thread::sleep_for(milliseconds{50});
    EXPECT_EQ(DoSynchronize(port_), 1) << "command mode again after the stop";
}

TEST_F(SimulatorTest, TheSpeedSetIsTheSpeedOnTheLine) {
    ASSERT_EQ(ConfigPort(port_, kTimeoutMs, 9600), 0);
    EXPECT_EQ(SendSync(port_), -1) << "the simulator answers at 38400 only";
    int32_t timeout = 0;
    int32_t baud = 0;
    ASSERT_EQ(GetPortConfig(port_, &timeout, &baud), 0);
    EXPECT_EQ(baud, 9600);
    EXPECT_EQ(timeout, kTimeoutMs);
    ASSERT_EQ(ConfigPort(port_, kTimeoutMs, kBaud), 0);
    EXPECT_EQ(DoSynchronize(port_), 1);
}

TEST_F(SimulatorTest, AReadEndsWithTheWholeCountOrAtTheTotalTimeout) {
    for (const int32_t timeoutMs : {50, 200}) {
        ASSERT_EQ(ConfigPort(port_, timeoutMs, kBaud), 0);
        const TimedRead silent = timedRead(8);
        EXPECT_EQ(silent.result, -1) << timeoutMs;
        EXPECT_EQ(silent.got, 0) << timeoutMs;
        // Measured from the start of the call; Wine's timer may round a tick down.
        EXPECT_GE(silent.took, milliseconds{timeoutMs - 20}) << timeoutMs;
        EXPECT_LT(silent.took, milliseconds{timeoutMs + 1000}) << timeoutMs;

        // A sync is answered by one byte: a read of three ends at the time-out with it.
        const uint8_t sync = 0x80;
        ASSERT_EQ(WriteRs232Data(port_, 1, &sync), 1);
        const TimedRead shortRead = timedRead(3);
        EXPECT_EQ(shortRead.result, -1) << timeoutMs;
        EXPECT_EQ(shortRead.got, 1) << timeoutMs;
        EXPECT_GE(shortRead.took, milliseconds{timeoutMs - 20}) << timeoutMs;

        // The whole count ends the read at once.
        ASSERT_EQ(WriteRs232Data(port_, 1, &sync), 1);
        const TimedRead whole = timedRead(1);
        EXPECT_EQ(whole.result, 1) << timeoutMs;
        EXPECT_LT(whole.took, milliseconds{timeoutMs}) << timeoutMs;
    }
}

TEST_F(SimulatorTest, APurgeDiscardsAnAnswerThatArrived) {
    const uint8_t sync = 0x80;
    ASSERT_EQ(WriteRs232Data(port_, 1, &sync), 1);
    std::this_thread::sleep_for(milliseconds{50});
    ASSERT_EQ(PurgeRxTx(port_), 0);
    EXPECT_EQ(timedRead(1).got, 0);
    ASSERT_EQ(WriteRs232Data(port_, 1, &sync), 1);
    std::this_thread::sleep_for(milliseconds{50});
    ASSERT_EQ(ClearRxBuffer(port_), 0);
    EXPECT_EQ(timedRead(1).got, 0);
    EXPECT_EQ(ClearTxBuffer(port_), 0);
}

TEST_F(SimulatorTest, TheLineSettingsReachTheDevice) {
    ZeLineSettings s{};
    ZeTimeouts t{};
    ZePortProperties p{};
    ASSERT_EQ(GetCompleteComConfig(port_, &s, &t, &p), 0);
    EXPECT_EQ(s.BaudRate, static_cast<uint32_t>(kBaud));
    EXPECT_EQ(s.ByteSize, 8);
    EXPECT_EQ(s.StopBits, ONESTOPBIT);
    EXPECT_EQ(s.fOutxCtsFlow, 0u);
    EXPECT_EQ(s.fOutX, 0u);
    EXPECT_EQ(s.fInX, 0u);
    // The parity Wine reports is the terminal's: a pseudo-terminal keeps none (see the log).
    std::printf("line as Wine reports it: %u baud, %u data bits, parity %u, stop bits %u, DTR %u, RTS %u\n",
                s.BaudRate, unsigned{s.ByteSize}, unsigned{s.Parity}, unsigned{s.StopBits}, s.fDtrControl,
                s.fRtsControl);
    EXPECT_EQ(t.ReadTotalTimeoutConstant, static_cast<uint32_t>(kTimeoutMs));
    EXPECT_EQ(t.WriteTotalTimeoutConstant, static_cast<uint32_t>(kTimeoutMs));
    EXPECT_EQ(t.ReadIntervalTimeout, 0u);
    EXPECT_EQ(p.dwServiceMask, static_cast<uint32_t>(SP_SERIALCOMM));
}

TEST_F(SimulatorTest, TheResetLineIsToggledWithoutModemLinesOnTheTerminal) {
    EXPECT_EQ(SystemReset(port_), 0);
    EXPECT_EQ(DoSynchronize(port_), 1);
}

// Wine lets a second opener share a serial device, so the exclusive open is checked against the
// fake system (the share mode handed to CreateFile); here the port is given back on closing.
TEST_F(SimulatorTest, ClosingGivesThePortBack) {
    ASSERT_EQ(ClosePort(port_), 0);
    const std::string name = "\\\\.\\COM" + std::to_string(port_);
    const HANDLE other =
        ::CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE) << "the port is still held";
    EXPECT_NE(::CloseHandle(other), FALSE);
    ASSERT_EQ(OpenPort(port_), 0);
    ASSERT_EQ(ConfigPort(port_, kTimeoutMs, kBaud), 0);
    EXPECT_EQ(DoSynchronize(port_), 1);
}

} // namespace
