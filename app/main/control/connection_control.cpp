#include "main/control/connection_control.h"

#include "eval/status/status_evaluator.h"
#include "link/electronics_link.h"
#include "main/control/connection_questions.h"
#include "main/control/controller_state.h"
#include "main/control/display_switcher.h"
#include "main/control/held_data.h"
#include "main/control/link_holder.h"
#include "main/control/port_return_watcher.h"
#include "main/control/request_dispatcher.h"
#include "main/control/settings_keeper.h"
#include "main/control/view_actions.h"
#include "main/main_form.h"
#include "main/startup/startup_form.h"
#include "port_finding.hpp"

#include <QThread>

namespace orvex::main {

namespace {

constexpr int kFirstPort = 1;
constexpr int kLastPort = 255;
constexpr int kRestartDelayMs = 300;

// Marks the window busy with the connection while it lives, so the dispatcher holds its request.
class SearchGuard {
public:
    explicit SearchGuard(ControllerState& state) : state_(state), previous_(state.searching) {
        state_.searching = true;
    }
    ~SearchGuard() { state_.searching = previous_; }
    SearchGuard(const SearchGuard&) = delete;
    SearchGuard& operator=(const SearchGuard&) = delete;

private:
    ControllerState& state_;
    bool previous_;
};

} // namespace

ConnectionControl::ConnectionControl(ControllerState& state, TMainForm& form, LinkHolder& link,
                                     RequestDispatcher& requests, status::StatusEvaluator& evaluator,
                                     SettingsKeeper& settings, ViewActions& viewActions,
                                     DisplaySwitcher& displays, Options options)
    : state_(state), form_(form), link_(link), requests_(requests), evaluator_(evaluator),
      settings_(settings), viewActions_(viewActions), displays_(displays), options_(std::move(options)) {
    RestartTimer.setSingleShot(true);
    RestartTimer.setInterval(kRestartDelayMs);
    QObject::connect(&RestartTimer, &QTimer::timeout, &RestartTimer, [this] { SearchForElectronics(); });
}

QString ConnectionControl::pollingText(int port) {
    return QStringLiteral("Polling Com%1...").arg(port);
}

void ConnectionControl::SearchForElectronics() {
    ControllerState& s = state_;
    TStartup* startup = startup_;
    zecmds::diagnosis::SearchFindings findings; // why each port gave nothing, for the question
    // The samples held so far stay with the old link until electronics answer: a search that finds
    // nothing must not cost the data captured before the line was lost. Its port is closed first, so
    // the search can open the same COM number afresh.
    std::unique_ptr<link::ElectronicsLink> held = link_.take();
    if (held != nullptr && held->PortOpen()) {
        held->ClosePortLink();
    }
    {
        SearchGuard guard(s);
        if (startup != nullptr) {
            startup->setCaption(QStringLiteral("Searching for Orvex Electronics..."));
        }
        s.alarmHistory.clear();
        if (startup != nullptr) {
            startup->showAndRepaint();
        }
        for (int port = kFirstPort; port <= kLastPort; ++port) {
            if (startup != nullptr) {
                startup->setLabelText(pollingText(port));
            }
            link::ElectronicsLink& link = link_.replace(port);
            QString foundText;
            auto type = ze70::ElectronicsType::ZE70c;
            if (link.FindElectronics(foundText, type)) {
                held.reset();
                s.alarmHistory.clear();
                evaluator_.resetIndexAndAlarms();
                goLiveOnFoundElectronics(link, foundText, type);
                return;
            }
            findings.add(zecmds::diagnosis::findingFor(port, link.PortOpen(), link.Unsupported(),
                                                       link.SpoiltRepliesAt()));
            link.ClosePortLink();
        }
        if (held != nullptr) {
            link_.restore(std::move(held));
        }
        s.alarmHistory.clear();
        evaluator_.resetIndexAndAlarms();
        if (startup != nullptr) {
            startup->hide();
        }
    }
    std::function<void()> help;
    if (options_.showHelp) {
        help = [this] { options_.showHelp(QStringLiteral("noOrvex")); };
    }
    switch (askCannotDetect(&form_, help, QString::fromStdString(findings.reason()))) {
    case NoElectronicsAnswer::Ignore:
        EnterDemoMode();
        break;
    case NoElectronicsAnswer::Retry:
        RestartTimer.start();
        break;
    }
}

void ConnectionControl::SearchFromMenu() {
    ControllerState& s = state_;
    s.views.setDataDisplays(link::ViewState::Live);
    s.commandPending = true;
    requests_.PostRequest(ReadWriteRequest::SearchElectronics, request_delay::kSearchElectronics);
}

void ConnectionControl::EnterDemoMode() {
    ControllerState& s = state_;
    if (link::ElectronicsLink* link = link_.get()) {
        link->ClearStartRefused();
    }
    s.demoMode = true;
    form_.applyDemoModeEnabling();
    form_.setWindowTitle(QString::fromLatin1(kDemoModeCaption));
    link_.applyPlotLengths(s.settings);
    held_data::enterDemoMode(s, form_, link_.get());
    // Demo mode reads nothing: an engineering display left open would show stale values as if live.
    displays_.CloseEngineeringDisplay();
}

void ConnectionControl::EnterLiveMode() {
    ControllerState& s = state_;
    form_.applyLiveModeEnabling();
    s.demoMode = false;
    held_data::enterLiveMode(s, form_, link_.get());
    form_.setWindowTitle(QString::fromLatin1(kLiveModeCaption));
    displays_.RebuildCurrentDisplay();
    settings_.LoadSettings();
}

void ConnectionControl::HandleCommunicationError() {
    ControllerState& s = state_;
    if (s.shuttingDown) {
        return; // the program is ending: nothing to reconnect
    }
    SearchGuard guard(s);
    TStartup* startup = startup_;
    for (;;) {
        link::ElectronicsLink* link = link_.get();
        if (link != nullptr) {
            link->EndStreaming();
        }
        std::function<void()> help;
        if (options_.showHelp && s.currentDisplay != core::DisplayMode::Engineering) {
            help = [this] { options_.showHelp(QStringLiteral("noOrvex")); };
        }
        switch (askWatchingThePort(link, help)) {
        case CommunicationErrorAnswer::No:
            EnterDemoMode();
            if (link != nullptr) {
                link->ClosePortLink();
            }
            return;
        case CommunicationErrorAnswer::All:
            if (link != nullptr) {
                link->ClosePortLink();
            }
            RestartTimer.start();
            return;
        case CommunicationErrorAnswer::Yes:
            break;
        }
        if (startup != nullptr) {
            startup->setLabelText(QStringLiteral("Trying to Communicate with Electronics..."));
            startup->showAndRepaint();
        }
        QString foundText;
        auto type = ze70::ElectronicsType::ZE70c;
        if (link != nullptr) {
            // Opened afresh: electronics that were unplugged and plugged in again are a new device
            // behind the same port, which the old handle never reaches.
            link->ClosePortLink();
        }
        if (link != nullptr && link->FindElectronics(foundText, type)) {
            goLiveOnFoundElectronics(*link, foundText, type);
            return;
        }
        if (startup != nullptr) {
            startup->hide();
        }
        // Not found: the same question again.
    }
}

CommunicationErrorAnswer ConnectionControl::askWatchingThePort(link::ElectronicsLink* link,
                                                               const std::function<void()>& help) {
    if (link == nullptr) {
        return askCommunicationError(&form_, help);
    }
    main::PortReturnWatcher::Hooks hooks;
    // The link's thread has ended, so its port is free to close; Yes opens it afresh in any case.
    hooks.releasePort = [link] { link->ClosePortLink(); };
    hooks.electronicsBack = [this] { return answerCommunicationErrorWithYes(&form_); };
    const main::PortReturnWatcher watcher(link->PortNumber(), std::move(hooks));
    return askCommunicationError(&form_, help);
}

void ConnectionControl::goLiveOnFoundElectronics(link::ElectronicsLink& link, const QString& foundText,
                                                 ze70::ElectronicsType type) {
    state_.electronicsType = type;
    showFoundText(foundText);
    if (TStartup* startup = startup_) {
        startup->hide();
    }
    // From the interpolation the identification has just read: electronics reset or replaced while
    // the line was down may run at another one.
    settings_.RecomputeUnitConversion(link.InterpolationCode());
    EnterLiveMode();
    link_.applyPlotLengths(state_.settings);
    viewActions_.UpdateWindowTitle();
    viewActions_.ApplyViewState();
}

void ConnectionControl::showFoundText(const QString& foundText) {
    if (TStartup* startup = startup_) {
        startup->setLabelText(foundText);
        startup->repaintNow();
    }
    // The technician reads the found text; nothing else may run meanwhile (no thread is alive).
    QThread::msleep(static_cast<unsigned long>(options_.foundTextPauseMs));
}

} // namespace orvex::main
