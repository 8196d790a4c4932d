#include "main/control/port_return_watcher.h"

#include "link/electronics_link.h"
#include "port_diagnosis.hpp"

#include <QThread>

namespace orvex::main {

namespace {

// A device that is there but whose electronics stay silent is asked again only this much later: each
// unanswered identification holds the port for its time-outs at both line speeds.
constexpr std::chrono::milliseconds kRetryAfterSilence{3000};

// Identifies the electronics on COM `port` as the search does, with a link of its own that has no
// window side and starts no thread, so it may live and die on the probe's thread. The port is closed
// again before it returns.
bool electronicsAnswer(int port) {
    link::ElectronicsLink probe(port);
    QString foundText;
    auto type = ze70::ElectronicsType::ZE70c;
    const bool found = probe.FindElectronics(foundText, type);
    probe.ClosePortLink();
    return found;
}

} // namespace

PortReturnWatcher::PortReturnWatcher(int port, Hooks hooks, std::chrono::milliseconds interval)
    : port_(port), hooks_(std::move(hooks)) {
    timer_.setInterval(interval);
    connect(&timer_, &QTimer::timeout, this, &PortReturnWatcher::look);
    timer_.start();
}

PortReturnWatcher::~PortReturnWatcher() {
    timer_.stop();
    if (probe_ != nullptr) {
        probe_->wait();
    }
}

void PortReturnWatcher::look() {
    if (probe_ != nullptr) {
        return; // one probe at a time; its end is reported by probeFinished
    }
    if (sinceFailedProbe_.isValid() && sinceFailedProbe_.elapsed() < kRetryAfterSilence.count()) {
        return;
    }
    // Cheap, and it opens nothing that stays open: the port map entry, the device it leads to and
    // whether that device opens. A device the window's link still holds (electronics silent on a
    // present adapter) counts as in use and is not probed: only a device that came back is.
    if (zecmds::diagnosis::diagnosePort(port_).state != zecmds::diagnosis::PortState::Usable) {
        return;
    }
    if (hooks_.releasePort) {
        hooks_.releasePort();
    }
    probeAnswered_ = false;
    const int port = port_;
    probe_.reset(QThread::create([this, port] { probeAnswered_ = electronicsAnswer(port); }));
    connect(probe_.get(), &QThread::finished, this, &PortReturnWatcher::probeFinished);
    probe_->start();
}

void PortReturnWatcher::probeFinished() {
    probe_->wait();
    probe_.reset();
    if (!probeAnswered_) {
        sinceFailedProbe_.start();
        return;
    }
    sinceFailedProbe_.invalidate();
    if (hooks_.electronicsBack && hooks_.electronicsBack()) {
        timer_.stop(); // said once: the reconnect that follows uses the port
    }
}

} // namespace orvex::main
