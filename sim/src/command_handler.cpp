/*
 * Turns one parsed request and the model time into the answer the electronics give, reading or
 * changing the electronics state on the way. Syncs and stream starts are settled at once, while
 * frames are sorted by command and end as a data reply, a bare acknowledge or a response without
 * bytes. What has to happen after the answer, such as streaming or a reboot, is not done here but
 * handed back in the response's `next`.
 */
#include "command_handler.hpp"

#include "wire_format.hpp"

namespace ze70sim {

namespace {

// Low byte first: 0x34, 0x12 gives 0x1234. Nothing is bounds-checked, so the caller must know that
// `offset + 1` lies inside the payload.
uint16_t word16(const std::vector<uint8_t>& p, std::size_t offset) {
    return static_cast<uint16_t>(p[offset] | (p[offset + 1] << 8));
}

// The count of an address request, or nullopt when the payload is not one.
std::optional<std::size_t> requestedCount(const std::vector<uint8_t>& payload) {
    if (payload.size() != 4) {
        return std::nullopt;
    }
    return word16(payload, 2);
}

// Replies longer than this are not answered (the library reads at most 10 data bytes).
constexpr std::size_t kMaxReplyData = 64;

} // namespace

Response CommandHandler::acknowledge() {
    Response r;
    r.kind = Response::Kind::Acknowledge;
    r.bytes = {wire::Acknowledge};
    return r;
}

Response CommandHandler::reply(uint8_t command, uint32_t value, std::size_t count) {
    Response r;
    // Checked before the zero case, so an oversized count returns the response without bytes, not
    // an acknowledge.
    if (count > kMaxReplyData) {
        return r;
    }
    if (count == 0) {
        return acknowledge();
    }
    r.kind = Response::Kind::Reply;
    r.bytes = wire::dataReply(command, wire::littleEndian(value, count));
    return r;
}

Response CommandHandler::handle(const Request& request, double t) {
    switch (request.kind) {
    case Request::Kind::Sync:
        return acknowledge();
    case Request::Kind::StreamStart: {
        Response r = acknowledge();
        r.next = Response::Next::Streaming;
        r.streamList = request.payload;
        return r;
    }
    case Request::Kind::Frame:
        break;
    }
    return handleFrame(request.command, request.payload, t);
}

Response CommandHandler::handleFrame(uint8_t command, const std::vector<uint8_t>& payload, double t) {
    namespace c = wire::cmd;
    // A payload that is not four bytes long counts as 0, which the default case turns into an
    // acknowledge.
    const std::size_t count = requestedCount(payload).value_or(0);
    switch (command) {
    case c::Write:
    case c::ZqbWrite:
        return handleWrite(command, payload, t);
    case c::Read:
        return handleRead(payload, t);
    case c::ZqbRead:
        if (payload.size() != 4) {
            return acknowledge();
        }
        return reply(command, electronics_.read(payload[2], t), 2);
    case c::ControllerVersion:
    case c::ControllerVersionM:
        // The fallback of 2 covers only payloads of another length; four bytes that ask for 0
        // still get just the acknowledge.
        return reply(command, electronics_.controllerVersion(), requestedCount(payload).value_or(2));
    case c::ControllerChecksumM:
        return reply(command, electronics_.firmwareChecksum(), requestedCount(payload).value_or(2));
    case c::PowerOnTime:
    case c::PowerOnTimeM:
        return reply(command, electronics_.powerOnHours(t), requestedCount(payload).value_or(4));
    case c::PowerOnCycles:
    case c::PowerOnCyclesM:
        return reply(command, electronics_.powerOnCycles(), requestedCount(payload).value_or(4));
    case c::SoftwareReset:
    case c::SoftwareResetM: {
        Response r;
        r.next = Response::Next::Reboot;
        return r;
    }
    case c::EncoderSignal: {
        Response r = acknowledge();
        r.next = Response::Next::Points;
        return r;
    }
    case c::EpotWrite:
        // The data word follows the address and count words, at bytes 4 and 5; a shorter payload
        // is acknowledged but writes nothing.
        if (payload.size() >= 6) {
            electronics_.writeEpot(word16(payload, 4));
        }
        return acknowledge();
    case c::EpotRead:
        return reply(command, electronics_.readEpot(), requestedCount(payload).value_or(4));
    case c::EpotFlash:
        electronics_.flashEpot();
        return acknowledge();
    default:
        return reply(command, 0, count);
    }
}

Response CommandHandler::handleRead(const std::vector<uint8_t>& payload, double t) {
    if (payload.size() != 4) {
        return acknowledge();
    }
    const uint8_t addressHigh = payload[1];
    const uint16_t count = word16(payload, 2);
    // Byte 2 is the count's low byte in one form and the register in the other, so the address's
    // high byte decides: 34 12 02 00 reads two bytes at 0x1234, 00 00 20 00 reads register 0x20.
    if (addressHigh != 0 && (count == 0 || count == 2 || count == 4)) {
        return reply(wire::cmd::Read, electronics_.readAddress(word16(payload, 0), t), count);
    }
    return reply(wire::cmd::Read, electronics_.read(payload[2], t), 2);
}

Response CommandHandler::handleWrite(uint8_t command, const std::vector<uint8_t>& payload, double t) {
    Response r = acknowledge();
    // Data comes first here: 34 12 90 00 writes 0x1234 to register byte 0x90. Payloads that fit
    // neither form are acknowledged with `write` left unset.
    if (payload.size() == 4) { // word request
        const uint8_t registerByte = payload[2];
        const uint16_t data = word16(payload, 0);
        electronics_.write(registerByte, data, t);
        r.write = RegisterWrite{registerByte, data, command};
    } else if (command == wire::cmd::Write && payload.size() == 6 && word16(payload, 2) == 2) {
        const uint16_t address = word16(payload, 0);
        const uint16_t data = word16(payload, 4);
        electronics_.writeAddress(address, data, t);
        r.write = RegisterWrite{static_cast<uint8_t>(address & 0xFF), data, command};
    }
    return r;
}

} // namespace ze70sim
