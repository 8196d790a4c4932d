// What the electronics answer to each request, and which mode they enter.
//
// Payload shapes: an address request is address (16 bits) and count (16 bits); a word request is one
// 32-bit register word (data in bits 0..15, register byte in bits 16..23); an address write is address,
// length L and L data bytes. A read (0x51) whose address high byte is non-zero and whose count is 0, 2
// or 4 is the older family's address request; every other 0x51 request is a word request.
// Commands without a meaning here answer an address request of count C with C zero bytes (C = 0: an
// acknowledge), and anything else with an acknowledge.
#pragma once

#include "electronics.hpp"
#include "frame_parser.hpp"
#include "ze70sim/simulator.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace ze70sim {

struct Response {
    enum class Kind { None, Acknowledge, Reply };
    enum class Next { CommandMode, Streaming, Points, Reboot };
    Kind kind = Kind::None;
    Next next = Next::CommandMode;
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> streamList; // the register list when next is Streaming
    std::optional<RegisterWrite> write;
};

class CommandHandler {
public:
    explicit CommandHandler(Electronics& electronics) : electronics_(electronics) {}

    Response handle(const Request& request, double t);

    // The four values of an older-mode point: yAD, xAD, angle (0x27), Mag.
    static constexpr std::array<uint8_t, 4> kPointList{0x24, 0x25, 0x27, 0x26};

private:
    Response handleFrame(uint8_t command, const std::vector<uint8_t>& payload, double t);
    Response handleRead(const std::vector<uint8_t>& payload, double t);
    Response handleWrite(uint8_t command, const std::vector<uint8_t>& payload, double t);
    static Response reply(uint8_t command, uint32_t value, std::size_t count);
    static Response acknowledge();

    Electronics& electronics_;
};

} // namespace ze70sim
