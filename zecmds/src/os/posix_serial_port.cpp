/*
 * Drives a serial line through termios and enforces the time-outs itself with poll. openSerialPort
 * opens, locks and configures a descriptor, then hands it to a PosixSerialPort, which owns it
 * until close(). Line settings are translated to termios and also kept as a record, because the
 * device cannot report all of them. Time-outs are only stored; each read or write turns them into
 * deadlines when it starts. After close() the descriptor is -1, and settings calls and transfers
 * then return false.
 */
#include "os/posix_serial_port.hpp"

#include "os/baud_rates.hpp"
#include "os/low_latency.hpp"
#include "os/read_plan.hpp"
#include "os/system_calls.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>

namespace zecmds::os {
namespace {

using Clock = std::chrono::steady_clock;

// Settings of a freshly opened port until its caller configures it.
constexpr uint32_t kOpenTimeoutMs = 1000;
constexpr uint32_t kDefaultBaud = 9600;

// Port properties, coded as the record's callers expect them.
constexpr uint32_t kServiceSerial = 0x00000001;
constexpr uint32_t kSubTypeRs232 = 0x00000001;
constexpr uint32_t kCapRtsCts = 0x0002;
constexpr uint32_t kCapParityCheck = 0x0008;
constexpr uint32_t kCapXonXoff = 0x0010;
constexpr uint32_t kCapSetXChar = 0x0020;
constexpr uint32_t kCapTotalTimeouts = 0x0040;
constexpr uint32_t kCapIntervalTimeouts = 0x0080;
constexpr uint32_t kSettableParity = 0x0001;
constexpr uint32_t kSettableBaud = 0x0002;
constexpr uint32_t kSettableDataBits = 0x0004;
constexpr uint32_t kSettableStopBits = 0x0008;
constexpr uint32_t kSettableHandshaking = 0x0010;
constexpr uint32_t kSettableParityCheck = 0x0020;
// Baud-rate flags of the standard rates termios offers (75 .. 115200), plus "any other rate".
constexpr uint32_t kBaudFlags = 0x00000001 | 0x00000002 | 0x00000008 | 0x00000010 | 0x00000020 | 0x00000040 |
                                0x00000080 | 0x00000100 | 0x00000200 | 0x00000800 | 0x00002000 | 0x00004000 |
                                0x00020000 | 0x00040000 | 0x10000000;
constexpr uint16_t kDataBits5To8 = 0x000F;
constexpr uint16_t kStopOneTwoAllParities = 0x0001 | 0x0004 | 0x0100 | 0x0200 | 0x0400 | 0x0800 | 0x1000;

// Parity codes of the line-settings record.
constexpr uint8_t kParityOdd = 1;
constexpr uint8_t kParityEven = 2;
constexpr uint8_t kParityMark = 3;
constexpr uint8_t kParitySpace = 4;
constexpr uint8_t kOneStopBit = 0;
constexpr uint8_t kTwoStopBits = 2;
constexpr uint32_t kLineHandshake = 2;

// The errors by which a driver says it does not know a request; others, such as EIO, remain
// failures.
bool unsupportedByDevice(int error) {
    return error == ENOTTY || error == EINVAL;
}

tcflag_t characterSizeFlag(uint8_t byteSize) {
    switch (byteSize) {
    case 5:
        return CS5;
    case 6:
        return CS6;
    case 7:
        return CS7;
    default:
        return CS8;
    }
}

// Runs before the device is changed. Stop-bit code 1 (one and a half) is refused because termios
// has no flag for it.
bool isValid(const ZeLineSettings& s) {
    return s.ByteSize >= 5 && s.ByteSize <= 8 && s.Parity <= kParitySpace &&
           (s.StopBits == kOneStopBit || s.StopBits == kTwoStopBits) && s.fDtrControl <= 2 &&
           s.fRtsControl <= 3;
}

// Raw bytes in both directions: no echo, no translation, no signals, no flow control unless asked.
void applyTo(termios& t, const ZeLineSettings& s, speed_t speed) {
    // Clear first, set afterwards: flags left by an earlier user of the device would otherwise
    // survive into this configuration.
    t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON |
                                        IXOFF | IXANY | INPCK | IGNPAR | IUCLC | IMAXBEL);
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    // CLOCAL ignores the carrier line, so a cable without it still works; CREAD enables the
    // receiver.
    t.c_cflag |= static_cast<tcflag_t>(CLOCAL | CREAD) | characterSizeFlag(s.ByteSize);
    switch (s.Parity) {
    case kParityOdd:
        t.c_cflag |= PARENB | PARODD;
        break;
    case kParityEven:
        t.c_cflag |= PARENB;
        break;
    case kParityMark:
        // With CMSPAR the parity bit is constant: 1 when PARODD is set as here, 0 without it as in
        // the space case.
        t.c_cflag |= PARENB | PARODD | CMSPAR;
        break;
    case kParitySpace:
        t.c_cflag |= PARENB | CMSPAR;
        break;
    default:
        break;
    }
    if (s.StopBits == kTwoStopBits) {
        t.c_cflag |= CSTOPB;
    }
    // Checking is separate from generating: Parity 2 with fParity 0 sends even parity but accepts
    // received bytes whatever their parity.
    if (s.fParity != 0) {
        t.c_iflag |= INPCK;
    }
    // CRTSCTS switches both directions together, so asking for either one enables both.
    if (s.fOutxCtsFlow != 0 || s.fRtsControl == kLineHandshake) {
        t.c_cflag |= CRTSCTS;
    }
    if (s.fOutX != 0) {
        t.c_iflag |= IXON;
    }
    if (s.fInX != 0) {
        t.c_iflag |= IXOFF;
    }
    t.c_cc[VSTART] = static_cast<cc_t>(s.XonChar);
    t.c_cc[VSTOP] = static_cast<cc_t>(s.XoffChar);
    // With both at 0 the driver never waits for bytes itself; all waiting is done by poll in
    // read(), where the deadlines are known.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    cfsetispeed(&t, speed);
    cfsetospeed(&t, speed);
}

// The library's line: 8 data bits, even parity generated and not checked, one stop bit, no flow
// control, DTR off and RTS on.
ZeLineSettings fixedLine(uint32_t baudRate) {
    // Zeroed first, so every flag not named below is off, including fParity, fDtrControl and the
    // flow-control flags.
    ZeLineSettings s{};
    s.BaudRate = baudRate;
    s.fBinary = 1;
    s.fRtsControl = 1;
    s.fTXContinueOnXoff = 1;
    s.XonLim = 2048;
    s.XoffLim = 512;
    s.ByteSize = 8;
    s.Parity = kParityEven;
    s.StopBits = kOneStopBit;
    s.XonChar = 0x11;
    s.XoffChar = 0x13;
    return s;
}

// Rounds up, so 0.4 ms left becomes a wait of 1 ms; rounding down would give 0 and spin until the
// deadline. The lower clamp matters because poll takes a negative wait as endless.
int waitMs(Clock::duration remaining) {
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(remaining).count();
    return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(ms, 0, INT_MAX));
}

} // namespace

std::unique_ptr<SerialPort> openSerialPort(const std::string& devicePath) {
    auto& sys = systemCalls();
    // O_NOCTTY keeps the line from becoming the controlling terminal, O_NONBLOCK keeps open from
    // waiting for a carrier, and O_CLOEXEC keeps a started program from inheriting the descriptor
    // and with it the lock.
    const int fd = sys.open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }
    termios current{};
    // Not a terminal, or held by another open (flock excludes every other opener, even root).
    if (sys.tcgetattr(fd, &current) != 0 || sys.flock(fd, LOCK_EX | LOCK_NB) != 0) {
        sys.close(fd);
        return nullptr;
    }
    // Makes later opens fail even for unprivileged programs that never ask for the flock. The
    // result is ignored, as the lock is already held.
    sys.ioctl(fd, TIOCEXCL, nullptr);
    // From here the object owns the descriptor, so a later failure must go through its close(),
    // which also gives the latency setting back.
    auto port = std::make_unique<PosixSerialPort>(fd, enableLowLatency(fd));
    // Keeps the speed the device already runs at; 9600 is used only when its speed code has no
    // known rate.
    const uint32_t baud = baudRateOf(cfgetospeed(&current)).value_or(kDefaultBaud);
    if (!port->setLineSettings(fixedLine(baud))) {
        port->close();
        return nullptr;
    }
    return port;
}

// The time-outs follow the record's order: no interval limit, no share per byte, 1000 ms for a
// whole read, and the same two totals for a write. The kept record is a placeholder until
// setLineSettings() succeeds.
PosixSerialPort::PosixSerialPort(int fd, bool restoreLatencyOnClose)
    : fd_(fd), restoreLatencyOnClose_(restoreLatencyOnClose),
      kept_(fixedLine(kDefaultBaud)), timeouts_{0, 0, kOpenTimeoutMs, 0, kOpenTimeoutMs} {}

PosixSerialPort::~PosixSerialPort() {
    // Harmless after an explicit close(), which leaves nothing to release.
    close();
}

bool PosixSerialPort::getLineSettings(ZeLineSettings& settings) {
    termios t{};
    if (fd_ < 0 || systemCalls().tcgetattr(fd_, &t) != 0) {
        return false;
    }
    // What was set, at the speed the line runs at. The character format is reported as set even
    // where the device fixes its own (a pseudo-terminal has no parity).
    settings = kept_;
    settings.BaudRate = baudRateOf(cfgetospeed(&t)).value_or(kept_.BaudRate);
    return true;
}

bool PosixSerialPort::setLineSettings(const ZeLineSettings& settings) {
    const auto speed = speedCodeOf(settings.BaudRate);
    termios t{};
    // The current settings are read first because applyTo() changes only some fields; the rest
    // keep the device's values. An unknown rate or invalid record fails before that.
    if (fd_ < 0 || !speed || !isValid(settings) || systemCalls().tcgetattr(fd_, &t) != 0) {
        return false;
    }
    applyTo(t, settings, *speed);
    // TCSANOW takes effect without waiting for queued output. The fallback reads errno, so no
    // other call may come between the two.
    if (systemCalls().tcsetattr(fd_, TCSANOW, &t) != 0 && !appliedExceptCharacterFormat(t)) {
        return false;
    }
    if (!setModemLine(TIOCM_DTR, settings.fDtrControl != 0) ||
        !setModemLine(TIOCM_RTS, settings.fRtsControl != 0)) {
        return false;
    }
    // Stored only after every step succeeded, so after a failure getLineSettings() still reports
    // the earlier record, apart from the speed, which it takes from the device.
    kept_ = settings;
    return true;
}

// A pseudo-terminal fixes its character format at 8 bits without parity and reports the change as
// invalid when nothing else changed; every other setting must have been taken.
bool PosixSerialPort::appliedExceptCharacterFormat(const termios& wanted) {
    termios applied{};
    // errno is tested before tcgetattr can overwrite it.
    if (errno != EINVAL || systemCalls().tcgetattr(fd_, &applied) != 0) {
        return false;
    }
    // CSTOPB is not in this mask, so a refused second stop bit still counts as a failure.
    constexpr tcflag_t kCharacterFormat = CSIZE | PARENB | PARODD | CMSPAR;
    return applied.c_iflag == wanted.c_iflag && applied.c_oflag == wanted.c_oflag &&
           applied.c_lflag == wanted.c_lflag &&
           (applied.c_cflag & ~kCharacterFormat) == (wanted.c_cflag & ~kCharacterFormat) &&
           cfgetospeed(&applied) == cfgetospeed(&wanted) && applied.c_cc[VSTART] == wanted.c_cc[VSTART] &&
           applied.c_cc[VSTOP] == wanted.c_cc[VSTOP] && applied.c_cc[VMIN] == wanted.c_cc[VMIN] &&
           applied.c_cc[VTIME] == wanted.c_cc[VTIME];
}

// A device without modem lines (a pseudo-terminal) refuses the call; that is no failure.
bool PosixSerialPort::setModemLine(int line, bool on) {
    // The request takes a mask and changes only the line named in it, so DTR and RTS can be
    // switched independently.
    int bits = line;
    if (systemCalls().ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &bits) == 0) {
        return true;
    }
    return unsupportedByDevice(errno);
}

bool PosixSerialPort::getTimeouts(ZeTimeouts& timeouts) {
    if (fd_ < 0) {
        return false;
    }
    timeouts = timeouts_;
    return true;
}

bool PosixSerialPort::setTimeouts(const ZeTimeouts& timeouts) {
    if (fd_ < 0) {
        return false;
    }
    // Takes effect with the next read or write; nothing is passed to the driver.
    timeouts_ = timeouts;
    return true;
}

bool PosixSerialPort::getProperties(ZePortProperties& properties) {
    if (fd_ < 0) {
        return false;
    }
    properties = ZePortProperties{};
    properties.wPacketLength = static_cast<uint16_t>(sizeof(ZePortProperties));
    properties.wPacketVersion = 2;
    properties.dwServiceMask = kServiceSerial;
    properties.dwMaxBaud = maxBaudRate();
    properties.dwProvSubType = kSubTypeRs232;
    properties.dwProvCapabilities =
        kCapRtsCts | kCapParityCheck | kCapXonXoff | kCapSetXChar | kCapTotalTimeouts | kCapIntervalTimeouts;
    properties.dwSettableParams = kSettableParity | kSettableBaud | kSettableDataBits | kSettableStopBits |
                                  kSettableHandshaking | kSettableParityCheck;
    properties.dwSettableBaud = kBaudFlags;
    properties.wSettableData = kDataBits5To8;
    properties.wSettableStopParity = kStopOneTwoAllParities;
    properties.dwCurrentTxQueue = txQueueSize_;
    properties.dwCurrentRxQueue = rxQueueSize_;
    return true;
}

bool PosixSerialPort::setQueueSizes(uint32_t rxQueueSize, uint32_t txQueueSize) {
    if (fd_ < 0) {
        return false;
    }
    // No system queue is resized; the numbers are only kept for getProperties() to report.
    rxQueueSize_ = rxQueueSize;
    txQueueSize_ = txQueueSize;
    return true;
}

bool PosixSerialPort::purge(uint32_t flags) {
    if (fd_ < 0) {
        return false;
    }
    const bool rx = (flags & purge::RxClear) != 0;
    const bool tx = (flags & purge::TxClear) != 0;
    if (!rx && !tx) {
        return true; // transfers are synchronous: nothing is pending to abort
    }
    // The input flush drops bytes received but not yet read, the output flush bytes written but
    // not yet sent.
    const int queue = rx && tx ? TCIOFLUSH : (rx ? TCIFLUSH : TCOFLUSH);
    return systemCalls().tcflush(fd_, queue) == 0;
}

// Collects bytes until the buffer is full, a deadline passes or the device fails. A time-out is a
// success with a short count: 3 of 10 bytes gives true and got = 3. After a failure got still
// tells how many bytes came before it. An empty buffer returns true without touching the device.
bool PosixSerialPort::read(std::span<uint8_t> buffer, std::size_t& got) {
    got = 0;
    if (fd_ < 0) {
        return false;
    }
    auto& sys = systemCalls();
    ReadPlan plan = planRead(timeouts_, buffer.size());
    const auto start = sys.now();
    auto lastByte = start;
    // Past a deadline the port is still looked at once without waiting: bytes that came while this
    // thread was off the processor arrived in time and must not be abandoned.
    bool lastLook = false;
    while (got < buffer.size()) {
        // poll takes -1 as no limit; it stays so when there is no total limit and no interval
        // limit is running yet.
        int wait = -1;
        if (plan.returnAtOnce) {
            wait = 0;
        } else {
            const auto now = sys.now();
            if (plan.total) {
                const auto remaining = start + *plan.total - now;
                lastLook = lastLook || remaining <= Clock::duration::zero();
                wait = waitMs(remaining);
            }
            // The interval limit starts only after the first bytes and the nearer deadline wins.
            // With a total of 1000 ms and an interval of 20 ms, bytes arriving at 300 ms leave
            // min(700, 20) = 20 ms to wait.
            if (plan.interval && got > 0) {
                const auto remaining = lastByte + *plan.interval - now;
                lastLook = lastLook || remaining <= Clock::duration::zero();
                wait = wait < 0 ? waitMs(remaining) : std::min(wait, waitMs(remaining));
            }
            if (lastLook) {
                wait = 0;
            }
        }
        pollfd p{fd_, POLLIN, 0};
        const int ready = sys.poll(&p, 1, wait);
        if (ready < 0) {
            // After a signal the wait is worked out again from the fixed start, so signals cannot
            // stretch the time-out.
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (ready == 0) {
            if (plan.returnAtOnce || lastLook) {
                break;
            }
            continue; // the deadlines above decide
        }
        // A hang-up together with POLLIN still has bytes to deliver, so those are read first; a
        // hang-up alone ends the call as a failure.
        if ((p.revents & (POLLERR | POLLNVAL)) != 0 || (p.revents & (POLLIN | POLLHUP)) == POLLHUP) {
            return false;
        }
        const ssize_t n = sys.read(fd_, buffer.data() + got, buffer.size() - got);
        if (n < 0) {
            // Readiness without data means waiting again, except on the last look, where it ends
            // the call as an ordinary time-out.
            if (errno == EINTR || ((errno == EAGAIN || errno == EWOULDBLOCK) && !lastLook)) {
                continue;
            }
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                break;
            }
            return false;
        }
        if (n == 0) {
            return false; // the device has gone
        }
        got += static_cast<std::size_t>(n);
        lastByte = sys.now();
        // One read after the deadline takes what is queued and then stops; otherwise a steady
        // stream could keep the call running past its time.
        if (lastLook) {
            break;
        }
        // From now on poll does not wait: what has already arrived is still collected, and the
        // first empty look ends the call.
        if (plan.returnAfterFirstByte) {
            plan.returnAtOnce = true;
        }
    }
    return true;
}

// Tries to write first and polls only when the driver's queue is full. Running out of time returns
// true with written below the size; an error returns false, with written telling what was accepted
// before it. Accepted bytes may still be queued rather than sent.
bool PosixSerialPort::write(std::span<const uint8_t> bytes, std::size_t& written) {
    written = 0;
    if (fd_ < 0) {
        return false;
    }
    auto& sys = systemCalls();
    const auto limit = writeLimit(timeouts_, bytes.size());
    const auto start = sys.now();
    while (written < bytes.size()) {
        const ssize_t n = sys.write(fd_, bytes.data() + written, bytes.size() - written);
        if (n > 0) {
            written += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
            return false;
        }
        int wait = -1;
        if (limit) {
            const auto remaining = start + *limit - sys.now();
            if (remaining <= Clock::duration::zero()) {
                break; // the write time-out ends the call with what was written
            }
            wait = waitMs(remaining);
        }
        pollfd p{fd_, POLLOUT, 0};
        // After a signal or an expired wait the loop simply tries to write again; the deadline
        // check above decides when to give up.
        if (sys.poll(&p, 1, wait) < 0 && errno != EINTR) {
            return false;
        }
        if ((p.revents & (POLLERR | POLLNVAL | POLLHUP)) != 0) {
            return false;
        }
    }
    return true;
}

bool PosixSerialPort::close() {
    if (fd_ < 0) {
        return true;
    }
    auto& sys = systemCalls();
    // Must precede the close, since it needs the open descriptor, and is done only when opening
    // switched the setting on.
    if (restoreLatencyOnClose_) {
        restoreLatency(fd_);
    }
    // Lifts the exclusive mark so that other programs can open the device again.
    sys.ioctl(fd_, TIOCNXCL, nullptr);
    const int result = sys.close(fd_);
    // Reset even when the close failed: Linux releases the number anyway, and a second attempt
    // could close a descriptor opened elsewhere since.
    fd_ = -1;
    return result == 0;
}

} // namespace zecmds::os
