#include "link/threads/worker_thread.h"

#include "zecmds.h"

#include <algorithm>
#include <cmath>

namespace orvex::link {

namespace {
constexpr int kEndStreamAttempts = 3;
} // namespace

WorkerThread::WorkerThread(const WorkerContext& context, const char* name) : context_(context) {
    setObjectName(QString::fromLatin1(name)); // also the thread's name in the system's tools
}

bool WorkerThread::SyncElectronics(ze70::SyncPurge purge) {
    return ze70::synchronise(context_.port, {ze70::kAcquisitionSyncTimeoutMs, ze70::kSyncAttempts, purge});
}

float WorkerThread::takeInterval(int64_t& lastMs) {
    const float interval = static_cast<float>(context_.clock.nowMs() - lastMs) * 0.001f;
    lastMs = context_.clock.nowMs();
    return interval;
}

void WorkerThread::waitSeconds(float seconds) {
    if (!(seconds > 0.0f)) {
        return; // also for a NaN interval from a damaged file
    }
    // Whole milliseconds, rounded up, so the wait is never shorter than asked. A loaded file may hold
    // any interval: the wait is cut short by a stop request (checked every slice) and bounded, so a
    // damaged interval cannot keep the thread from ending.
    constexpr double kLongestWaitMs = 3'600'000.0;
    constexpr int64_t kSliceMs = 50;
    // A microsecond of slack keeps float noise (0.05f is 50.0000007 ms) from adding a millisecond.
    const double ms = std::min(std::ceil(static_cast<double>(seconds) * 1000.0 - 0.001), kLongestWaitMs);
    const int64_t wanted = static_cast<int64_t>(ms);
    const int64_t start = context_.clock.nowMs();
    for (int64_t elapsed = 0; elapsed < wanted; elapsed = context_.clock.nowMs() - start) {
        if (stopRequested()) {
            return;
        }
        context_.clock.sleepMs(std::min(wanted - elapsed, kSliceMs));
    }
}

bool WorkerThread::endStream(int stopCount) {
    const int port = context_.port;
    for (int attempt = 0; attempt < kEndStreamAttempts; ++attempt) {
        EndAsync(port, stopCount);
        ClearRxBuffer(port);
        if (SyncElectronics(ze70::SyncPurge::BeforeEachAttempt) && ReadStatus(port) >= 0) {
            return true;
        }
    }
    return false;
}

void WorkerThread::clearRunningFlags() {
    context_.flags.threadRunning = false;
    context_.flags.stopRequested = false;
}

void WorkerThread::finishRingRun(RingState& state, bool replay, int counter) {
    if (!replay) {
        state.replayIndex = counter - 1;
        state.writeIndex = counter;
        recorder_.end(errorFlag_);
    }
    state.threadActive = false;
    clearRunningFlags();
    reportEnd(replay, errorFlag_);
}

void WorkerThread::reportEnd(bool replay, bool communicationError) {
    LinkController* controller = context_.window.controller;
    if (controller == nullptr || reportSuppressed_) {
        return;
    }
    if (replay) {
        controller->ReplayFinished();
    }
    if (communicationError) {
        controller->HandleCommunicationError();
    }
}

} // namespace orvex::link
