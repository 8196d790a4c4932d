// The request frames the library sends, built as pure functions.
#pragma once

#include "frame.hpp"

#include <cstdint>
#include <span>

namespace zecmds {

// 80 | command | N | N | payload | checksum. The payload must fit the frame buffer.
Frame buildFrame(uint8_t command, std::span<const uint8_t> payload);

// Payload: 16-bit address, 16-bit count of data bytes wanted.
Frame buildAddressRequest(uint8_t command, uint16_t address, uint16_t count);

// Payload: one 32-bit register word, unchanged.
Frame buildWordRequest(uint8_t command, uint32_t word);

// Payload: 16-bit address, 16-bit data length, the data bytes (at most 2).
Frame buildAddressWrite(uint8_t command, uint16_t address, std::span<const uint8_t> data);

// 80 | command | n six times | the register list | checksum; n is 1..72.
Frame buildStreamStart(uint8_t command, std::span<const uint8_t> registers);

// The single sync byte.
Frame buildSync();

} // namespace zecmds
