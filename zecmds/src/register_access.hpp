// The register exchanges shared by the exports: older 16-bit address reads and writes, and the
// 32-bit register word calls of the ZE70 and ZQB families.
#pragma once

#include <cstdint>

namespace zecmds {

// Address request with count 2, command 51: the value, or -1 / -2.
int32_t readAddressRegister(int32_t port, uint16_t address);

// Address write of two data bytes, command 50, then the acknowledge: 0, -1 or -2.
int32_t writeAddressRegister(int32_t port, uint8_t addressLow, uint8_t addressHigh, uint8_t dataFirst,
                             uint8_t dataSecond);

// Word request with `command`, 2-byte reply: 0 with the value stored, or -1 / -2.
int32_t readWordRegister(int32_t port, uint8_t command, int32_t word, uint16_t& value);

// Word request with `command`, then the acknowledge: 0, -1 or -2.
int32_t writeWordRegister(int32_t port, uint8_t command, int32_t word);

} // namespace zecmds
