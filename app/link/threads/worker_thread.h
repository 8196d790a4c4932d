// What the five worker threads have in common: the blocking hand-over into the GUI thread, the
// re-synchronisation with the electronics, the interval clock and the end handling that runs on the
// GUI thread after the thread's loop has ended.
#pragma once

#include "link/data_set.h"
#include "link/link_flags.h"
#include "link/measurement/measurement_recorder.h"
#include "link/millisecond_clock.h"
#include "link/window_side.h"
#include "ze70_sync.hpp"

#include <QMetaObject>
#include <QThread>
#include <cstdint>
#include <utility>

namespace orvex::link {

enum class ThreadMode { Live, Replay };

// What every worker receives at creation: the port, the shared flags, the window side, the clock,
// and the GUI-thread object its hand-over calls run on.
struct WorkerContext {
    int port = 0;
    LinkFlags& flags;
    WindowSide window;
    MillisecondClock& clock;
    QObject& gui;
};

class WorkerThread : public QThread {
public:
    // `name` names the thread for the system (debuggers, top).
    WorkerThread(const WorkerContext& context, const char* name);

    // End handling, on the GUI thread after run() has returned: writes the ring bookkeeping back,
    // clears the running flags and finally reports a replay end or a communication error to the
    // controller (the controller may delete the link from there; nothing runs after it).
    virtual void ThreadDone() = 0;

    bool errorFlag() const { return errorFlag_; }

    // GUI thread, before ThreadDone: report nothing to the controller (the link is going away).
    void suppressReport() { reportSuppressed_ = true; }

    // GUI thread, before the start: a live acquisition writes its records into this measurement and
    // ends it with its end handling.
    void recordInto(MeasurementRecorder recorder) { recorder_ = std::move(recorder); }

protected:
    void run() final { Execute(); }
    virtual void Execute() = 0;

    // Runs `fn` on the GUI thread and waits until it has returned.
    template <typename Fn>
    void synchronise(Fn&& fn) {
        QMetaObject::invokeMethod(&context_.gui, std::forward<Fn>(fn), Qt::BlockingQueuedConnection);
    }

    bool stopRequested() const { return context_.flags.stopRequested.load(); }
    void requestStop() { context_.flags.stopRequested = true; }

    // The worker's own re-synchronisation: up to 13 syncs at a 25 ms time-out, the port's time-out
    // restored. The streaming threads clear the receive queue before every attempt, the polling
    // threads once and after every failed attempt.
    bool SyncElectronics(ze70::SyncPurge purge);

    // Seconds since `lastMs` (the clock read now), and `lastMs` moved to a fresh clock reading.
    float takeInterval(int64_t& lastMs);
    // Waits at least `seconds` on the millisecond clock.
    void waitSeconds(float seconds);

    // The streaming threads' end of stream: up to three times the stop sequence, a purge, a sync and
    // a status read; true when the electronics answered ordinary requests again.
    bool endStream(int stopCount);

    // Clears the shared running and stop flags (end handling).
    void clearRunningFlags();
    // The end handling of a thread that wrote or replayed `state`'s ring, once a replay has settled
    // backCount: live, the ring's indexes follow the `counter` samples written and the measurement
    // ends (Stopped, or ConnectionLost when the thread gave up); then the thread is marked inactive,
    // the flags cleared and the end reported.
    void finishRingRun(RingState& state, bool replay, int counter);
    // The controller calls that end an end handling: ReplayFinished for a replay, then
    // HandleCommunicationError when the thread gave up.
    void reportEnd(bool replay, bool communicationError);

    WorkerContext context_;
    MeasurementRecorder recorder_;
    double recordEpoch_ = 0.0; // clock seconds when the acquisition began: the measurement's time 0
    bool errorFlag_ = false;   // the thread gave up on the electronics
    bool reportSuppressed_ = false;
};

} // namespace orvex::link
