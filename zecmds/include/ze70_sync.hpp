// The re-synchronisation every request sequence to the electronics begins with: sync attempts at a
// short read time-out, the port's own time-out and line speed restored afterwards. One loop for the
// library, the link and the acquisition threads; they differ only in their plan.
#pragma once

#include "zecmds.h"

#include <cstdint>

namespace ze70 {

// When the receive queue is cleared around the attempts. Either way no byte that was waiting
// before an attempt is taken for its answer; they differ only in the clear after the last failure.
enum class SyncPurge {
    BeforeEachAttempt,
    BeforeFirstAndAfterEachFailure,
};

struct SyncPlan {
    int32_t timeoutMs; // the read time-out while the attempts run
    int attempts;
    SyncPurge purge;
};

constexpr int kSyncAttempts = 13;
// Commands from the window thread and the library's own sequences.
constexpr int32_t kCommandSyncTimeoutMs = 50;
// The acquisition threads, which re-synchronise before every exchange.
constexpr int32_t kAcquisitionSyncTimeoutMs = 25;

constexpr SyncPlan kCommandSync{kCommandSyncTimeoutMs, kSyncAttempts, SyncPurge::BeforeEachAttempt};

// True when an attempt was answered. A port that cannot report its settings is not usable: nothing
// is sent and nothing needs restoring.
inline bool synchronise(int32_t port, const SyncPlan& plan) {
    int32_t savedTimeout = 0;
    int32_t baud = 0;
    if (GetPortConfig(port, &savedTimeout, &baud) != 0) {
        return false;
    }
    (void)ConfigPort(port, plan.timeoutMs, baud);
    const bool purgeEachTime = plan.purge == SyncPurge::BeforeEachAttempt;
    if (!purgeEachTime) {
        (void)ClearRxBuffer(port);
    }
    bool answered = false;
    for (int attempt = 0; attempt < plan.attempts && !answered; ++attempt) {
        if (purgeEachTime) {
            (void)ClearRxBuffer(port);
        }
        answered = SendSync(port) == 0;
        if (!answered && !purgeEachTime) {
            (void)ClearRxBuffer(port);
        }
    }
    (void)ConfigPort(port, savedTimeout, baud);
    return answered;
}

} // namespace ze70
