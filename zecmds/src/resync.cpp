#include "resync.hpp"

#include "zecmds.h"

namespace zecmds {
namespace {

enum class ClearQueue { BeforeEachAttempt, BeforeFirstAndAfterFailures };

bool syncAttempts(int32_t port, ClearQueue clearing) {
    int32_t timeout = 0;
    int32_t baud = 0;
    if (GetPortConfig(port, &timeout, &baud) != 0) {
        return false; // nothing to restore: the port is not usable
    }
    (void)ConfigPort(port, kSyncTimeoutMs, baud);
    bool answered = false;
    if (clearing == ClearQueue::BeforeFirstAndAfterFailures) {
        (void)ClearRxBuffer(port);
    }
    for (int attempt = 0; attempt < kSyncAttempts && !answered; ++attempt) {
        if (clearing == ClearQueue::BeforeEachAttempt) {
            (void)ClearRxBuffer(port);
        }
        answered = SendSync(port) == 0;
        if (!answered && clearing == ClearQueue::BeforeFirstAndAfterFailures) {
            (void)ClearRxBuffer(port);
        }
    }
    (void)ConfigPort(port, timeout, baud);
    return answered;
}

} // namespace

bool Resync(int32_t port) {
    return syncAttempts(port, ClearQueue::BeforeEachAttempt);
}

bool synchronize(int32_t port) {
    return syncAttempts(port, ClearQueue::BeforeFirstAndAfterFailures);
}

} // namespace zecmds
