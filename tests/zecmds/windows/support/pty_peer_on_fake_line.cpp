// On Windows the electronics' side of the line is a line of the fake system behind the library's
// Win32 call table: the "master" descriptor is the line's number and the "slave" path its name,
// which ScopedConfigHome publishes as the port's system name. There is no slave descriptor, and
// no player thread: the line answers a script's requests itself.
#include "support/fake_com_system.hpp"
#include "support/pty_peer.hpp"

#include <chrono>

namespace zecmds_test {

PtyPeer::PtyPeer() {
    masterFd_ = fakeComSystem().createLine();
    slavePath_ = fakeComSystem().lineName(masterFd_);
}

PtyPeer::~PtyPeer() {
    fakeComSystem().removeLine(masterFd_);
}

void PtyPeer::send(const Bytes& bytes) const {
    fakeComSystem().sendToLibrary(masterFd_, bytes);
}

// The fake line itself answers each request as its bytes arrive, in the library's own write.
void PtyPeer::play(std::vector<Exchange> script) {
    fakeComSystem().play(masterFd_, std::move(script));
}

Bytes PtyPeer::finish() {
    Bytes all = drain(0);
    fakeComSystem().play(masterFd_, {});
    return all;
}

Bytes PtyPeer::drain(int quietMs) {
    Bytes out;
    while (fakeComSystem().takeFromLibrary(
        masterFd_, out, std::chrono::steady_clock::now() + std::chrono::milliseconds{quietMs})) {
    }
    return out;
}

} // namespace zecmds_test
