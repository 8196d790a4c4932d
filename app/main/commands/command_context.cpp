/*
 * Turns each kind of message box into one call of the shared ask function, with message kind and
 * buttons fixed here, and passes cursor and unit changes on to the host.
 */
#include "main/commands/command_context.h"

#include "link/electronics_link.h"
#include "main/commands/command_texts.h"
#include "main/main_form.h"

namespace orvex::main {

QWidget* CommandContext::parent() {
    return &host_.form();
}

bool CommandContext::confirm(const QString& warning) {
    const QStringList buttons{QString::fromLatin1(command_text::kOk),
                              QString::fromLatin1(command_text::kCancel)};
    // OK is entry 0 of the list, so only 0 counts as consent; Cancel gives 1 and a box closed
    // without a button -1.
    return ui_.ask(parent(), dialogs::MessageKind::Warning, warning, buttons, {}) == 0;
}

void CommandContext::inform(const QString& text) {
    ui_.ask(parent(), dialogs::MessageKind::Information, text, {QString::fromLatin1(command_text::kOk)}, {});
}

void CommandContext::reportError(const QString& text, const QString& reason) {
    ui_.ask(parent(), dialogs::MessageKind::Error, text, {QString::fromLatin1(command_text::kOk)}, reason);
}

void CommandContext::setBusy(bool busy) {
    host_.form().setBusyCursor(busy);
}

bool CommandContext::rereadInterpolationAndFrequency() {
    link::ElectronicsLink& link = host_.link();
    if (!link.ReadInterpolationAndFrequency()) { // on success it also fills the two boxes
        return false;
    }
    // Uses the code the read above has just refreshed in the link, so it has to come after it.
    host_.RecomputeUnitConversion(link.InterpolationCode());
    return true;
}

} // namespace orvex::main
