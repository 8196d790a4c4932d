// The search for the electronics on COM1 to COM255, live and demo mode, and what happens when the
// electronics stop answering (reconnect on the same port, search all ports again, or demo mode).
#pragma once

#include <QString>
#include <QTimer>

namespace orvex {

class MainController;

class ConnectionControl {
public:
    explicit ConnectionControl(MainController& controller);

    // From COM1 up: the first port whose electronics answer starts live mode; none asks Retry
    // (a new search 300 ms later) or Ignore (demo mode).
    void SearchForElectronics();
    // Tools > "&Search For Orvex Electronics" (demo mode only): every data display Live, then the
    // SearchElectronics request.
    void SearchFromMenu();
    void EnterDemoMode();
    void EnterLiveMode();
    // Yes reconnects on the same port (asking again while that fails), All searches again, No gives
    // demo mode.
    void HandleCommunicationError();

    // Starts a new search 300 ms after it is armed.
    QTimer RestartTimer;

    static QString pollingText(int port);

private:
    void showFoundText(const QString& foundText);

    MainController& c_;
};

} // namespace orvex
