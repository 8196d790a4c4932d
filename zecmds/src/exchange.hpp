// The exchanges every register call is made of: a request answered by a data reply, by the
// acknowledge byte, or not at all, and the sync handshake.
#pragma once

#include "frame.hpp"
#include "reply.hpp"

#include <cstddef>
#include <cstdint>

namespace zecmds {

// Writes the frame with one write call; true when the call reported success.
bool SendFrame(int32_t port, const Frame& frame);

// Reads one byte: 0 when it is the acknowledge, -1 when another byte or none came.
int32_t awaitAcknowledge(int32_t port);

// Request, then the acknowledge: 0, -1, or -2 when the request was not written.
int32_t writeExchange(int32_t port, const Frame& request);

// Request, then a data reply of `count` (at most 10) data bytes read with one call into `reply`:
// 0 when it is valid, -1 when not, -2 when the request was not written.
int32_t readExchange(int32_t port, const Frame& request, std::size_t count, Reply& reply);

// The sync handshake: 0 answered, -1 not, -2 when the write or the read call failed.
int32_t sendSyncByte(int32_t port);

} // namespace zecmds
