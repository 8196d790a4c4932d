#include "main/control/shutdown_control.h"

#include "link/electronics_link.h"
#include "main/control/connection_questions.h"
#include "main/control/main_controller.h"
#include "main/main_form.h"
#include "main/startup/startup_form.h"

#include <QCoreApplication>

namespace orvex {

namespace {
constexpr int kGenTimerMs = 1400;
}

ShutdownControl::ShutdownControl(MainController& controller) : c_(controller) {
    GenTimer.setSingleShot(true);
    GenTimer.setInterval(kGenTimerMs);
    GenTimer.setTimerType(Qt::PreciseTimer); // the settings are written no earlier than announced
    QObject::connect(&GenTimer, &QTimer::timeout, &c_, [this] { GenTimerTimer(); });
}

void ShutdownControl::CloseAll() {
    ControllerState& s = c_.state();
    if (s.shuttingDown) {
        return; // already on its way out
    }
    if (!askCloseProgram(&c_.form())) {
        c_.FormActivate();
        return;
    }
    s.shuttingDown = true;
    // Also in demo mode, where a replay may run: no thread may outlive the windows it draws into.
    if (ElectronicsLink* link = c_.linkOrNull()) {
        link->RequestStop();
    }
    c_.form().setBusyCursor(true);
    if (TStartup* startup = c_.startupWindow()) {
        startup->setLabelText(QStringLiteral("Shutting Down Program..."));
        startup->setCaption(QStringLiteral("Orvex Software"));
        startup->showAndRepaint();
    }
    GenTimer.start();
}

void ShutdownControl::GenTimerTimer() {
    GenTimer.stop();
    ControllerState& s = c_.state();
    if (!s.demoMode) {
        c_.SaveSettings();
    }
    c_.form().setBusyCursor(false);
    s.alarmLines.clear();
    // The thread was asked to stop 1400 ms ago; a slow one is waited for (bounded) before the rings
    // it writes go away with the link.
    if (ElectronicsLink* link = c_.linkOrNull()) {
        link->RequestStop();
    }
    c_.waitUntilIdle(c_.options().shutdownWaitMs);
    if (!s.demoMode) {
        c_.deleteLink();
    }
    if (c_.options().terminate) {
        c_.options().terminate();
    } else {
        // Not quit(): that asks every window to close first, and the main window refuses its close
        // event by design (the question above is the only way out), so quitting would be cancelled.
        QCoreApplication::exit(0);
    }
}

} // namespace orvex
