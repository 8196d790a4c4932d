/*
 * Creates a pseudo-terminal pair, holds both ends and moves bytes through the master without
 * blocking. open() fills the two descriptors and the slave's path and close() resets all three,
 * while read(), write() and lineSpeed() use the master alone and return 0 when it is closed. A
 * failed set-up is thrown as std::system_error; a failure on an open line shows only as a result
 * of 0.
 */
#include "pty_transport.hpp"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <system_error>
#include <termios.h>
#include <unistd.h>

namespace ze70sim {

namespace {

// Reads errno itself, so it has to follow the failed call directly, with no other call between.
[[noreturn]] void fail(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// 38400 has no case of its own: it takes the default, as does an unlisted speed such as 4800.
speed_t speedCode(int baud) {
    switch (baud) {
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    case 57600:
        return B57600;
    case 115200:
        return B115200;
    default:
        return B38400;
    }
}

// Covers more speeds than speedCode(), because the code is whatever a program set on the slave; 0
// marks a speed outside the table.
int baudOf(speed_t code) {
    switch (code) {
    case B1200:
        return 1200;
    case B2400:
        return 2400;
    case B4800:
        return 4800;
    case B9600:
        return 9600;
    case B19200:
        return 19200;
    case B38400:
        return 38400;
    case B57600:
        return 57600;
    case B115200:
        return 115200;
    default:
        return 0;
    }
}

} // namespace

PtyTransport::~PtyTransport() {
    close();
}

void PtyTransport::open(int baud) {
    // A second open() would otherwise overwrite, and so leak, the descriptors of the first.
    close();
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (master_ < 0) {
        fail("posix_openpt");
    }
    char name[PATH_MAX] = {};
    if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0 || ::ptsname_r(master_, name, sizeof name) != 0) {
        // close() may change errno, so the cause is saved before the half-open pair is released.
        const int e = errno;
        close();
        throw std::system_error(e, std::generic_category(), "pseudo-terminal set-up");
    }
    slave_ = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (slave_ < 0) {
        const int e = errno;
        close();
        throw std::system_error(e, std::generic_category(), "open pseudo-terminal slave");
    }
    // Raw 8E1 at the electronics' speed, so nothing is echoed before a program configures the port.
    termios t{};
    if (::tcgetattr(slave_, &t) == 0) {
        ::cfmakeraw(&t);
        // These flags have to follow cfmakeraw(), which clears PARENB. Parity enabled with PARODD
        // off is even parity.
        t.c_cflag |= CS8 | PARENB | CREAD | CLOCAL;
        t.c_cflag &= ~static_cast<tcflag_t>(PARODD | CSTOPB);
        ::cfsetispeed(&t, speedCode(baud));
        ::cfsetospeed(&t, speedCode(baud));
        ::tcsetattr(slave_, TCSANOW, &t);
    }
    slavePath_ = name;
}

void PtyTransport::close() {
    if (slave_ >= 0) {
        ::close(slave_);
        slave_ = -1;
    }
    if (master_ >= 0) {
        ::close(master_);
        master_ = -1;
    }
    slavePath_.clear();
}

int PtyTransport::lineSpeed() const {
    termios t{};
    if (master_ < 0 || ::tcgetattr(master_, &t) != 0) {
        return 0;
    }
    return baudOf(::cfgetospeed(&t));
}

std::size_t PtyTransport::read(std::span<uint8_t> buffer) {
    if (master_ < 0) {
        return 0;
    }
    for (;;) {
        const ssize_t n = ::read(master_, buffer.data(), buffer.size());
        if (n > 0) {
            return static_cast<std::size_t>(n);
        }
        // A signal only interrupted the call, so it is repeated; an empty line (EAGAIN) ends with
        // 0 below.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        return 0;
    }
}

std::size_t PtyTransport::write(std::span<const uint8_t> bytes) {
    if (master_ < 0 || bytes.empty()) {
        return 0;
    }
    for (;;) {
        const ssize_t n = ::write(master_, bytes.data(), bytes.size());
        // A short count is passed on as it is, so the caller can tell how many bytes were not
        // taken.
        if (n >= 0) {
            return static_cast<std::size_t>(n);
        }
        if (errno != EINTR) {
            return 0;
        }
    }
}

} // namespace ze70sim
