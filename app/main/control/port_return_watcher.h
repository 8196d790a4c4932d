// Watches a COM port while the program waits for the technician after the electronics stopped
// answering: once the device behind the port is back (a re-plugged adapter) and the electronics on
// it answer the identification, it says so. The identification runs on a thread of its own, so the
// window stays responsive while a device that does not answer takes its time-outs.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

class QThread;

namespace orvex::main {

class PortReturnWatcher : public QObject {
public:
    struct Hooks {
        // Before a probe: the window's own link lets go of the port, so the probe can open the
        // device now behind the COM number (the link's handle still names the one that went away).
        std::function<void()> releasePort;
        // The electronics answered the identification. True when that was taken up; false (nobody
        // to tell just now) keeps the watch going.
        std::function<bool()> electronicsBack;
    };

    static constexpr std::chrono::milliseconds kLookInterval{500};

    // Starts watching COM `port` at once.
    PortReturnWatcher(int port, Hooks hooks, std::chrono::milliseconds interval = kLookInterval);
    // Waits for a probe under way: nobody else may use the port until it is closed again.
    ~PortReturnWatcher() override;
    PortReturnWatcher(const PortReturnWatcher&) = delete;
    PortReturnWatcher& operator=(const PortReturnWatcher&) = delete;

private:
    void look();
    void probeFinished();

    int port_;
    Hooks hooks_;
    QTimer timer_;
    std::unique_ptr<QThread> probe_;
    std::atomic<bool> probeAnswered_{false};
    QElapsedTimer sinceFailedProbe_; // invalid until a probe was not answered
};

} // namespace orvex::main
