// What every device command works with: the controller's host and the technician-facing dialogs,
// with the three kinds of message box the commands show.
#pragma once

#include "main/commands/command_ui.h"
#include "main/control/command_host.h"

#include <QString>

class QWidget;

namespace orvex::main {

class CommandContext {
public:
    CommandContext(CommandHost& host, const CommandUi& ui) : host_(host), ui_(ui) {}

    CommandHost& host() { return host_; }
    const CommandUi& ui() const { return ui_; }
    // The window the dialogs belong to.
    QWidget* parent();

    // A warning with OK and Cancel: true when OK was clicked (Cancel and the close box say no).
    bool confirm(const QString& warning);
    // An information message with an OK button.
    void inform(const QString& text);
    // An error message with an OK button, and the reason (the system's words) below it when given.
    void reportError(const QString& text, const QString& reason = {});
    // The hourglass over the main window, or the normal cursor.
    void setBusy(bool busy);
    // Reads the interpolation and output frequency back from the electronics: their boxes show them
    // and the unit conversion follows the interpolation. For commands after which the electronics
    // may run at other values than the window last read (a reset, a raw register write). False when
    // the read failed; then nothing changes.
    bool rereadInterpolationAndFrequency();

private:
    CommandHost& host_;
    const CommandUi& ui_;
};

} // namespace orvex::main
