// Re-synchronisation: sync attempts at a short read time-out, the port's own time-out and line
// speed restored afterwards.
#pragma once

#include <cstdint>

namespace zecmds {

constexpr int32_t kSyncTimeoutMs = 50;
constexpr int kSyncAttempts = 13;

// Clears the receive queue before each attempt; true when an attempt was answered.
bool Resync(int32_t port);

// Clears the receive queue once before the first attempt and after each failed one.
bool synchronize(int32_t port);

} // namespace zecmds
