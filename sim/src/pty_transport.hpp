// The electronics' end of the line: the master side of a pseudo-terminal.
//
// The simulator keeps the slave open itself, so the master sees no hang-up while no program has the
// port open and a program can close and reopen the port at will.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace ze70sim {

class PtyTransport {
public:
    PtyTransport() = default;
    ~PtyTransport();
    PtyTransport(const PtyTransport&) = delete;
    PtyTransport& operator=(const PtyTransport&) = delete;

    // Opens a new pseudo-terminal with the slave in raw mode at `baud`. Throws std::system_error.
    void open(int baud);
    void close();
    bool isOpen() const { return master_ >= 0; }
    int fd() const { return master_; }
    const std::string& slavePath() const { return slavePath_; }

    // The output speed the program set on the slave (Linux: the master reports the slave's termios);
    // 0 when it cannot be read.
    int lineSpeed() const;
    // Reads what the program wrote; 0 when nothing is waiting.
    std::size_t read(std::span<uint8_t> buffer);
    // Writes what fits; the rest is lost as on a line nobody reads.
    std::size_t write(std::span<const uint8_t> bytes);

private:
    int master_ = -1;
    int slave_ = -1;
    std::string slavePath_;
};

} // namespace ze70sim
