// The electronics' side of a pseudo-terminal: the library opens the slave, the peer plays a script
// on the master, expecting request bytes and answering with given bytes (or staying silent).
#pragma once

#include "support/bytes.hpp"

#include <string>
#include <thread>
#include <vector>

namespace zecmds_test {

struct Exchange {
    Bytes expect; // the peer waits until this many bytes have come, then
    Bytes answer; // sends these (nothing: stays silent)
};

class PtyPeer {
public:
    PtyPeer();
    ~PtyPeer();
    PtyPeer(const PtyPeer&) = delete;
    PtyPeer& operator=(const PtyPeer&) = delete;

    const std::string& slavePath() const { return slavePath_; }
    // A descriptor of the slave held open by the peer (for tcgetattr; keeps the master usable).
    int slaveFd() const { return slaveFd_; }

    // Sends bytes to the library at once.
    void send(const Bytes& bytes) const;

    // Plays the script in the background; finish() waits for it and returns every byte the
    // library sent meanwhile.
    void play(std::vector<Exchange> script);
    Bytes finish();

    // What the library sent, waiting up to `quietMs` for more after each chunk.
    Bytes drain(int quietMs = 50);

private:
    void run(std::vector<Exchange> script);
    bool receive(std::size_t count);

    int masterFd_ = -1;
    int slaveFd_ = -1;
    std::string slavePath_;
    std::thread player_;
    Bytes received_;
};

} // namespace zecmds_test
