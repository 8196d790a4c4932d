/*
 * Drives a terminal device as a raw serial line and builds the request frames that go over it. The
 * descriptor never blocks: reads wait in poll against a deadline and return what has come by then,
 * while writes repeat until the last byte is accepted. An exchange first drops old input, then
 * writes, then reads, so that a late answer is not taken for the new one. The frame builders share
 * one 16-bit byte sum, appended low byte first.
 */
#include "pty_client.hpp"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <system_error>
#include <termios.h>
#include <unistd.h>

namespace ze70sim::testing {

PtyClient::PtyClient(const std::filesystem::path& port, int baud) {
    // O_NOCTTY keeps the port from becoming the process's controlling terminal, where a hang-up
    // could signal the tests.
    fd_ = ::open(port.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) {
        throw std::system_error(errno, std::generic_category(), "open " + port.string());
    }
    setBaud(baud);
}

PtyClient::~PtyClient() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

void PtyClient::setBaud(int baud) {
    termios t{};
    if (::tcgetattr(fd_, &t) != 0) {
        throw std::system_error(errno, std::generic_category(), "tcgetattr");
    }
    ::cfmakeraw(&t);
    // Has to follow cfmakeraw, which switches parity off. PARENB without PARODD is even parity,
    // and without CSTOPB there is one stop bit.
    t.c_cflag |= CS8 | PARENB | CREAD | CLOCAL;
    t.c_cflag &= ~static_cast<tcflag_t>(PARODD | CSTOPB);
    // Speeds other than 9600 and 19200 select 38400.
    const speed_t speed = baud == 9600 ? B9600 : baud == 19200 ? B19200 : B38400;
    ::cfsetispeed(&t, speed);
    ::cfsetospeed(&t, speed);
    // A pseudo-terminal keeps no parity and answers EINVAL when that was the only change asked for.
    if (::tcsetattr(fd_, TCSANOW, &t) != 0) {
        // Saved first, since the tcgetattr below may overwrite errno. EINVAL is forgiven only if
        // the speed reads back as requested.
        const int error = errno;
        termios applied{};
        if (error != EINVAL || ::tcgetattr(fd_, &applied) != 0 || ::cfgetospeed(&applied) != speed) {
            throw std::system_error(error, std::generic_category(), "tcsetattr");
        }
    }
}

void PtyClient::write(const Bytes& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            // Interrupted, or the terminal's buffer is full: the same bytes are tried again.
            if (errno == EINTR || errno == EAGAIN) {
                continue;
            }
            throw std::system_error(errno, std::generic_category(), "write");
        }
        done += static_cast<std::size_t>(n);
    }
}

Bytes PtyClient::read(std::size_t count, std::chrono::milliseconds timeout) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + timeout;
    Bytes out;
    while (out.size() < count) {
        // The cast drops fractions, so 0.4 ms left becomes 0. The 1 added for poll then makes it
        // wait instead of spinning through the last millisecond.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() < 0) {
            break;
        }
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count()) + 1) <= 0) {
            continue;
        }
        uint8_t buffer[512];
        // Never asks for more than is missing, so bytes beyond `count` stay queued for the next
        // read.
        const std::size_t want = std::min(sizeof buffer, count - out.size());
        const ssize_t n = ::read(fd_, buffer, want);
        if (n > 0) {
            out.insert(out.end(), buffer, buffer + n);
        } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
            break; // hang-up
        }
    }
    return out;
}

void PtyClient::clearInput() {
    ::tcflush(fd_, TCIFLUSH);
}

Bytes PtyClient::exchange(const Bytes& request, std::size_t answerSize, std::chrono::milliseconds timeout) {
    clearInput();
    write(request);
    return read(answerSize, timeout);
}

Bytes PtyClient::collect(std::chrono::milliseconds window) {
    // A count that cannot be reached keeps the read going for the whole window, unless the line
    // hangs up.
    return read(SIZE_MAX, window);
}

uint16_t sum16(const Bytes& bytes) {
    unsigned sum = 0;
    for (const uint8_t b : bytes) {
        sum += b;
    }
    return static_cast<uint16_t>(sum & 0xFFFF);
}

Bytes frame(uint8_t command, const Bytes& payload) {
    // The length is one byte, so a payload may have at most 255. For command 0x51 and payload 00
    // 00 03 00 the frame is 80 51 04 04 00 00 03 00 and the sum DC 00.
    const auto n = static_cast<uint8_t>(payload.size());
    Bytes f{0x80, command, n, n};
    f.insert(f.end(), payload.begin(), payload.end());
    const uint16_t s = sum16(f);
    f.push_back(static_cast<uint8_t>(s & 0xFF));
    f.push_back(static_cast<uint8_t>(s >> 8));
    return f;
}

Bytes word(uint8_t registerByte, uint16_t data) {
    return {static_cast<uint8_t>(data & 0xFF), static_cast<uint8_t>(data >> 8), registerByte, 0};
}

Bytes addressRequest(uint16_t address, uint16_t count) {
    return {static_cast<uint8_t>(address & 0xFF), static_cast<uint8_t>(address >> 8),
            static_cast<uint8_t>(count & 0xFF), static_cast<uint8_t>(count >> 8)};
}

Bytes streamStart(uint8_t command, const Bytes& list) {
    const auto n = static_cast<uint8_t>(list.size());
    // Here the length stands six times and counts towards the sum. Command 0x65 with the list 21
    // sums to 0x10C, sent as 0C 01.
    Bytes f{0x80, command, n, n, n, n, n, n};
    f.insert(f.end(), list.begin(), list.end());
    const uint16_t s = sum16(f);
    f.push_back(static_cast<uint8_t>(s & 0xFF));
    f.push_back(static_cast<uint8_t>(s >> 8));
    return f;
}

std::string hex(const Bytes& bytes) {
    std::string s;
    // Two digits, a space and the terminator; the text therefore ends in a space.
    char buf[4];
    for (const uint8_t b : bytes) {
        std::snprintf(buf, sizeof buf, "%02X ", b);
        s += buf;
    }
    return s;
}

} // namespace ze70sim::testing
