// The search for the electronics on COM1 to COM255, live and demo mode, and what happens when the
// electronics stop answering (reconnect on the same port, search all ports again, or demo mode).
#pragma once

#include "main/control/connection_questions.h"
#include "ze70_registers.hpp"

#include <QString>
#include <QTimer>
#include <functional>

namespace orvex::status {
class StatusEvaluator;
} // namespace orvex::status

namespace orvex::link {
class ElectronicsLink;
} // namespace orvex::link

namespace orvex::main {

class DisplaySwitcher;
class LinkHolder;
class RequestDispatcher;
class SettingsKeeper;
class TMainForm;
class TStartup;
class ViewActions;
struct ControllerState;

class ConnectionControl {
public:
    // How the questions offer help and how long the found text stays readable.
    struct Options {
        std::function<void(const QString&)> showHelp; // empty: the questions offer no help
        int foundTextPauseMs = 1000;
    };

    ConnectionControl(ControllerState& state, TMainForm& form, LinkHolder& link, RequestDispatcher& requests,
                      status::StatusEvaluator& evaluator, SettingsKeeper& settings, ViewActions& viewActions,
                      DisplaySwitcher& displays, Options options);

    // Where the search shows its progress (null: nowhere).
    void setStartupWindow(TStartup* startup) { startup_ = startup; }

    // From COM1 up: the first port whose electronics answer starts live mode; none asks Retry
    // (a new search 300 ms later) or Ignore (demo mode).
    void SearchForElectronics();
    // Tools > "&Search For Orvex Electronics" (demo mode only): every data display Live, then the
    // SearchElectronics request.
    void SearchFromMenu();
    void EnterDemoMode();
    void EnterLiveMode();
    // Yes reconnects on the same port (asking again while that fails), All searches again, No gives
    // demo mode. While the question is up the port is watched: electronics that come back on it and
    // answer are reconnected as if Yes had been clicked.
    void HandleCommunicationError();

    // Starts a new search 300 ms after it is armed.
    QTimer RestartTimer;

    static QString pollingText(int port);

private:
    // Electronics answered on `link`'s port: the found text for a moment, then live mode on the
    // interpolation they reported. One order for the search and for a reconnect.
    void goLiveOnFoundElectronics(link::ElectronicsLink& link, const QString& foundText,
                                  ze70::ElectronicsType type);
    void showFoundText(const QString& foundText);
    // The communication-error question, answered by itself with Yes once the electronics on the
    // link's port answer again. When it returns, nothing but the link uses the port.
    CommunicationErrorAnswer askWatchingThePort(link::ElectronicsLink* link,
                                                const std::function<void()>& help);

    ControllerState& state_;
    TMainForm& form_;
    LinkHolder& link_;
    RequestDispatcher& requests_;
    status::StatusEvaluator& evaluator_;
    SettingsKeeper& settings_;
    ViewActions& viewActions_;
    DisplaySwitcher& displays_;
    Options options_;
    TStartup* startup_ = nullptr;
};

} // namespace orvex::main
