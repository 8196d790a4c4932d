// Failures the hardware rarely shows, injected through the system-call table: interrupted and
// short transfers, failed writes, reads and line changes.
#include "support/line_fixture.hpp"
#include "support/system_call_override.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <sys/ioctl.h>

namespace {

using namespace zecmds_test;

// Counters shared with the injected calls (plain functions, no captures).
std::atomic<int> gInterruptions{0};
std::atomic<int> gCalls{0};
// Number of the call that fails; 0 matches none, because the count is raised before it is
// compared.
std::atomic<int> gFailAt{0};

// The test is on the count before the increment, so the first, third and fifth calls fail and
// those between reach the real read. A caller that retries gets through on its next try.
ssize_t readInterruptedEveryOtherCall(int fd, void* buffer, std::size_t count) {
    if (gCalls++ % 2 == 0) {
        ++gInterruptions;
        errno = EINTR;
        return -1;
    }
    return SystemCallOverride::real().read(fd, buffer, count);
}

int pollInterruptedEveryOtherCall(pollfd* fds, nfds_t count, int timeoutMs) {
    if (gCalls++ % 2 == 0) {
        ++gInterruptions;
        errno = EINTR;
        return -1;
    }
    return SystemCallOverride::real().poll(fds, count, timeoutMs);
}

// A count of zero stays zero, so the replacement never asks for more than the caller did.
ssize_t readOneByteAtATime(int fd, void* buffer, std::size_t count) {
    ++gCalls;
    return SystemCallOverride::real().read(fd, buffer, count > 0 ? 1 : 0);
}

ssize_t writeOneByteAtATime(int fd, const void* buffer, std::size_t count) {
    ++gCalls;
    return SystemCallOverride::real().write(fd, buffer, count > 0 ? 1 : 0);
}

ssize_t writeFailing(int, const void*, std::size_t) {
    errno = EIO;
    return -1;
}

// Fails the gFailAt-th write call (counting from 1), passes the others through.
ssize_t writeFailingAtCall(int fd, const void* buffer, std::size_t count) {
    if (++gCalls == gFailAt) {
        errno = EIO;
        return -1;
    }
    return SystemCallOverride::real().write(fd, buffer, count);
}

// EAGAIN says the device cannot take bytes now, not that it is broken, so a caller that keeps
// trying has to end by its own time limit.
ssize_t writeNeverReady(int, const void*, std::size_t) {
    errno = EAGAIN;
    return -1;
}

ssize_t readFailing(int, void*, std::size_t) {
    errno = EIO;
    return -1;
}

int tcsetattrFailingAtCall(int fd, int when, const termios* attributes) {
    if (++gCalls == gFailAt) {
        errno = EIO;
        return -1;
    }
    return SystemCallOverride::real().tcsetattr(fd, when, attributes);
}

// Only setting and clearing modem lines fails; other requests reach the device. EIO stands for a
// real fault, not for a terminal that lacks such lines.
int modemLinesBroken(int fd, unsigned long request, void* argument) {
    if (request == TIOCMBIS || request == TIOCMBIC) {
        errno = EIO;
        return -1;
    }
    return SystemCallOverride::real().ioctl(fd, request, argument);
}

// A reader thread that is off the processor for 120 ms after every chunk of four bytes it takes
// (a busy machine): the port's clock moves by the stalls alone, so a late peer costs no time-out.
std::atomic<int> gStalledMs{0};

// The start is taken once per process, so setting gStalledMs back to 0 also turns this clock back
// to that moment.
std::chrono::steady_clock::time_point clockWithStalls() {
    static const auto start = SystemCallOverride::real().now();
    return start + std::chrono::milliseconds(gStalledMs.load());
}

// The stall is added after the real read, so the bytes are already taken when the clock jumps.
ssize_t readInChunksThenStall(int fd, void* buffer, std::size_t count) {
    const ssize_t n = SystemCallOverride::real().read(fd, buffer, std::min<std::size_t>(count, 4));
    gStalledMs += 120;
    return n;
}

// The descriptor is really closed before the failure is reported, so the test leaks none.
int closeFailing(int fd) {
    SystemCallOverride::real().close(fd);
    errno = EIO;
    return -1;
}

class SystemCallSeamTest : public LineFixture {
protected:
    // The counters are globals that outlive a test. They are zeroed after the base has opened and
    // configured the port, so each test counts from its own first call.
    void SetUp() override {
        LineFixture::SetUp();
        gInterruptions = 0;
        gCalls = 0;
        gFailAt = 0;
        gStalledMs = 0;
    }

    // Gives the register's value on success and the library's non-zero result otherwise, so one
    // comparison checks both. The data bytes 21 04 are low byte first, hence 0x0421.
    int32_t readVersionRegister() {
        uint16_t value = 0;
        int32_t result = 9;
        exchange({{frame(0x51, hex("00 00 20 00")), dataReply(hex("21 04"))}},
                 [&] { result = ReadRegisterZE70(kPort, 0x200000, &value); });
        return result == 0 ? value : result;
    }

    // Destroyed only after TearDown, so the ClosePort there still runs through whatever a test has
    // put in the table.
    SystemCallOverride seam_;
};

TEST_F(SystemCallSeamTest, InterruptedReadsAreRetried) {
    seam_.calls().read = readInterruptedEveryOtherCall;
    EXPECT_EQ(readVersionRegister(), 0x0421);
    // Shows that the replacement was really used; without it the test could pass on undisturbed
    // calls.
    EXPECT_GT(gInterruptions.load(), 0);
}

TEST_F(SystemCallSeamTest, InterruptedPollsAreRetried) {
    seam_.calls().poll = pollInterruptedEveryOtherCall;
    EXPECT_EQ(readVersionRegister(), 0x0421);
    EXPECT_GT(gInterruptions.load(), 0);
}

TEST_F(SystemCallSeamTest, ShortTransfersAreCompleted) {
    seam_.calls().read = readOneByteAtATime;
    seam_.calls().write = writeOneByteAtATime;
    EXPECT_EQ(readVersionRegister(), 0x0421);
    // The request is ten bytes (four of header, four of payload, two of checksum) and the reply
    // eight (90, three fillers, two of data, two of checksum).
    EXPECT_GE(gCalls.load(), 10 + 8) << "one call per byte";

    // The one-byte replacements are still in place, so this record is pieced together too; its
    // words travel as 07 00 08 00.
    peer_.send(hex("00 FF FF") + words({7, 8}));
    int16_t values[2] = {};
    ASSERT_EQ(ReadAsyncZE70(kPort, 2, values), 0);
    EXPECT_EQ(values[0], 7);
    EXPECT_EQ(values[1], 8);
}

TEST_F(SystemCallSeamTest, AnAnswerThatCameWhileTheReaderStalledIsTakenAfterTheDeadline) {
    useShortTimeout(); // 50 ms: every stall outlasts it
    seam_.calls().read = readInChunksThenStall;
    seam_.calls().now = clockWithStalls;
    EXPECT_EQ(readVersionRegister(), 0x0421) << "the rest of the reply was already there";
    // Eight reply bytes make two chunks of four, and each adds 120 ms: the first already puts the
    // clock past the 50 ms limit.
    EXPECT_GE(gStalledMs.load(), 2 * 120) << "the reply came in two chunks";

    // Past the deadline the port is looked at once more, not waited on.
    gStalledMs = 0;
    peer_.send(hex("01 02 03 04 05 06 07 08 09"));
    uint8_t buffer[12] = {};
    int32_t got = 0;
    EXPECT_EQ(ReadRs232Data(kPort, 12, buffer, &got), -1);
    // Nine bytes wait and twelve are asked for: four are read, the clock jumps to 120 ms, one last
    // look takes four more, and the ninth byte stays behind. The call reports -1 but still counts
    // the eight.
    EXPECT_EQ(got, 8) << "one chunk before the deadline, one after it";
}

TEST_F(SystemCallSeamTest, AFailedWriteMeansTheRequestWasNotWritten) {
    seam_.calls().write = writeFailing;
    // Recognisable starting values, checked after the loop: a request that was not written must
    // leave the caller's variables alone.
    uint16_t value = 0xBEEF;
    int32_t position = 77;
    const uint8_t list[] = {0x21};
    const std::vector<std::pair<const char*, std::function<int32_t()>>> minusTwo{
        {"ReadRegisterZE70", [&] { return ReadRegisterZE70(kPort, 0x210000, &value); }},
        {"ReadRegister", [&] { return ReadRegister(kPort, 0x4000, &value); }},
        {"WriteRegisterZE70", [] { return WriteRegisterZE70(kPort, 0x830010); }},
        {"WriteRegister", [] { return WriteRegister(kPort, 1); }},
        {"ReadStatus", [] { return ReadStatus(kPort); }},
        {"SendSync", [] { return SendSync(kPort); }},
        {"ReadMSPVersion", [] { return ReadMSPVersion(kPort); }},
        {"ReadValueZQB", [] { return ReadValueZQB(kPort, 0x60, 2); }},
        {"BeginAsyncZE70", [&] { return BeginAsyncZE70(kPort, 1, list); }},
        {"BeginLissMode", [] { return BeginLissMode(kPort); }},
        {"WriteEpotValues", [] { return WriteEpotValues(kPort, 1); }},
        {"FlashEpot", [] { return FlashEpot(kPort); }},
        {"ReadPosition", [&] { return ReadPosition(kPort, &position); }},
        {"ReadShiftedPosition", [&] { return ReadShiftedPosition(kPort, &position); }},
    };
    for (const auto& [name, call] : minusTwo) {
        EXPECT_EQ(call(), -2) << name;
    }
    EXPECT_EQ(value, 0xBEEF);
    EXPECT_EQ(position, 77);
    // The index window reads report 0 instead.
    EXPECT_EQ(ReadPositiveIndexWindow(kPort), 0);
    EXPECT_EQ(ReadNegativeIndexWindow(kPort), 0);
    // Exports without a -2 in their results.
    EXPECT_EQ(ReadShiftedPositionZE70(kPort, &position), -1);
    EXPECT_EQ(EndAsync(kPort, 4), -1);
    EXPECT_EQ(EndLissMode(kPort), -1);
    EXPECT_EQ(SoftwareSystemReset(kPort), -1);
    EXPECT_EQ(SoftwareReset_M(kPort), -1);
    EXPECT_EQ(WriteRs232Data(kPort, 1, list), -1);
    // This export reports the failed write as 0, not as a negative number.
    EXPECT_EQ(SyncAndWrite(kPort, 1, 0x830010), 0);
}

TEST_F(SystemCallSeamTest, OlderPositionReadsReportALaterUnwrittenRequest) {
    // Writes: request 0x0800, sync, request 0x0700 (fails).
    seam_.calls().write = writeFailingAtCall;
    gFailAt = 3;
    int32_t position = 77;
    int32_t result = 9;
    exchange({{addressRead(0x0800), dataReply(hex("01 00"))}, {kSync, kAck}},
             [&] { result = ReadPosition(kPort, &position); });
    EXPECT_EQ(result, -2);
    // The first register had been answered by then, yet no half-built position reaches the caller.
    EXPECT_EQ(position, 77);
}

TEST_F(SystemCallSeamTest, AFailedReadCall) {
    seam_.calls().read = readFailing;
    // Bytes lie ready, so the failure comes from the read call itself and not from a time-out on a
    // silent line.
    peer_.send(hex("90 90 90 90 90 90 90 90 90 90"));
    uint16_t value = 0;
    uint8_t buffer[2] = {};
    int32_t got = 9;
    // SendSync gives -2 for a failed read as well as for a failed write, while the register calls
    // below tell the two apart.
    EXPECT_EQ(SendSync(kPort), -2);
    EXPECT_EQ(ReadRegisterZE70(kPort, 0x210000, &value), -1);
    EXPECT_EQ(WriteRegisterZE70(kPort, 0x830010), -1);
    EXPECT_EQ(ReadRs232Data(kPort, 2, buffer, &got), -1);
    EXPECT_EQ(got, 0);
}

TEST_F(SystemCallSeamTest, AWriteThatNeverGetsThroughEndsAtTheWriteTimeout) {
    useShortTimeout();
    seam_.calls().write = writeNeverReady;
    const uint8_t bytes[3] = {1, 2, 3};
    const auto start = std::chrono::steady_clock::now();
    // The result is 0 because no byte went out; a write that fails with EIO gives -1 instead.
    EXPECT_EQ(WriteRs232Data(kPort, 3, bytes), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds{5});
}

TEST_F(SystemCallSeamTest, SystemResetReportsWhichLineChangeFailed) {
    seam_.calls().tcsetattr = tcsetattrFailingAtCall;
    for (const int32_t failing : {1, 2, 3}) {
        // Counting restarts for each round, so gFailAt picks the first, second or third tcsetattr
        // of that one reset; a failure in the second gives -2.
        gCalls = 0;
        gFailAt = failing;
        EXPECT_EQ(SystemReset(kPort), -failing);
    }
}

TEST_F(SystemCallSeamTest, ModemLinesAreOnlyOptionalWhenTheDeviceHasNone) {
    // Installed after SetUp has configured the port, so only the calls from here on meet the
    // broken lines.
    seam_.calls().ioctl = modemLinesBroken;
    EXPECT_EQ(ConfigPort(kPort, 100, 38400), -1);
    EXPECT_EQ(SystemReset(kPort), -1);
}

TEST_F(SystemCallSeamTest, AFailedCloseStillEmptiesTheEntry) {
    seam_.calls().close = closeFailing;
    EXPECT_EQ(ClosePort(kPort), -1);
    // The failing close is still installed, so 0 shows that the entry was emptied the first time
    // and nothing is left to close.
    EXPECT_EQ(ClosePort(kPort), 0);
    seam_.calls().close = SystemCallOverride::real().close;
    EXPECT_EQ(OpenPort(kPort), 0);
}

} // namespace
