// The program's end of the line for the simulator tests: raw bytes over the published port.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace ze70sim::testing {

using Bytes = std::vector<uint8_t>;

class PtyClient {
public:
    // Opens the port (usually the port map link) raw, 8E1, at `baud`.
    PtyClient(const std::filesystem::path& port, int baud);
    ~PtyClient();
    PtyClient(const PtyClient&) = delete;
    PtyClient& operator=(const PtyClient&) = delete;

    void setBaud(int baud);
    void write(const Bytes& bytes);
    // Reads until `count` bytes came or `timeout` passed since the call.
    Bytes read(std::size_t count, std::chrono::milliseconds timeout);
    // Discards what has arrived so far.
    void clearInput();
    // Clears the input, writes the request and reads the answer. The whole answer ends the wait at
    // once; the bound is long for a busy machine, so pass a short one where no answer is expected.
    Bytes exchange(const Bytes& request, std::size_t answerSize,
                   std::chrono::milliseconds timeout = std::chrono::milliseconds(1000));
    // Everything that arrives within `window`.
    Bytes collect(std::chrono::milliseconds window);

private:
    int fd_ = -1;
};

// A request frame: 80, command, N, N, payload, checksum.
Bytes frame(uint8_t command, const Bytes& payload);
// Word request payload for a register byte and data.
Bytes word(uint8_t registerByte, uint16_t data = 0);
// Address request payload: address, count.
Bytes addressRequest(uint16_t address, uint16_t count);
// A streaming start frame for the register list.
Bytes streamStart(uint8_t command, const Bytes& list);
// The 16-bit sum of the bytes.
uint16_t sum16(const Bytes& bytes);
std::string hex(const Bytes& bytes);

} // namespace ze70sim::testing
