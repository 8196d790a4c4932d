/*
 * Drives the Qt event loop of the link tests by hand from the test thread. runUntil checks its
 * condition, then turns the loop briefly, over and over; runFor is the same wait with the clock as
 * its condition.
 */
#include "event_loop.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>

namespace orvex::test {

void ensureApplication() {
    if (QCoreApplication::instance() == nullptr) {
        // Static, because the application keeps references to them.
        static int argc = 1;
        static char name[] = "link_tests";
        static char* argv[] = {name, nullptr};
        static QCoreApplication application(argc, argv);
    }
}

namespace {
void turn() {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // processEvents() alone leaves deferred deletions waiting when no event loop is running.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
} // namespace

bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    ensureApplication();
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        turn();
        QThread::usleep(200);
    }
    // One more turn delivers what was posted as the condition came true.
    turn();
    return true;
}

void runFor(std::chrono::milliseconds duration) {
    const auto deadline = std::chrono::steady_clock::now() + duration;
    runUntil([&] { return std::chrono::steady_clock::now() >= deadline; },
             duration + std::chrono::seconds(1));
}

} // namespace orvex::test
