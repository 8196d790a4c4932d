/*
 * Both functions run the same synchronisation loop and differ only in the options they hand to it.
 */
#include "resync.hpp"

#include "ze70_sync.hpp"

namespace zecmds {

bool Resync(int32_t port) {
    return ze70::synchronise(port, ze70::kCommandSync);
}

bool synchronize(int32_t port) {
    return ze70::synchronise(port, {ze70::kCommandSyncTimeoutMs, ze70::kSyncAttempts,
                                    ze70::SyncPurge::BeforeFirstAndAfterEachFailure});
}

} // namespace zecmds
