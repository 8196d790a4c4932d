/*
 * Combines the request builders with the exchange calls into single register operations. Reads
 * turn the two data bytes of the reply into a number, and error codes of the exchange pass through
 * unchanged.
 */
#include "register_access.hpp"

#include "exchange.hpp"
#include "requests.hpp"

#include <array>

namespace zecmds {
namespace {
constexpr std::size_t kRegisterBytes = 2;
} // namespace

// Value and error share the result: two data bytes give 0 to 65535, so errors stay recognisable as
// negative numbers.
int32_t readAddressRegister(int32_t port, uint16_t address) {
    Reply reply;
    const int32_t result = readExchange(
        port, buildAddressRequest(command::RegisterRead, address, kRegisterBytes), kRegisterBytes, reply);
    return result == 0 ? static_cast<int32_t>(reply.value(kRegisterBytes)) : result;
}

int32_t writeAddressRegister(int32_t port, uint8_t addressLow, uint8_t addressHigh, uint8_t dataFirst,
                             uint8_t dataSecond) {
    // Low byte 0x34 and high byte 0x12 give address 0x1234.
    const auto address = static_cast<uint16_t>(addressLow | (addressHigh << 8));
    const std::array<uint8_t, 2> data{dataFirst, dataSecond};
    return writeExchange(port, buildAddressWrite(command::RegisterWrite, address, data));
}

int32_t readWordRegister(int32_t port, uint8_t command, int32_t word, uint16_t& value) {
    Reply reply;
    const int32_t result =
        readExchange(port, buildWordRequest(command, static_cast<uint32_t>(word)), kRegisterBytes, reply);
    // The caller's value is changed only by a successful exchange.
    if (result == 0) {
        value = static_cast<uint16_t>(reply.value(kRegisterBytes));
    }
    return result;
}

int32_t writeWordRegister(int32_t port, uint8_t command, int32_t word) {
    return writeExchange(port, buildWordRequest(command, static_cast<uint32_t>(word)));
}

} // namespace zecmds
