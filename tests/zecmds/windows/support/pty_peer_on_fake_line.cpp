// On Windows the electronics' side of the line is a line of the fake system behind the library's
// Win32 call table: the "master" descriptor is the line's number and the "slave" path its name,
// which ScopedConfigHome publishes as the port's system name. There is no slave descriptor.
#include "support/fake_com_system.hpp"
#include "support/pty_peer.hpp"

#include <chrono>

namespace zecmds_test {
namespace {
// Only a bound against hangs: a script step that never completes ends the script.
constexpr auto kStepLimit = std::chrono::seconds{10};
} // namespace

PtyPeer::PtyPeer() {
    masterFd_ = fakeComSystem().createLine();
    slavePath_ = fakeComSystem().lineName(masterFd_);
}

PtyPeer::~PtyPeer() {
    if (player_.joinable()) {
        player_.join();
    }
    fakeComSystem().removeLine(masterFd_);
}

void PtyPeer::send(const Bytes& bytes) const {
    fakeComSystem().sendToLibrary(masterFd_, bytes);
}

void PtyPeer::play(std::vector<Exchange> script) {
    received_.clear();
    player_ = std::thread([this, script = std::move(script)]() mutable { run(std::move(script)); });
}

Bytes PtyPeer::finish() {
    if (player_.joinable()) {
        player_.join();
    }
    Bytes all = received_ + drain(0);
    received_.clear();
    return all;
}

void PtyPeer::run(std::vector<Exchange> script) {
    std::size_t expected = 0;
    for (const auto& step : script) {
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
        if (!fakeComSystem().takeFromLibrary(masterFd_, received_, deadline)) {
            return false;
        }
    }
    return true;
}

Bytes PtyPeer::drain(int quietMs) {
    Bytes out;
    while (fakeComSystem().takeFromLibrary(
        masterFd_, out, std::chrono::steady_clock::now() + std::chrono::milliseconds{quietMs})) {
    }
    return out;
}

} // namespace zecmds_test
