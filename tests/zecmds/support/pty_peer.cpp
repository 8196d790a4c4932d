/*
 * Plays the electronics' end of a serial line on a pseudo-terminal's master, from a background
 * thread. play() clears the record and starts run(), which waits for each step's bytes and then
 * sends its answer; finish() joins the thread and only then reads the record. No lock guards
 * received_, so that join is what keeps the two threads apart, and a second play() must not come
 * before finish().
 */
#include "support/pty_peer.hpp"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <unistd.h>

namespace zecmds_test {
namespace {
// Only a bound against hangs: a script step that never completes ends the script.
constexpr auto kStepLimit = std::chrono::seconds{10};
} // namespace

PtyPeer::PtyPeer() {
    masterFd_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (masterFd_ < 0 || ::grantpt(masterFd_) != 0 || ::unlockpt(masterFd_) != 0) {
        throw std::runtime_error("no pseudo-terminal");
    }
    // ptsname may return a static buffer that a later call overwrites, so the name is copied at
    // once.
    slavePath_ = ::ptsname(masterFd_);
    slaveFd_ = ::open(slavePath_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slaveFd_ < 0) {
        throw std::runtime_error("cannot open the pseudo-terminal's slave");
    }
}

PtyPeer::~PtyPeer() {
    if (player_.joinable()) {
        player_.join();
    }
    ::close(slaveFd_);
    ::close(masterFd_);
}

void PtyPeer::send(const Bytes& bytes) const {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(masterFd_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno != EINTR) {
            throw std::runtime_error("write to the pseudo-terminal failed");
        }
        // An interrupted write adds nothing and is retried from the same offset; a short one moves
        // the offset by what was taken.
        done += n > 0 ? static_cast<std::size_t>(n) : 0;
    }
}

void PtyPeer::play(std::vector<Exchange> script) {
    received_.clear();
    player_ = std::thread([this, script = std::move(script)]() mutable { run(std::move(script)); });
}

Bytes PtyPeer::finish() {
    if (player_.joinable()) {
        player_.join();
    }
    // Picks up, without waiting, bytes that came after the last step or after the script ended
    // early.
    Bytes all = received_ + drain(0);
    received_.clear();
    return all;
}

void PtyPeer::run(std::vector<Exchange> script) {
    std::size_t expected = 0;
    for (const auto& step : script) {
        // A running total, because received_ keeps growing: steps of 10 and 1 bytes wait for 10,
        // then 11. Only the count matters here, not the contents.
        expected += step.expect.size();
        if (!receive(expected)) {
            return;
        }
        send(step.answer);
    }
}

bool PtyPeer::receive(std::size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + kStepLimit;
    while (received_.size() < count) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd p{masterFd_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) {
            continue;
        }
        uint8_t buffer[256];
        const ssize_t n = ::read(masterFd_, buffer, sizeof buffer);
        if (n > 0) {
            received_.insert(received_.end(), buffer, buffer + n);
        }
    }
    return true;
}

Bytes PtyPeer::drain(int quietMs) {
    Bytes out;
    for (;;) {
        pollfd p{masterFd_, POLLIN, 0};
        if (::poll(&p, 1, quietMs) <= 0 || (p.revents & POLLIN) == 0) {
            return out;
        }
        uint8_t buffer[256];
        const ssize_t n = ::read(masterFd_, buffer, sizeof buffer);
        if (n <= 0) {
            return out;
        }
        out.insert(out.end(), buffer, buffer + n);
    }
}

} // namespace zecmds_test
