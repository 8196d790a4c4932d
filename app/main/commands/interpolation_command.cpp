/*
 * Asks for a new interpolation until the input is valid or the dialog is dismissed, then leaves
 * the writing to a posted request. Click stores the code in code_ before posting, and Serve, run
 * later by the dispatcher, writes that stored code, so code_ is what links the two halves.
 */
#include "main/commands/interpolation_command.h"

#include "dialogs/edit_dialog_form.h"
#include "link/electronics_link.h"
#include "main/commands/command_context.h"
#include "main/commands/command_texts.h"
#include "main/commands/interpolation_input.h"

namespace orvex::main {

void InterpolationCommand::Click() {
    CommandHost& host = c_.host();
    dialogs::TEditDialogForm* edit = host.dialogs().edit;
    if (edit == nullptr) {
        return;
    }
    using Kind = InterpolationInput::Kind;
    for (;;) {
        edit->Prepare(QString::fromLatin1(command_text::kInterpolationCaption),
                      QString::number(host.link().InterpolationCode() + 1),
                      QString::fromLatin1(command_text::kInterpolationInformation),
                      QString::fromLatin1(command_text::kInterpolationWarning1),
                      QString::fromLatin1(command_text::kInterpolationWarning2));
        if (c_.ui().runModal(*edit) != QDialog::Accepted) {
            return;
        }
        const InterpolationInput input = readInterpolationInput(edit->text());
        switch (input.kind) {
        case Kind::Empty:
            return;
        case Kind::NotInteger:
            // continue inside the switch goes on with the for loop: the dialog opens again without
            // a message, filled afresh from the link's code, so 1023 is shown as 1024.
            continue;
        case Kind::OutOfRange:
            // The technician meant to change it: acquisition is held for the command from here on.
            host.setCommandPending(true);
            c_.inform(QString::fromLatin1(command_text::kInterpolationRange));
            continue;
        case Kind::Valid:
            code_ = input.code;
            host.setCommandPending(true);
            host.PostRequest(ReadWriteRequest::SetInterpolation, request_delay::kSetInterpolation);
            return;
        }
    }
}

void InterpolationCommand::Serve() {
    CommandHost& host = c_.host();
    link::ElectronicsLink& link = host.link();
    // The || skips the read-back when the write fails; either failure ends the body without
    // CommonTail.
    if (!link.WriteInterpolationCode(code_) || !link.ReadInterpolationAndFrequency()) {
        host.HandleCommunicationError();
        return;
    }
    // Takes the code the link holds after the read-back, not code_, so the units follow the
    // electronics.
    host.RecomputeUnitConversion(link.InterpolationCode());
    host.CommonTail();
}

} // namespace orvex::main
