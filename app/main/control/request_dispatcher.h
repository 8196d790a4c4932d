// The request dispatcher: one pending request, ReadWriteTimer, and the rule that a request is served
// only once no acquisition thread is alive. It never blocks: while a thread runs it lets the timer
// fire again at the delay of the post.
#pragma once

#include "main/control/read_write_request.h"

#include <QObject>
#include <QTimer>
#include <functional>

namespace orvex::main {

class RequestDispatcher : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void()> requestStop; // ask the running thread to end
        // A thread is alive (its end handling has not run), or the window is busy with the search or a
        // communication failure: the request waits.
        std::function<bool()> isAcquiring;
        std::function<void(ReadWriteRequest)> serve; // serve a request on the window thread
    };

    explicit RequestDispatcher(Hooks hooks, QObject* parent = nullptr);

    // Asks the link to stop, stores the request (replacing one still waiting) and arms the timer
    // with the delay.
    void PostRequest(ReadWriteRequest request, int delayMs);

    ReadWriteRequest pending() const { return pending_; }
    bool armed() const { return ReadWriteTimer.isActive(); }
    int interval() const { return ReadWriteTimer.interval(); }

    // The timer's handler; public so that the wiring and tests may run it at once.
    void ReadWriteTimerTimer();

private:
    Hooks hooks_;
    ReadWriteRequest pending_ = ReadWriteRequest::None;
    QTimer ReadWriteTimer;
};

} // namespace orvex::main
