#include "main/control/request_dispatcher.h"

#include <utility>

namespace orvex::main {

namespace {
constexpr int kFirstInterval = 100; // the timer's interval before the first post
}

RequestDispatcher::RequestDispatcher(Hooks hooks, QObject* parent)
    : QObject(parent), hooks_(std::move(hooks)) {
    ReadWriteTimer.setInterval(kFirstInterval);
    // Repeating: while a thread is still alive the handler simply returns and the timer fires again
    // at the same interval.
    ReadWriteTimer.setSingleShot(false);
    connect(&ReadWriteTimer, &QTimer::timeout, this, &RequestDispatcher::ReadWriteTimerTimer);
}

void RequestDispatcher::PostRequest(ReadWriteRequest request, int delayMs) {
    if (hooks_.requestStop) {
        hooks_.requestStop();
    }
    pending_ = request;
    ReadWriteTimer.start(delayMs);
}

void RequestDispatcher::ReadWriteTimerTimer() {
    if (hooks_.isAcquiring && hooks_.isAcquiring()) {
        // The request needs the port: a thread started since the post (Acquire is served at once)
        // is asked to end as well, so the request cannot wait for ever.
        if (hooks_.requestStop) {
            hooks_.requestStop();
        }
        if (!ReadWriteTimer.isActive()) {
            ReadWriteTimer.start(); // run by hand while disarmed: keep polling all the same
        }
        return;
    }
    ReadWriteTimer.stop();
    // Taken before serving: a body that shows a dialog runs the event loop, and a post made meanwhile
    // must not be lost or served twice.
    const ReadWriteRequest request = std::exchange(pending_, ReadWriteRequest::None);
    if (request != ReadWriteRequest::None && hooks_.serve) {
        hooks_.serve(request);
    }
}

} // namespace orvex::main
