/*
 * Replaces the library's table of system calls with functions that share three globals: the
 * current input, the terminal settings and a simulated clock. Poll decides from the input whether
 * a byte is waiting, read then takes a chunk, and writes are accepted whole and dropped. The clock
 * moves only when a poll times out.
 */
#include "fake_line.hpp"

#include "os/system_calls.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <sys/ioctl.h>
#include <vector>

namespace fuzz {
namespace {

constexpr int kFakeFd = 1000;

FuzzedDataProvider* gInput = nullptr;
termios gSettings{};
std::chrono::steady_clock::time_point gNow{};

// Whether the next byte is there now; otherwise the line stays silent for the whole wait.
bool byteWaiting() {
    // The decision itself uses up a byte, so two must remain for one to be left to read. Of the
    // eight outcomes only 0 means silence.
    return gInput->remaining_bytes() > 1 && gInput->ConsumeIntegralInRange<int>(0, 7) != 0;
}

int fakePoll(pollfd* fds, nfds_t count, int timeoutMs) {
    for (nfds_t i = 0; i < count; ++i) {
        fds[i].revents = 0;
    }
    if ((fds[0].events & POLLOUT) != 0) {
        fds[0].revents = POLLOUT;
        return 1;
    }
    if (byteWaiting()) {
        fds[0].revents = POLLIN;
        return 1;
    }
    if (timeoutMs < 0) {
        errno = EIO; // a read without any time limit on a silent line would never end
        return -1;
    }
    // A silent wait takes its whole time-out at once; a poll that finds a byte takes no time.
    gNow += std::chrono::milliseconds{timeoutMs};
    return 0;
}

ssize_t fakeRead(int, void* buffer, std::size_t count) {
    if (count == 0 || gInput->remaining_bytes() == 0) {
        errno = EAGAIN;
        return -1;
    }
    const auto chunk = gInput->ConsumeIntegralInRange<std::size_t>(1, count);
    const std::vector<uint8_t> bytes = gInput->ConsumeBytes<uint8_t>(chunk);
    // Choosing the chunk size can use up the last byte: with one byte left and a count of 10,
    // nothing remains to deliver.
    if (bytes.empty()) {
        errno = EAGAIN;
        return -1;
    }
    std::memcpy(buffer, bytes.data(), bytes.size());
    return static_cast<ssize_t>(bytes.size());
}

ssize_t fakeWrite(int, const void*, std::size_t count) {
    return static_cast<ssize_t>(count);
}

int fakeIoctl(int, unsigned long request, void*) {
    if (request == TIOCMBIS || request == TIOCMBIC) {
        errno = ENOTTY; // no modem lines, as on a pseudo-terminal
        return -1;
    }
    return 0;
}

int fakeTcgetattr(int, termios* attributes) {
    *attributes = gSettings;
    return 0;
}

int fakeTcsetattr(int, int, const termios* attributes) {
    gSettings = *attributes;
    return 0;
}

} // namespace

void installFakeLine(FuzzedDataProvider& input) {
    gInput = &input;
    auto& sys = zecmds::os::systemCalls();
    sys.open = [](const char*, int) { return kFakeFd; };
    sys.close = [](int) { return 0; };
    sys.read = fakeRead;
    sys.write = fakeWrite;
    sys.poll = fakePoll;
    sys.ioctl = fakeIoctl;
    sys.tcgetattr = fakeTcgetattr;
    sys.tcsetattr = fakeTcsetattr;
    sys.tcflush = [](int, int) { return 0; };
    sys.flock = [](int, int) { return 0; };
    sys.now = [] { return gNow; };
    // The settings outlive an input, so the starting speed is set only while they are blank; later
    // inputs keep what tcsetattr stored.
    if (gSettings.c_cflag == 0) {
        cfsetospeed(&gSettings, B38400);
        cfsetispeed(&gSettings, B38400);
    }
}

} // namespace fuzz
