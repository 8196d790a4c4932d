// Controller information reads and the ZQB value read: address requests with address 0.
#include "exchange.hpp"
#include "protocol_bytes.hpp"
#include "requests.hpp"
#include "zecmds.h"

namespace {

namespace command = zecmds::command;

// The value of a reply with `count` data bytes: 16 bits for count 2, else 32 bits (a value with
// bit 31 set comes back negative).
int32_t readValue(int32_t port, uint8_t commandCode, std::size_t count) {
    zecmds::Reply reply;
    const auto request = zecmds::buildAddressRequest(commandCode, 0, static_cast<uint16_t>(count));
    const int32_t result = zecmds::readExchange(port, request, count, reply);
    return result == 0 ? static_cast<int32_t>(reply.value(count)) : result;
}

} // namespace

extern "C" {

int32_t ReadValueZQB(int32_t port, int32_t commandCode, int32_t count) {
    // The reply must fit its 16-byte record.
    if (count < 0 || static_cast<std::size_t>(count) > zecmds::kMaxReplyData) {
        return -1;
    }
    return readValue(port, static_cast<uint8_t>(commandCode & 0xFF), static_cast<std::size_t>(count));
}

int32_t ReadMSPVersion(int32_t port) {
    return readValue(port, command::MspVersion, 2);
}
int32_t ReadPowerOnTime(int32_t port) {
    return readValue(port, command::PowerOnTime, 4);
}
int32_t ReadPowerOnCycles(int32_t port) {
    return readValue(port, command::PowerOnCycles, 4);
}
int32_t ReadMSPVersion_M(int32_t port) {
    return readValue(port, command::MspVersionM, 2);
}
int32_t ReadMSPChecksum_M(int32_t port) {
    return readValue(port, command::MspChecksumM, 2);
}
int32_t ReadPowerOnTime_M(int32_t port) {
    return readValue(port, command::PowerOnTimeM, 4);
}
int32_t ReadPowerOnCycles_M(int32_t port) {
    return readValue(port, command::PowerOnCyclesM, 4);
}

} // extern "C"
