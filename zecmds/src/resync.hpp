// The library's re-synchronisations, both on the one loop of ze70_sync.hpp.
#pragma once

#include <cstdint>

namespace zecmds {

// Clears the receive queue before each attempt; true when an attempt was answered.
bool Resync(int32_t port);

// Clears the receive queue once before the first attempt and after each failed one.
bool synchronize(int32_t port);

} // namespace zecmds
