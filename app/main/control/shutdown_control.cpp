#include "main/control/shutdown_control.h"

#include "main/control/connection_questions.h"
#include "main/control/controller_state.h"
#include "main/control/display_switcher.h"
#include "main/control/link_holder.h"
#include "main/control/settings_keeper.h"
#include "main/main_form.h"
#include "main/startup/startup_form.h"

#include <QCoreApplication>

namespace orvex::main {

namespace {
constexpr int kGenTimerMs = 1400;
}

ShutdownControl::ShutdownControl(ControllerState& state, TMainForm& form, LinkHolder& link,
                                 SettingsKeeper& settings, DisplaySwitcher& displays, Options options)
    : state_(state), form_(form), link_(link), settings_(settings), displays_(displays),
      options_(std::move(options)) {
    GenTimer.setSingleShot(true);
    GenTimer.setInterval(kGenTimerMs);
    GenTimer.setTimerType(Qt::PreciseTimer); // the settings are written no earlier than announced
    QObject::connect(&GenTimer, &QTimer::timeout, &GenTimer, [this] { GenTimerTimer(); });
}

void ShutdownControl::CloseAll() {
    if (state_.shuttingDown) {
        return; // already on its way out
    }
    if (!askCloseProgram(&form_)) {
        displays_.FormActivate();
        return;
    }
    state_.shuttingDown = true;
    // Also in demo mode, where a replay may run: no thread may outlive the windows it draws into.
    link_.requestStop();
    form_.setBusyCursor(true);
    if (startup_ != nullptr) {
        startup_->setLabelText(QStringLiteral("Shutting Down Program..."));
        startup_->setCaption(QStringLiteral("Orvex Software"));
        startup_->showAndRepaint();
    }
    GenTimer.start();
}

void ShutdownControl::GenTimerTimer() {
    GenTimer.stop();
    if (!state_.demoMode && !settings_.SaveSettingsAtEnd()) {
        state_.exitStatus = 1; // the session's settings are lost: whoever started the program sees it
    }
    form_.setBusyCursor(false);
    state_.alarmLines.clear();
    // The thread was asked to stop 1400 ms ago; a slow one is waited for (bounded) before the rings
    // it writes go away with the link.
    link_.requestStop();
    link_.waitUntilIdle(options_.shutdownWaitMs);
    if (!state_.demoMode) {
        link_.reset();
    }
    if (options_.terminate) {
        options_.terminate();
    } else {
        // Not quit(): that asks every window to close first, and the main window refuses its close
        // event by design (the question above is the only way out), so quitting would be cancelled.
        QCoreApplication::exit(state_.exitStatus);
    }
}

} // namespace orvex::main
