/*
 * Pairs one frame write with at most one read of the answer. A failed write ends the exchange
 * before anything is read, which keeps -2 apart from a bad or missing answer.
 */
#include "exchange.hpp"

#include "line_io.hpp"
#include "requests.hpp"

#include <optional>

namespace zecmds {

bool SendFrame(int32_t port, const Frame& frame) {
    std::size_t written = 0;
    return writeToPort(port, frame.bytes(), written);
}

int32_t awaitAcknowledge(int32_t port) {
    std::optional<uint8_t> byte;
    // An empty optional never equals a byte, so a time-out gives -1 just like a wrong byte.
    return readOneByte(port, byte) && byte == ReplyStart ? 0 : -1;
}

int32_t writeExchange(int32_t port, const Frame& request) {
    if (!SendFrame(port, request)) {
        return -2;
    }
    return awaitAcknowledge(port);
}

int32_t readExchange(int32_t port, const Frame& request, std::size_t count, Reply& reply) {
    // Refused before any traffic, because the reply's receive buffer is sized for this maximum.
    if (count > kMaxReplyData) {
        return -1;
    }
    if (!SendFrame(port, request)) {
        return -2;
    }
    std::size_t got = 0;
    const bool read = readFromPort(port, reply.receiveBuffer(count), got);
    // Recorded even after a short or failed read, so the validity check judges only bytes that
    // came.
    reply.setReceived(got);
    return read && reply.isValidFor(count) ? 0 : -1;
}

int32_t sendSyncByte(int32_t port) {
    if (!SendFrame(port, buildSync())) {
        return -2;
    }
    std::optional<uint8_t> byte;
    if (!readOneByte(port, byte)) {
        return -2;
    }
    return byte == ReplyStart ? 0 : -1;
}

} // namespace zecmds
