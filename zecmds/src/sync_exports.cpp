// Re-synchronisation exports and the combined sync-then-register calls.
#include "resync.hpp"
#include "zecmds.h"

namespace {

// Gives C callers a port resync, alone or followed by one register read or write chosen by family,
// returning 1 for success and 0 for failure.
enum Family : int32_t { Older = 0, ZE70 = 1, ZQB = 2 };

constexpr int32_t kLow16 = 0xFFFF;
constexpr int32_t kLow24 = 0xFFFFFF;

} // namespace

extern "C" {

int32_t DoSynchronize(int32_t port) {
    return zecmds::synchronize(port) ? 1 : 0;
}

int32_t SyncAndWrite(int32_t port, int32_t family, int32_t word) {
    // Rejecting unknown families here leaves the port untouched and lets the default case below
    // mean ZQB alone.
    if (family != Older && family != ZE70 && family != ZQB) {
        return 0;
    }
    if (!zecmds::Resync(port)) {
        return 0;
    }
    int32_t result = -1;
    switch (family) {
    case Older:
        // Only the low 16 bits are passed on, so 0x123456 becomes 0x3456.
        result = WriteRegister(port, word & kLow16);
        break;
    case ZE70:
        result = WriteRegisterZE70(port, word & kLow24);
        break;
    default:
        result = WriteRegisterZQB(port, word & kLow24);
        break;
    }
    return result == 0 ? 1 : 0;
}

int32_t SyncAndRead(int32_t port, int32_t family, int32_t word, uint16_t* value) {
    if (family != Older && family != ZE70 && family != ZQB) {
        return 0;
    }
    // Both early returns leave value unwritten, so callers must see 1 before using it.
    if (!zecmds::Resync(port)) {
        return 0;
    }
    int32_t result = -1;
    switch (family) {
    case Older:
        result = ReadRegister(port, word & kLow16, value);
        break;
    case ZE70:
        result = ReadRegisterZE70(port, word, value);
        break;
    default:
        result = ReadRegisterZQB(port, word, value);
        break;
    }
    // A register result of 0 becomes 1; anything else looks the same as a failed resync.
    return result == 0 ? 1 : 0;
}

} // extern "C"
