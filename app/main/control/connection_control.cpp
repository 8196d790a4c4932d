#include "main/control/connection_control.h"

#include "link/electronics_link.h"
#include "main/control/connection_questions.h"
#include "main/control/display_switcher.h"
#include "main/control/held_data.h"
#include "main/control/main_controller.h"
#include "main/control/request_dispatcher.h"
#include "main/main_form.h"
#include "main/startup/startup_form.h"
#include "port_finding.hpp"

#include <QThread>

namespace orvex {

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

ConnectionControl::ConnectionControl(MainController& controller) : c_(controller) {
    RestartTimer.setSingleShot(true);
    RestartTimer.setInterval(kRestartDelayMs);
    QObject::connect(&RestartTimer, &QTimer::timeout, &c_, [this] { SearchForElectronics(); });
}

QString ConnectionControl::pollingText(int port) {
    return QStringLiteral("Polling Com%1...").arg(port);
}

void ConnectionControl::SearchForElectronics() {
    ControllerState& s = c_.state();
    TStartup* startup = c_.startupWindow();
    zecmds::diagnosis::SearchFindings findings; // why each port gave nothing, for the question
    // The samples held so far stay with the old link until electronics answer: a search that finds
    // nothing must not cost the data captured before the line was lost. Its port is closed first, so
    // the search can open the same COM number afresh.
    std::unique_ptr<ElectronicsLink> held = c_.takeLink();
    if (held != nullptr && held->PortOpen()) {
        held->ClosePortLink();
    }
    {
        SearchGuard guard(s);
        if (startup != nullptr) {
            startup->setCaption(QStringLiteral("Searching for Orvex Electronics..."));
        }
        s.alarmLines.clear();
        if (startup != nullptr) {
            startup->showAndRepaint();
        }
        for (int port = kFirstPort; port <= kLastPort; ++port) {
            if (startup != nullptr) {
                startup->setLabelText(pollingText(port));
            }
            ElectronicsLink& link = c_.replaceLink(port);
            QString foundText;
            int type = 0;
            const bool answered = link.FindElectronics(foundText, type);
            s.electronicsType = type;
            if (answered) {
                held.reset();
                s.alarmLines.clear();
                c_.evaluator().resetIndexAndAlarms();
                showFoundText(foundText);
                if (startup != nullptr) {
                    startup->hide();
                }
                c_.RecomputeUnitConversion(link.InterpolationCode());
                EnterLiveMode();
                c_.applyPlotLengths();
                c_.UpdateWindowTitle();
                c_.ApplyViewState();
                return;
            }
            findings.add(zecmds::diagnosis::findingFor(port, link.PortOpen(), link.Unsupported()));
            link.ClosePortLink();
        }
        if (held != nullptr) {
            c_.restoreLink(std::move(held));
        }
        s.alarmLines.clear();
        c_.evaluator().resetIndexAndAlarms();
        if (startup != nullptr) {
            startup->hide();
        }
    }
    std::function<void()> help;
    if (c_.options().showHelp) {
        help = [this] { c_.showHelp(QStringLiteral("noOrvex")); };
    }
    switch (askCannotDetect(&c_.form(), help, QString::fromStdString(findings.reason()))) {
    case NoElectronicsAnswer::Ignore:
        EnterDemoMode();
        break;
    case NoElectronicsAnswer::Retry:
        RestartTimer.start();
        break;
    }
}

void ConnectionControl::SearchFromMenu() {
    ControllerState& s = c_.state();
    s.views.setDataDisplays(ViewState::Live);
    s.commandPending = true;
    c_.PostRequest(ReadWriteRequest::SearchElectronics, request_delay::kSearchElectronics);
}

void ConnectionControl::EnterDemoMode() {
    ControllerState& s = c_.state();
    if (ElectronicsLink* link = c_.linkOrNull()) {
        link->ClearStartRefused();
    }
    s.demoMode = true;
    c_.form().applyDemoModeEnabling();
    c_.form().setWindowTitle(QString::fromLatin1(kDemoModeCaption));
    c_.applyPlotLengths();
    held_data::enterDemoMode(c_);
    // Demo mode reads nothing: an engineering display left open would show stale values as if live.
    c_.displaySwitcher().CloseEngineeringDisplay();
}

void ConnectionControl::EnterLiveMode() {
    ControllerState& s = c_.state();
    c_.form().applyLiveModeEnabling();
    s.demoMode = false;
    held_data::enterLiveMode(c_);
    c_.form().setWindowTitle(QString::fromLatin1(kLiveModeCaption));
    c_.RebuildCurrentDisplay();
    c_.LoadSettings();
}

void ConnectionControl::HandleCommunicationError() {
    ControllerState& s = c_.state();
    if (s.shuttingDown) {
        return; // the program is ending: nothing to reconnect
    }
    SearchGuard guard(s);
    TStartup* startup = c_.startupWindow();
    for (;;) {
        ElectronicsLink* link = c_.linkOrNull();
        if (link != nullptr) {
            link->EndStreaming();
        }
        std::function<void()> help;
        if (c_.options().showHelp && s.currentDisplay != DisplayMode::Engineering) {
            help = [this] { c_.showHelp(QStringLiteral("noOrvex")); };
        }
        switch (askCommunicationError(&c_.form(), help)) {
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
        int type = 0;
        if (link != nullptr) {
            // Opened afresh: electronics that were unplugged and plugged in again are a new device
            // behind the same port, which the old handle never reaches.
            link->ClosePortLink();
        }
        if (link != nullptr && link->FindElectronics(foundText, type)) {
            s.electronicsType = type;
            EnterLiveMode();
            // The identification read the interpolation afresh: electronics that were reset or
            // replaced while the line was down may run at another one.
            c_.RecomputeUnitConversion(link->InterpolationCode());
            showFoundText(foundText);
            if (startup != nullptr) {
                startup->hide();
            }
            c_.UpdateWindowTitle();
            c_.ApplyViewState();
            return;
        }
        if (startup != nullptr) {
            startup->hide();
        }
        // Not found: the same question again.
    }
}

void ConnectionControl::showFoundText(const QString& foundText) {
    if (TStartup* startup = c_.startupWindow()) {
        startup->setLabelText(foundText);
        startup->repaintNow();
    }
    // The technician reads the found text; nothing else may run meanwhile (no thread is alive).
    QThread::msleep(static_cast<unsigned long>(c_.options().foundTextPauseMs));
}

} // namespace orvex
