/*
 * Relays bytes both ways between a pseudo-terminal and the simulator's port, on one thread driven
 * by ppoll. Bytes from the link gather in fromLink_, are cut into syncs, stop bytes and
 * checksummed request frames, and move to toElectronics_ unless the filter holds a frame back.
 * Bytes from the electronics go straight to toLink_, except during an edited stream, when whole
 * records are collected and changed first. The request side switches the stream state that the
 * answer side acts on. Both run under mutex_, as do the test's callbacks, so a callback must not
 * call editRecords, loseBytes or filterRequests.
 */
#include "sim_line_tap.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <system_error>
#include <termios.h>
#include <unistd.h>

namespace orvex::test {

namespace {

constexpr uint8_t kFrameStart = 0x80;
constexpr uint8_t kStreamCommand = 0x65;
constexpr uint8_t kZqbStreamCommand = 0xA8;
constexpr uint8_t kStopByte = 0xA5;
constexpr uint8_t kRecordMark = 0xFF;
constexpr std::size_t kBacklog = 4096; // bytes waiting for one side before the other is read no more
// Request frame: 80 | command | N | N | payload | checksum (low, high); a streaming start has its
// value count six times, then the list and the checksum.
constexpr std::size_t kFrameOverhead = 6;
constexpr std::size_t kStreamHeader = 8;
constexpr std::size_t kStreamOverhead = 10;
// Silence after the link's last byte that decides an unfinished frame will not be completed.
constexpr std::chrono::milliseconds kFrameQuiet{20};
constexpr int kIdlePollMs = 50;

[[noreturn]] void fail(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// Raw 8E1 at `speed`, as the link and the simulator set their ends.
void makeRaw(int fd, speed_t speed) {
    termios t{};
    if (::tcgetattr(fd, &t) != 0) {
        fail("tcgetattr");
    }
    ::cfmakeraw(&t);
    // cfmakeraw clears the size and parity bits, so these come after it; PARENB without PARODD is
    // even parity.
    t.c_cflag |= CS8 | PARENB | CREAD | CLOCAL;
    t.c_cflag &= ~static_cast<tcflag_t>(PARODD | CSTOPB);
    ::cfsetispeed(&t, speed);
    ::cfsetospeed(&t, speed);
    ::tcsetattr(fd, TCSANOW, &t); // a pseudo-terminal keeps no parity: EINVAL is no failure here
}

bool canStartStream(uint8_t command) {
    return command == kStreamCommand || command == kZqbStreamCommand;
}

// The count repeated six times after the command: a streaming start rather than a point request.
bool hasStreamHeader(const std::vector<uint8_t>& bytes) {
    return bytes.size() >= kStreamHeader && canStartStream(bytes[1]) &&
           std::all_of(bytes.begin() + 2, bytes.begin() + kStreamHeader,
                       [&](uint8_t b) { return b == bytes[2]; });
}

// The 16-bit wrapping sum of the frame's bytes before its checksum matches the checksum.
bool checksumHolds(const std::vector<uint8_t>& bytes, std::size_t size) {
    uint16_t sum = 0;
    for (std::size_t i = 0; i + 2 < size; ++i) {
        sum = static_cast<uint16_t>(sum + bytes[i]);
    }
    // The low byte comes first: 80 90 00 00 sums to 0x110, so the frame ends in 10 01.
    return sum == static_cast<uint16_t>(bytes[size - 2] | (bytes[size - 1] << 8));
}

// Writes what the descriptor takes now; the rest stays queued.
void drain(int fd, std::vector<uint8_t>& queue) {
    if (queue.empty()) {
        return;
    }
    // The descriptors are non-blocking: a full line gives -1, the queue is kept, and POLLOUT
    // brings the loop back.
    const ssize_t n = ::write(fd, queue.data(), queue.size());
    if (n > 0) {
        queue.erase(queue.begin(), queue.begin() + n);
    }
}

} // namespace

LineTap::LineTap(int port, const std::filesystem::path& electronicsPort) {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (master_ < 0) {
        fail("posix_openpt");
    }
    char name[PATH_MAX] = {};
    if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0 || ::ptsname_r(master_, name, sizeof name) != 0) {
        fail("pseudo-terminal set-up");
    }
    slave_ = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (slave_ < 0) {
        fail("open pseudo-terminal slave");
    }
    makeRaw(slave_, B38400); // nothing is echoed before the link sets its end
    electronics_ = ::open(electronicsPort.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (electronics_ < 0) {
        fail("open the electronics' port");
    }
    makeRaw(electronics_, B38400);
    mirroredSpeed_ = B38400;
    if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) {
        fail("pipe2");
    }
    entry_ = electronicsPort.parent_path() / ("com" + std::to_string(port));
    // A leftover entry of the same name would make create_symlink throw.
    std::filesystem::remove(entry_);
    std::filesystem::create_symlink(name, entry_);
    // Started last, since run() uses the descriptors and the mirrored speed without further
    // checks.
    thread_ = std::thread([this] { run(); });
}

// The byte in the wake pipe makes run() return; the join must precede the closing, or the thread
// could poll closed descriptors. Bytes still queued are dropped.
LineTap::~LineTap() {
    const uint8_t stop = 1;
    [[maybe_unused]] const ssize_t written = ::write(wake_[1], &stop, 1);
    thread_.join();
    std::error_code ignored;
    std::filesystem::remove(entry_, ignored);
    for (const int fd : {master_, slave_, electronics_, wake_[0], wake_[1]}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

void LineTap::editRecords(int valueCount, RecordEdit edit) {
    std::lock_guard lock(mutex_);
    valueCount_ = valueCount;
    edit_ = std::move(edit);
}

void LineTap::loseBytes(ByteLoss loss) {
    std::lock_guard lock(mutex_);
    loss_ = std::move(loss);
}

void LineTap::filterRequests(RequestFilter filter) {
    std::lock_guard lock(mutex_);
    framesFiltered_ = 0;
    filter_ = std::move(filter);
}

void LineTap::run() {
    for (;;) {
        // A side is read only while the queue towards the other is below kBacklog, which bounds
        // memory when one side stalls. POLLOUT is asked for only with bytes queued, as a writable
        // descriptor would otherwise end every wait at once.
        pollfd fds[3] = {
            {master_,
             static_cast<short>((toElectronics_.size() < kBacklog ? POLLIN : 0) |
                                (toLink_.empty() ? 0 : POLLOUT)),
             0},
            {electronics_,
             static_cast<short>((toLink_.size() < kBacklog ? POLLIN : 0) |
                                (toElectronics_.empty() ? 0 : POLLOUT)),
             0},
            {wake_[0], POLLIN, 0},
        };
        const int waitUs = pollWaitMicroseconds(Clock::now());
        const timespec wait{waitUs / 1000000, static_cast<long>(waitUs % 1000000) * 1000};
        if (::ppoll(fds, 3, &wait, nullptr) < 0 && errno != EINTR) {
            return;
        }
        if (fds[2].revents != 0) {
            return;
        }
        if (((fds[0].revents | fds[1].revents) & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10)); // a side has gone: do not spin
        }
        uint8_t buffer[1024];
        if ((fds[0].revents & POLLIN) != 0) {
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n > 0) {
                fromLink(buffer, static_cast<std::size_t>(n), Clock::now());
            }
        }
        // Runs every round, not just after a read: an unfinished frame may have become overdue
        // with no new byte. A stream start leaves only in the drain below, so the stream state is
        // set before its answer can arrive.
        if (!fromLink_.empty()) {
            std::lock_guard lock(mutex_);
            parseFromLink(Clock::now());
        }
        if ((fds[1].revents & POLLIN) != 0) {
            const ssize_t n = ::read(electronics_, buffer, sizeof buffer);
            if (n > 0) {
                fromElectronics(buffer, static_cast<std::size_t>(n));
            }
        }
        drain(master_, toLink_);
        drain(electronics_, toElectronics_);
    }
}

int LineTap::pollWaitMicroseconds(Clock::time_point now) const {
    if (fromLink_.empty()) {
        return kIdlePollMs * 1000;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::microseconds>(lastFromLink_ + kFrameQuiet - now);
    // The cast cuts off fractions, so one is added to avoid waking just short of the quiet time:
    // 4.3 us left becomes 5. An overdue frame gives 0.
    return static_cast<int>(std::clamp<int64_t>(left.count() + 1, 0, kIdlePollMs * 1000));
}

void LineTap::followTheLinksLineSpeed() {
    termios t{};
    // On Linux the master reports the settings that the link made on the slave.
    if (::tcgetattr(master_, &t) != 0) {
        return;
    }
    const speed_t speed = ::cfgetospeed(&t);
    if (speed != mirroredSpeed_) {
        mirroredSpeed_ = speed;
        makeRaw(electronics_, speed);
    }
}

void LineTap::fromLink(const uint8_t* bytes, std::size_t count, Clock::time_point now) {
    // Comes before the bytes are queued, so a new speed is set before they are written on.
    followTheLinksLineSpeed();
    fromLink_.insert(fromLink_.end(), bytes, bytes + count);
    lastFromLink_ = now;
}

// Needs mutex_ held by the caller, because requestFrame reads the edit and calls the filter. Each
// pass of the loop removes at least one byte or returns to wait for more.
void LineTap::parseFromLink(Clock::time_point now) {
    const auto quietFor = [&](auto d) { return now - lastFromLink_ >= d; };
    while (!fromLink_.empty()) {
        const std::size_t size = fromLink_.size();
        if (fromLink_[0] != kFrameStart) {
            if (fromLink_[0] == kStopByte && stream_ != Stream::Off) {
                // The stream ends: what there is of a record goes on as it is.
                toLink_.insert(toLink_.end(), record_.begin(), record_.end());
                record_.clear();
                stream_ = Stream::Off;
            }
            passFromLink(1);
            continue;
        }
        if (size == 1) {
            // A sync: the link writes a frame whole, and waits for the answer to a sync. Passed on at
            // once, as a late tap would otherwise make the sync late.
            passFromLink(1);
            continue;
        }
        // A 0x80 whose two length bytes differ, or whose frame does not add up, is a sync (or a stray
        // byte) before whatever follows.
        if (size < 4 || (canStartStream(fromLink_[1]) && size < kStreamHeader)) {
            if (!quietFor(kFrameQuiet)) {
                return;
            }
        }
        // Only the first byte is given up and the rest is looked at afresh: in 80 80 10 01 01 the
        // lengths read 10 and 01, so one sync passes and the frame behind it lines up.
        if (size < 4 || fromLink_[2] != fromLink_[3]) {
            passFromLink(1);
            continue;
        }
        // With a count of 2, a streaming start is 12 bytes and a point request 8.
        const std::size_t total =
            fromLink_[2] + (hasStreamHeader(fromLink_) ? kStreamOverhead : kFrameOverhead);
        if (size < total) {
            if (!quietFor(kFrameQuiet)) {
                return;
            }
            // lastFromLink_ stays as it was, so the remaining bytes are judged now without a
            // second wait.
            passFromLink(1);
            continue;
        }
        if (!checksumHolds(fromLink_, total)) {
            passFromLink(1);
            continue;
        }
        requestFrame(total);
    }
}

void LineTap::passFromLink(std::size_t count) {
    toElectronics_.insert(toElectronics_.end(), fromLink_.begin(),
                          fromLink_.begin() + static_cast<std::ptrdiff_t>(count));
    fromLink_.erase(fromLink_.begin(), fromLink_.begin() + static_cast<std::ptrdiff_t>(count));
}

void LineTap::requestFrame(std::size_t size) {
    const std::vector<uint8_t> frame(fromLink_.begin(),
                                     fromLink_.begin() + static_cast<std::ptrdiff_t>(size));
    // Only a 0x65 start whose count equals valueCount_ is edited, since the record length is
    // derived from that count; other streams leave the state alone.
    if (edit_ && hasStreamHeader(frame) && frame[1] == kStreamCommand &&
        frame[2] == static_cast<uint8_t>(valueCount_)) {
        stream_ = Stream::Seeking;
        sawFF_ = false;
        records_ = 0;
    }
    // The index advances for passed and held frames alike, while heldBack_ keeps counting across
    // filters.
    if (filter_ && !filter_(framesFiltered_++, frame)) {
        ++heldBack_;
        fromLink_.erase(fromLink_.begin(), fromLink_.begin() + static_cast<std::ptrdiff_t>(size));
        return;
    }
    passFromLink(size);
}

void LineTap::fromElectronics(const uint8_t* bytes, std::size_t count) {
    std::lock_guard lock(mutex_);
    for (std::size_t i = 0; i < count; ++i) {
        const uint8_t b = bytes[i];
        switch (stream_) {
        case Stream::Off:
            toLink_.push_back(b);
            break;
        case Stream::Seeking:
            toLink_.push_back(b);
            if (b == kRecordMark && sawFF_) {
                stream_ = Stream::InRecord;
                record_.clear();
            }
            // The first 0xFF sets the flag and the second completes the mark and clears it; any
            // other byte between them starts the search over.
            sawFF_ = b == kRecordMark && !sawFF_;
            break;
        case Stream::InRecord:
            record_.push_back(b);
            // Held until complete, two bytes per value, so the link sees nothing of a record
            // before its edit.
            if (record_.size() == static_cast<std::size_t>(2 * valueCount_)) {
                std::vector<uint16_t> values(static_cast<std::size_t>(valueCount_));
                for (std::size_t v = 0; v < values.size(); ++v) {
                    values[v] = static_cast<uint16_t>(record_[2 * v] | (record_[2 * v + 1] << 8));
                }
                const int index = records_.load();
                // The edit must keep the number of values, as the lost byte is checked against 2 *
                // valueCount_ below.
                edit_(index, values);
                ++records_;
                // toLink_ may still hold unsent bytes, so the lost byte is counted from where this
                // record begins.
                const std::size_t first = toLink_.size();
                for (const uint16_t value : values) {
                    toLink_.push_back(static_cast<uint8_t>(value & 0xFF));
                    toLink_.push_back(static_cast<uint8_t>(value >> 8));
                }
                const int lost = loss_ ? loss_(index) : -1;
                // With two values, losing byte 3 drops the high byte of the second, and the link
                // gets three bytes; -1 drops none.
                if (lost >= 0 && lost < 2 * valueCount_) {
                    toLink_.erase(toLink_.begin() + static_cast<std::ptrdiff_t>(first) + lost);
                }
                record_.clear();
                stream_ = Stream::Seeking;
                sawFF_ = false;
            }
            break;
        }
    }
}

} // namespace orvex::test
